#include "exchange/dlgExport.h"

#include "common/FileDialogs.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "exchange/ExchangeProgressWindow.h"
#include "exchange/core/ExportData.h"
#include "ui/ButtonPictures.h"
#include "ui/DialogPictures.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "wizards/WizardLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ov {

namespace {

constexpr int kHelpContext = 42;

} // namespace

dlgExport::dlgExport(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgExport"));
    setWindowTitle(QStringLiteral("Export"));
    setWindowIcon(dialogPicture(QStringLiteral("import.ico")));
    setProperty("helpContext", kHelpContext);

    lblLocations = new QLabel(QStringLiteral("Select a location to export"), this);
    cboLocations = new QComboBox(this);
    cboLocations->setObjectName(QStringLiteral("cboLocations"));
    cboLocations->setMinimumWidth(320);
    lblLocations->setBuddy(cboLocations);
    lblExportFile = new QLabel(QStringLiteral("Export file"), this);
    txtExportFile = new QLineEdit(this);
    txtExportFile->setObjectName(QStringLiteral("txtExportFile"));
    lblExportFile->setBuddy(txtExportFile);
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(false);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnExport = new QPushButton(this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnExport->setDefault(true);
    SetButtonPictureAndCaption(btnClose, QStringLiteral("&Close"), QStringLiteral("close.bmp"));
    SetButtonPictureAndCaption(btnExport, QStringLiteral("&Export"), QStringLiteral("export.bmp"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblLocations, 0, 0, 1, 2);
    grid->addWidget(cboLocations, 1, 0, 1, 2);
    grid->addWidget(lblExportFile, 2, 0, 1, 2);
    grid->addWidget(txtExportFile, 3, 0);
    grid->addWidget(btnBrowse, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnBrowse, &QPushButton::clicked, this, &dlgExport::btnBrowseClick);
    connect(btnExport, &QPushButton::clicked, this, &dlgExport::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    FillListFromQuery(cboLocations, QStringLiteral("SELECT LocID, LocName FROM Locations ORDER By LocName"));
    cboLocations->setCurrentIndex(-1);
}

void dlgExport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        CenterOnScreen(this);
        cboLocations->setFocus();
    }
}

void dlgExport::btnBrowseClick()
{
    const QString file = AskSaveFileName(QStringLiteral("Select a file to export to"), QStringLiteral("Text"));
    if (!file.isEmpty())
        txtExportFile->setText(file);
}

void dlgExport::btnExportClick()
{
    const QString file = txtExportFile->text().trimmed();
    if (file.isEmpty()) {
        ShowMessage(QStringLiteral("Please select a file to export your data to."));
        txtExportFile->setFocus();
        return;
    }
    if (cboLocations->currentIndex() < 0) {
        ShowMessage(QStringLiteral("Please select a location to export."));
        cboLocations->setFocus();
        return;
    }
    const QString caption = QStringLiteral("Exporting ") + cboLocations->currentText();
    HourglassStack().Push(kHourglassPointer, caption);
    {
        ExchangeProgressWindow progress(this, caption);
        if (m_progressAtOnce)
            progress.showAtOnce();
        ExportData(cboLocations->currentData().toInt(), file, progress.callback());
    }
    HourglassStack().Pop();
}

void ShowExportDialog(QWidget* parent)
{
    dlgExport dialog(parent);
    MakeTopmost(&dialog);
    dialog.exec();
}

} // namespace ov
