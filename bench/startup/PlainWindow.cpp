// The yardstick of the start-up benchmark: a plain Qt main window with a
// title, started the way orvdesk is.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Orvane - plain window"));
    w.resize(800, 600);
    w.show();
    return app.exec();
}
