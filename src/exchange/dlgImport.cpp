#include "exchange/dlgImport.h"

#include "common/FileDialogs.h"
#include "common/Hourglass.h"
#include "exchange/ExchangeProgressWindow.h"
#include "exchange/core/ImportData.h"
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

constexpr int kHelpContext = 41;

const char* const kTargetsSql = "SELECT LocID, LocName FROM Locations Where (MaxCapacity = Null Or MaxCapacity = 0) "
                                "And LocID <> -50 ORDER By LocName";

} // namespace

dlgImport::dlgImport(const QString& tag, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_tag(tag)
{
    setObjectName(QStringLiteral("dlgImport"));
    setWindowTitle(QStringLiteral("Import"));
    setWindowIcon(dialogPicture(QStringLiteral("import.ico")));
    setProperty("helpContext", kHelpContext);
    setProperty("Tag", tag);

    lblLocations = new QLabel(QStringLiteral("Select a location to import into"), this);
    cboLocations = new QComboBox(this);
    cboLocations->setObjectName(QStringLiteral("cboLocations"));
    cboLocations->setMinimumWidth(320);
    lblLocations->setBuddy(cboLocations);
    lblImportFile = new QLabel(QStringLiteral("File to Import"), this);
    txtImportFile = new QLineEdit(this);
    txtImportFile->setObjectName(QStringLiteral("txtImportFile"));
    lblImportFile->setBuddy(txtImportFile);
    btnBrowse = new QPushButton(QStringLiteral("&Browse..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setAutoDefault(false);
    lblSrcLocation = new QLabel(QStringLiteral("Source Location"), this);
    lblSrcLocation->setObjectName(QStringLiteral("lblSrcLocation"));
    cboSrcLocation = new QComboBox(this);
    cboSrcLocation->setObjectName(QStringLiteral("cboSrcLocation"));
    lblSrcLocation->setBuddy(cboSrcLocation);
    btnClose = new QPushButton(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    btnImport = new QPushButton(this);
    btnImport->setObjectName(QStringLiteral("btnImport"));
    btnImport->setDefault(true);
    SetButtonPictureAndCaption(btnClose, QStringLiteral("&Close"), QStringLiteral("close.bmp"));
    SetButtonPictureAndCaption(btnImport, QStringLiteral("&Import"), QStringLiteral("import.bmp"));
    lblSrcLocation->setVisible(isDatabaseImport());
    cboSrcLocation->setVisible(isDatabaseImport());

    auto* grid = new QGridLayout;
    grid->addWidget(lblLocations, 0, 0, 1, 2);
    grid->addWidget(cboLocations, 1, 0, 1, 2);
    grid->addWidget(lblImportFile, 2, 0, 1, 2);
    grid->addWidget(txtImportFile, 3, 0);
    grid->addWidget(btnBrowse, 3, 1);
    grid->addWidget(lblSrcLocation, 4, 0, 1, 2);
    grid->addWidget(cboSrcLocation, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnImport);
    buttons->addWidget(btnClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnBrowse, &QPushButton::clicked, this, &dlgImport::btnBrowseClick);
    connect(btnImport, &QPushButton::clicked, this, &dlgImport::btnImportClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    fillLocations();
}

bool dlgImport::isDatabaseImport() const
{
    return m_tag == QLatin1String(kImportDatabase) || m_tag == QLatin1String(kImportDatabase16);
}

void dlgImport::fillLocations()
{
    FillListFromQuery(cboLocations, QString::fromLatin1(kTargetsSql));
    cboLocations->setCurrentIndex(-1);
}

void dlgImport::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        CenterOnScreen(this);
        cboLocations->setFocus();
    }
}

void dlgImport::btnBrowseClick()
{
    if (isDatabaseImport()) {
        ListSourceLocations();
        return;
    }
    MakeNotTopmost(this);
    const QString file = AskOpenFileName(QStringLiteral("Select a file to import"), QStringLiteral("Text"));
    MakeTopmost(this);
    if (!file.isEmpty())
        txtImportFile->setText(file);
}

void dlgImport::ListSourceLocations()
{
    const bool old = m_tag == QLatin1String(kImportDatabase16);
    MakeNotTopmost(this);
    const QString file = old ? AskOpenFileName(QStringLiteral("Select a 16 bit Orvane database file to import"),
                                               QStringLiteral("Database16"))
                             : AskOpenFileName(QStringLiteral("Select a 32 bit Orvane database file to import"),
                                               QStringLiteral("Database"));
    MakeTopmost(this);
    if (file.isEmpty())
        return;
    QList<SourceLocation> locations;
    if (!ReadSourceLocations(m_tag, file, &locations))
        return;
    cboSrcLocation->clear();
    if (locations.isEmpty())
        return;
    for (const SourceLocation& l : locations)
        AddSortedEntry(cboSrcLocation, l.name, l.locID);
    cboSrcLocation->setCurrentIndex(-1);
    txtImportFile->setText(file);
}

void dlgImport::btnImportClick()
{
    ImportRequest r;
    r.kind = m_tag;
    r.hasTarget = cboLocations->currentIndex() >= 0;
    if (r.hasTarget) {
        r.targetLocID = cboLocations->currentData().toInt();
        r.targetName = cboLocations->currentText();
    }
    r.file = txtImportFile->text();
    r.hasSource = isDatabaseImport() && cboSrcLocation->currentIndex() >= 0;
    if (r.hasSource) {
        r.sourceLocID = cboSrcLocation->currentData().toInt();
        r.sourceName = cboSrcLocation->currentText();
    }
    ImportOutcome out;
    {
        HourglassStack().Push(kHourglassPointer, QStringLiteral("Importing records into ") + r.targetName);
        ExchangeProgressWindow progress(this, QStringLiteral("Importing records into ") + r.targetName);
        if (m_progressAtOnce)
            progress.showAtOnce();
        out = ImportData(r, progress.callback());
        HourglassStack().Pop();
    }
    // An imported location has a capacity now, and a deleted one is gone:
    // neither is a target any more.
    if (out.finished || out.refillTargets)
        fillLocations();
    if (out.clearTarget)
        cboLocations->setCurrentIndex(-1);
    switch (out.focus) {
    case ImportFocus::Target: cboLocations->setFocus(); break;
    case ImportFocus::File: txtImportFile->setFocus(); break;
    case ImportFocus::Source: cboSrcLocation->setFocus(); break;
    case ImportFocus::None: break;
    }
}

void ShowImportDialog(QWidget* parent, const QString& tag)
{
    dlgImport dialog(tag, parent);
    MakeTopmost(&dialog);
    dialog.exec();
}

} // namespace ov
