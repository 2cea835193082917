#pragma once
// The category list: every category with its tab setting and description;
// where categories are created, edited, deleted, printed and opened in the
// browser.

#include "lists/ListWindow.h"

namespace ov {

class frmCatList : public RecordListWindow {
    Q_OBJECT
public:
    explicit frmCatList(QWidget* parent = nullptr);

    // Builds the grid and binds the statement; called after every change,
    // also by the browser grid and the item wizard after they added one.
    void PopulateForm();

    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void btnBrowseClick() override;
    void btnCloseClick() override;

protected:
    void activated() override;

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
