#include "lists/EditCategory.h"

#include "lists/dlgEditCategory.h"
#include "ui/WindowMemory.h"

namespace ov {

bool EditCategory(std::optional<int> catID, QWidget* parent)
{
    // A fresh dialog each time: a cancelled one leaves nothing behind for
    // the next new category.
    dlgEditCategory dialog(parent);
    if (catID) {
        if (!dialog.loadCategory(*catID))
            return false;
    } else {
        dialog.setMode(QStringLiteral("NEW"));
    }
    RestoreWindowPosition(&dialog);
    // Modal on its window, it stays above the program's windows.
    dialog.exec();
    return dialog.saved();
}

} // namespace ov
