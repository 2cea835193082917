#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// The find utility grows its search window in a later step; for now it opens
// its main window and waits.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Orvane Find"));
    w.setCentralWidget(new QLabel(QStringLiteral("Orvane Find")));
    w.resize(480, 320);
    w.show();
    return app.exec();
}
