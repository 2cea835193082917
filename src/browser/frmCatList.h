#pragma once
// The category list: every category with its tab setting and description;
// where categories are created, edited, deleted, printed and opened in the
// browser.

#include "browser/ListWindow.h"

namespace ov {

class frmCatList : public ListWindow {
    Q_OBJECT
public:
    explicit frmCatList(QWidget* parent = nullptr);

    // Builds the grid and binds the statement; called after every change,
    // also by the browser grid and the item wizard after they added one.
    void PopulateForm();

    // The command bar: btnButton(0) to btnButton(5).
    QPushButton* btnButton(int index) const { return button(index); }
    enum Command { New, Edit, Delete, Browse, Print, Close };

    void btnNewClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnBrowseClick();
    void btnCloseClick();

protected:
    void activated() override;
    void rowChosen() override { btnBrowseClick(); }

private:
    // After a change: the list, and the browser when it is loaded (its
    // Categories tab, its Category column, its tabs and rows).
    void refreshAfterChange();
    void updateBrowser();
};

// The category list when it is loaded, else null.
frmCatList* categoryListWindow();
void ShowCategoryList();

} // namespace ov
