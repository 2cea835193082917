#pragma once
// The print-list window: never shown; the tutorial puts a printable list
// into its rich-text box and prints it from there.

#include <QWidget>

class QTextEdit;

namespace ov {

class frmPrintLists : public QWidget {
    Q_OBJECT
public:
    explicit frmPrintLists(QWidget* parent = nullptr);
    QTextEdit* rtfList = nullptr;
};

// The one print-list window (made on first use, never shown).
frmPrintLists* PrintListsWindow();

// Reads the list file into the window and prints it as "The Requested List"
// with margins of 1080 twips. A missing file or one that is not rich text is
// told. True when it was printed.
bool PrintListFile(const QString& path);

} // namespace ov
