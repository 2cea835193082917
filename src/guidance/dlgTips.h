#pragma once
// The tips dialog: one tip at a time, Back and Next through them, the
// start-up check box, and [Tips] NextTip remembering where the user stopped.

#include "guidance/Tips.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ov {

class dlgTips : public QDialog {
    Q_OBJECT
public:
    explicit dlgTips(QWidget* parent = nullptr);

    // Shows tip n (1 to the number of tips) and stores n + 1 as the next.
    void showTip(int number);
    void setTips(const QList<Tip>& tips) { m_tips = tips; }
    int currentTip() const { return m_current; }
    int tipCount() const { return int(m_tips.size()); }

    QLabel* lblTipTitle = nullptr;
    QLabel* lblTipBody = nullptr;
    QCheckBox* chkShowTips = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnClose = nullptr;

protected:
    void done(int result) override;

private:
    QList<Tip> m_tips;
    int m_current = 0;
};

// Help, Orvane Tips and the start sequence: reads the tips file and shows
// the dialog modal. The missing file and a file without tips are told.
void ShowTips();

} // namespace ov
