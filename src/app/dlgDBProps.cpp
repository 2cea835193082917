/*
 * Shows four facts about the open database in sunken, white value boxes that can be selected but
 * not edited. The constructor builds the rows through addRow, then fills them once from
 * ReadDatabaseProperties; nothing refreshes them while the dialog is open. Because the values
 * never take the focus, the dialog does the work a focused label would do: eventFilter keeps the
 * selection to one value, and copySelection answers the copy shortcut.
 */
#include "app/dlgDBProps.h"

#include "ui/WindowMemory.h"
#include "app/DatabaseProperties.h"
#include "ui/DialogPictures.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace ov {

dlgDBProps::dlgDBProps(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgDBProps"));
    setWindowTitle(QStringLiteral("Database Properties"));
    setWindowIcon(dialogPicture(QStringLiteral("ovicon.ico")));

    auto* outer = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->setColumnStretch(1, 1);
    outer->addLayout(m_grid);
    lblFullPath = addRow(QStringLiteral("Full Path"), "lblFullPath");
    lblSize = addRow(QStringLiteral("Size (bytes)"), "lblSize");
    lblDateCreated = addRow(QStringLiteral("Date Created"), "lblDateCreated");
    lblLastBackup = addRow(QStringLiteral("Last Backup"), "lblLastBackup");

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    outer->addLayout(buttons);
    // The dialog keeps to the size its layout asks for, so a path wider than the 320 pixel minimum
    // widens the window.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    // The values take no focus, so the dialog copies their selection.
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, &dlgDBProps::copySelection);

    const DatabasePropertiesText text = ReadDatabaseProperties();
    lblFullPath->setText(text.fullPath);
    lblSize->setText(text.size);
    lblDateCreated->setText(text.dateCreated);
    lblLastBackup->setText(text.lastBackup);

    RestoreWindowPosition(this);
}

// Needs m_grid to exist. Rows are numbered by m_rows in the order of the calls, so Full Path gets
// row 0 and Last Backup row 3.
QLabel* dlgDBProps::addRow(const QString& caption, const char* name)
{
    const int row = m_rows++;
    m_grid->addWidget(new QLabel(caption, this), row, 0);
    auto* value = new QLabel(this);
    value->setObjectName(QString::fromLatin1(name));
    value->setMinimumWidth(320);
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    // This call also sets the label's focus policy, so setFocusPolicy has to come after it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Selecting by mouse would give the label the focus from a click: the
    // focus stays on OK, and the dialog copies the selection.
    value->setFocusPolicy(Qt::NoFocus);
    value->installEventFilter(this);
    m_values.append(value);
    // A label paints no background of its own unless this is set; without it the white Window
    // colour would not show.
    value->setAutoFillBackground(true);
    QPalette palette = value->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    value->setPalette(palette);
    m_grid->addWidget(value, row, 1);
    return value;
}

bool dlgDBProps::eventFilter(QObject* watched, QEvent* event)
{
    // One selection at a time, as when the values took the focus: a press
    // on one value clears the others'.
    if (event->type() == QEvent::MouseButtonPress)
        for (QLabel* value : std::as_const(m_values))
            if (value != watched && value->hasSelectedText())
                value->setSelection(0, 0);
    // The press is passed on, not swallowed, so the clicked label can start its own selection.
    return QDialog::eventFilter(watched, event);
}

// Takes the first value with a selection; eventFilter sees to it that there is at most one. With
// nothing selected the clipboard keeps what it had.
void dlgDBProps::copySelection()
{
    for (QLabel* value : std::as_const(m_values))
        if (value->hasSelectedText()) {
            QGuiApplication::clipboard()->setText(value->selectedText());
            return;
        }
}

// OK, Escape and the close button all pass through here, so the position is saved for each.
void dlgDBProps::done(int result)
{
    SaveWindowPosition(this);
    QDialog::done(result);
}

void ShowDatabaseProperties(QWidget* parent)
{
    dlgDBProps dialog(parent);
    dialog.exec();
}

} // namespace ov
