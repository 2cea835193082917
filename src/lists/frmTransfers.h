#pragma once
// The transfers window: every transfer still pending, where the user
// confirms that one was carried out or cancels it, with a click in its
// Confirm or Cancel cell or with the buttons.

#include "lists/ListWindow.h"

namespace ov {

class frmTransfers : public ListWindow {
    Q_OBJECT
public:
    explicit frmTransfers(QWidget* parent = nullptr);

    // Builds the grid's columns and binds the pending transfers.
    void FillTransfersForm();

    enum Column { ColCancel, ColConfirm, ColType, ColItemName, ColNewLoc, ColOldLoc, ColTransferDate };
    // The navigation menu's order: 0 Delete, 1 Confirm, 2 Print, 3 Close.
    enum Command { Delete, Confirm, Print, Close };

    QPushButton* btnCancel = nullptr; // "&Delete": cancels the transfer
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;

    void btnCancelClick();
    void btnConfirmClick();
    void btnCloseClick();
    // A click in a check cell of a row (ColCancel or ColConfirm).
    void clickCheckCell(int row, int column);

    // The status-bar help of a column (empty for none).
    static QString columnHelp(int column);

protected:
    void activated() override;

private:
    QList<int> selectedTransfers() const;
    void afterChange(bool wholeList);

    // Transfers handled with a click since the list was last read whole:
    // they stay listed, showing their new state, until then.
    QList<int> m_handled;
    int m_pressRow = -1;
    int m_pressColumn = -1;
};

frmTransfers* transfersWindow();
// Fills and shows the window (loading it when needed).
void ShowTransfersForm();

} // namespace ov
