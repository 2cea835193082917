/*
 * Prints a rich-text list file by reading it whole into the document of a text box in a hidden
 * shared window and sending that document to the printer. Each step that fails ends the job with
 * false, so nothing is printed from a file that could not be opened or parsed.
 */
#include "guidance/frmPrintLists.h"

#include "common/Files.h"
#include "common/Messages.h"
#include "guidance/PrintRTF.h"
#include "guidance/RtfReader.h"

#include <QFile>
#include <QPointer>
#include <QTextEdit>

namespace ov {

namespace {
constexpr int kListMargin = 1080;
}

frmPrintLists::frmPrintLists(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmPrintLists"));
    rtfList = new QTextEdit(this);
    rtfList->setObjectName(QStringLiteral("rtfList"));
    rtfList->setReadOnly(true);
}

frmPrintLists* PrintListsWindow()
{
    // QPointer turns null when the window is destroyed, so the next call makes a new one instead
    // of returning a dangling pointer.
    static QPointer<frmPrintLists> w;
    if (!w)
        w = new frmPrintLists;
    return w;
}

bool PrintListFile(const QString& path)
{
    QFile f(path);
    // A file that exists but cannot be opened gets the same message as a missing one.
    if (!FileExists(path) || !f.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("The list could not be printed because the file '<%>' was not found.  Please "
                                   "verify that you have the Orvane CD inserted, and then try to print again."),
                    {path});
        return false;
    }
    QString error;
    frmPrintLists* w = PrintListsWindow();
    if (!ReadRtf(f.readAll(), w->rtfList->document(), &error)) {
        ShowMessage(QStringLiteral("The list '<%>' could not be printed: <%>"), {path, error});
        return false;
    }
    return PrintRTF(*w->rtfList->document(), QStringLiteral("The Requested List"), kListMargin, kListMargin,
                    kListMargin, kListMargin);
}

} // namespace ov
