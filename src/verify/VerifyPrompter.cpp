#include "verify/VerifyPrompter.h"

#include "ov_version.h"

#include <QMessageBox>

namespace ov::verify {

void QtVerifyPrompter::message(QWidget* parent, const QString& text)
{
    // The report keeps CRLF line ends; a label wants plain line feeds.
    QString shown = text;
    shown.remove(QLatin1Char('\r'));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral(OV_PRODUCT_NAME), shown, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace ov::verify
