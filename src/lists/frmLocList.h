#pragma once
// The location list: every storage location with its capacity, its number of
// open containers, review frequency and notes; where locations are created,
// edited, deleted, printed and opened in the browser.

#include "lists/ListWindow.h"

namespace ov {

class frmLocList : public RecordListWindow {
    Q_OBJECT
public:
    explicit frmLocList(QWidget* parent = nullptr);

    // Builds the grid and binds the statement; called after every change.
    void PopulateForm();

    void btnNewClick() override;
    void btnEditClick() override;
    void btnDeleteClick() override;
    void btnBrowseClick() override;
    void btnCloseClick() override;

protected:
    void activated() override;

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
