#pragma once
// The location list: every storage location with its capacity, its number of
// open containers, review frequency and notes; where locations are created,
// edited, deleted, printed and opened in the browser.

#include "browser/ListWindow.h"

namespace ov {

class frmLocList : public ListWindow {
    Q_OBJECT
public:
    explicit frmLocList(QWidget* parent = nullptr);

    // Builds the grid and binds the statement; called after every change.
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
    // The browser, when it is loaded, rebuilds its tabs and rows.
    void updateBrowser(const QString& tab);
};

// The location list when it is loaded, else null.
frmLocList* locationListWindow();
// ShowForm: loads the window when needed, fills and shows it. Without an
// open database only the debug note is shown.
void ShowLocationList();

} // namespace ov
