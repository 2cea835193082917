/*
 * Starts the Qt application, shows one Form1 and runs the event loop until it ends.
 */
#include "verify/Form1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ovverify"));
    ov::verify::Form1 form;
    form.show();
    return app.exec();
}
