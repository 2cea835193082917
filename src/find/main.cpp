#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// ovfind: opens its main window, which names the program, and waits until
// it is closed.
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
