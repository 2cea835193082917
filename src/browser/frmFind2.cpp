/*
 * Turns what the user enters (texts, location, category, action dates) into an item query and
 * hands it to the browser. LoadFindDialog creates the dialog or returns the open one;
 * ShowFindDialog refills its lists and brings it forward. A search counts its matches first and
 * replaces currentSearch() and browserQuery() only when there are some. The browser form is opened
 * after that, because it is passed just the view name. Closing deletes the dialog, so its position
 * is saved on the way out.
 */
#include "browser/frmFind2.h"

#include "browser/BrowserQuery.h"
#include "browser/Search.h"
#include "browser/frmBrowser.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "ui/Utilities.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/ButtonPictures.h"
#include "ui/resources/ImageResources.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ov {

namespace {

// Returned by reference so that LoadFindDialog can assign to it. The QPointer does not own the
// dialog; it turns null by itself when the dialog is deleted, which is how the next load knows to
// make a new one.
QPointer<frmFind2>& findInstance()
{
    static QPointer<frmFind2> instance;
    return instance;
}

// Expects the ID in the statement's first column and the name in its second. The blank row with
// data -1 comes first and becomes the current one; BuildFindQuery relies on index 0 meaning "no
// restriction". When the statement yields no recordset, that row is all the list holds.
void fillList(QComboBox* list, const QString& sql)
{
    list->clear();
    list->addItem(QString(), -1);
    if (auto rs = OpenSnapshot(sql)) {
        for (; !rs->EOF_(); rs->MoveNext())
            list->addItem(rs->Fields(1).Value().toString(), rs->Fields(0).Value());
    }
}

} // namespace

frmFind2::frmFind2(QWidget* parent)
    // Above the other windows from the start: making it so once it is shown
    // would re-create its native window.
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint
                          | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Find"));
    setWindowIcon(LoadImageResource(QStringLiteral("findsm.ico")).icon());
    // Ties the dialog's lifetime to its window: closing it deletes the object and with it the
    // texts and dates entered.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->setVerticalSpacing(6);
    Label1 = new QLabel(QStringLiteral("Search For"), this);
    txtTarget[0] = new QLineEdit(this);
    txtTarget[1] = new QLineEdit(this);
    txtTarget[1]->setEnabled(false);
    Label1->setBuddy(txtTarget[0]);
    // The second box has no label of its own: it is the second text searched
    // for, combined with the first by the Or and And buttons beside it.
    txtTarget[1]->setAccessibleName(QStringLiteral("Search For (second text)"));
    form->addWidget(Label1, 0, 0);
    form->addWidget(txtTarget[0], 0, 1, 1, 3);
    optOr = new QRadioButton(QStringLiteral("Or"), this);
    optAnd = new QRadioButton(QStringLiteral("And"), this);
    optOr->setChecked(true);
    optOr->setEnabled(false);
    optAnd->setEnabled(false);
    auto* combine = new QHBoxLayout;
    combine->addWidget(optOr);
    combine->addWidget(optAnd);
    combine->addStretch(1);
    form->addLayout(combine, 1, 0);
    form->addWidget(txtTarget[1], 1, 1, 1, 3);

    auto* Label2 = new QLabel(QStringLiteral("Location"), this);
    cboLocations = new QComboBox(this);
    Label2->setBuddy(cboLocations);
    form->addWidget(Label2, 2, 0);
    form->addWidget(cboLocations, 2, 1, 1, 3);
    auto* Label3 = new QLabel(QStringLiteral("Category"), this);
    cboCategory = new QComboBox(this);
    Label3->setBuddy(cboCategory);
    form->addWidget(Label3, 3, 0);
    form->addWidget(cboCategory, 3, 1, 1, 3);
    // The event filter gives both lists their Delete and Escape keys, which go back to the blank
    // row.
    for (QComboBox* list : {cboLocations, cboCategory}) {
        list->setMinimumContentsLength(24);
        list->installEventFilter(this);
    }

    frActionDate = new QGroupBox(QStringLiteral("Action Date"), this);
    auto* dates = new QHBoxLayout(frActionDate);
    const QString labels[] = {QStringLiteral("after"), QStringLiteral("and before")};
    for (int i = 0; i < 2; ++i) {
        dates->addWidget(new QLabel(labels[i], frActionDate));
        txtDate[i] = new QLineEdit(frActionDate);
        txtDate[i]->setMaxLength(10);
        // Wide enough for the ten characters that setMaxLength admits, measured in the current
        // font, plus 16 pixels for frame and margins.
        txtDate[i]->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 16);
        txtDate[i]->setPlaceholderText(QStringLiteral("MM/DD/YY"));
        InstallDateKeyFilter(txtDate[i]);
        txtDate[i]->installEventFilter(this);
        dates->addWidget(txtDate[i]);
        btnShowCalendar[i] =
            NewPictureButton(QStringLiteral("datelup.bmp"), QStringLiteral("Pick a date"), frActionDate);
        btnShowCalendar[i]->setMinimumSize(28, 24);
        dates->addWidget(btnShowCalendar[i]);
        if (i == 0)
            dates->addSpacing(10);
        connect(btnShowCalendar[i], &QPushButton::clicked, this, [this, i] { btnShowCalendarClick(i); });
    }
    form->addWidget(frActionDate, 4, 0, 1, 4);
    form->setColumnStretch(1, 1);

    auto* buttons = new QVBoxLayout;
    btnFindAll = NewPictureButton(QStringLiteral("findall.bmp"), QStringLiteral("Find all matching items"), this);
    btnHelp = NewPictureButton(QStringLiteral("help.bmp"), QStringLiteral("Help"), this);
    btnClose = NewPictureButton(QStringLiteral("cancel.bmp"), QStringLiteral("Close"), this);
    // As the default button it also answers Enter pressed in one of the text boxes.
    btnFindAll->setDefault(true);
    buttons->addWidget(btnFindAll);
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(12);
    outer->addLayout(form, 1);
    outer->addLayout(buttons);
    // The window takes its size from the layout and cannot be resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    for (QLineEdit* box : txtTarget)
        box->installEventFilter(this);
    // Only the first box drives the enabled state; the constructor has already set the state that
    // matches an empty first box.
    connect(txtTarget[0], &QLineEdit::textChanged, this, &frmFind2::targetChanged);
    connect(btnFindAll, &QPushButton::clicked, this, &frmFind2::btnFindAllClick);
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1, 36); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
}

frmFind2::~frmFind2() = default;

// Any character in the first box, even a space, unlocks the second box and the Or and And buttons.
// Emptying it locks them again without clearing them.
void frmFind2::targetChanged()
{
    const bool on = !txtTarget[0]->text().isEmpty();
    txtTarget[1]->setEnabled(on);
    optOr->setEnabled(on);
    optAnd->setEnabled(on);
}

// Refilling drops an earlier choice in either list, so both start on the blank row before a name
// is preselected. The view type is compared without regard to case or surrounding blanks; a type
// other than the two leaves both lists blank.
void frmFind2::fillLists(const QString& viewType, const QString& name)
{
    fillList(cboCategory, QStringLiteral("SELECT CatID, CatName FROM Categories ORDER By CatName"));
    fillList(cboLocations, QStringLiteral("SELECT LocID, LocName FROM Locations ORDER By LocName"));
    if (!viewType.isEmpty() && !name.isEmpty()) {
        const QString key = viewType.trimmed().toUpper();
        if (key == QLatin1String(kViewLocations))
            SelectComboText(cboLocations, name);
        else if (key == QLatin1String(kViewCategories))
            SelectComboText(cboCategory, name);
    }
}

// Sees the events of the text boxes, lists and date boxes before they do. Returning true swallows
// the key; whatever is not handled here goes on to the base class.
bool frmFind2::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == txtTarget[0] || watched == txtTarget[1]) {
            if (key->text() == QLatin1String("[") || key->text() == QLatin1String("]")) {
                ShowMessage(10030);
                return true;
            }
        } else if (watched == cboLocations || watched == cboCategory) {
            // Swallowing Escape here matters: passed on, it would reach the dialog and close it
            // instead of just clearing the list.
            if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Escape) {
                static_cast<QComboBox*>(watched)->setCurrentIndex(0);
                return true;
            }
        }
    } else if (event->type() == QEvent::FocusOut && (watched == txtDate[0] || watched == txtDate[1])) {
        // A date box left with text that is no date keeps the focus.
        auto* box = static_cast<QLineEdit*>(watched);
        // Qt has already moved the focus when FocusOut arrives, so this is the widget being
        // entered. Going to the Close button skips the check, so an unfinished date cannot keep
        // the user from leaving.
        QWidget* next = QApplication::focusWidget();
        if (next != btnClose)
            CheckDateField(box);
    }
    return QDialog::eventFilter(watched, event);
}

// The flag test keeps repeated activations from queuing needless work. The timer has the dialog as
// its context object, so the call is dropped if the dialog is deleted before it runs.
void frmFind2::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Activated: back above the other windows, once the activation is
    // through. Doing it here would re-create the native window and run
    // pending events in the middle of Qt's own activation handling, which
    // may by then be holding a window those events delete.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()
        && !windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        QTimer::singleShot(0, this, [this] { MakeTopmost(this); });
}

// The position is stored before the base class acts, while the dialog is still on screen.
void frmFind2::closeEvent(QCloseEvent* event)
{
    SaveWindowPosition(this, QStringLiteral("Find"));
    QDialog::closeEvent(event);
}

void frmFind2::reject()
{
    // Escape closes the dialog without a close event: its place is saved
    // here as well.
    SaveWindowPosition(this, QStringLiteral("Find"));
    QDialog::reject();
}

// Offers the box's present text as the starting date. A cancelled prompt gives a null or invalid
// value and leaves the box unchanged.
void frmFind2::btnShowCalendarClick(int index)
{
    const QString text = txtDate[index]->text().trimmed();
    const QVariant picked = prompter().date(text.isEmpty() ? QVariant() : QVariant(text));
    if (picked.isNull() || !picked.isValid())
        return;
    // The prompt may answer with text or with a date value. Either is written in the short date
    // format; text that does not parse goes into the box as it came.
    const auto date =
        picked.typeId() == QMetaType::QString ? parseDate(picked.toString()) : std::optional<QDate>(picked.toDate());
    txtDate[index]->setText(date && date->isValid() ? formatShortDate(*date) : picked.toString());
}

// Assembles the query in a local object, so that a search without matches can return before
// anything shared is touched. The caller takes empty text as "do not open the browser".
QString frmFind2::BuildFindQuery()
{
    QString match = BuildMatchClause(txtTarget[0]->text());
    // A second text greyed out (the first one is empty) is out of the
    // user's reach: it keeps its text for later but does not filter.
    if (txtTarget[1]->isEnabled() && !txtTarget[1]->text().isEmpty())
        match += (optOr->isChecked() ? QStringLiteral(" OR  ") : QStringLiteral(" AND "))
                 + BuildMatchClause(txtTarget[1]->text());
    clsQuery query;
    query.SelectClause = browserSelectClause();
    query.FromClause = browserFromClause();
    // The parentheses are needed because AND binds tighter than OR in SQL. Without them, "trash
    // excluded AND a OR b" would let through items matching b that lie in the trash, and the
    // location, category and date limits appended below would apply to b alone.
    query.WhereClause = QStringLiteral("WHERE Items.LocID <> ") + QString::number(kTrashLocID)
                        + QStringLiteral(" AND (") + match + QStringLiteral(")");
    if (cboLocations->currentIndex() > 0 && !cboLocations->currentText().isEmpty())
        query.WhereClause +=
            QStringLiteral(" AND Items.LocID = ") + QString::number(SelectedItemData(cboLocations).toInt());
    if (cboCategory->currentIndex() > 0 && !cboCategory->currentText().isEmpty())
        query.WhereClause +=
            QStringLiteral(" AND Items.CatID = ") + QString::number(SelectedItemData(cboCategory).toInt());
    // Bounds that are dates go in as the program writes dates; others are ignored.
    const auto low = parseDate(txtDate[0]->text());
    const auto high = parseDate(txtDate[1]->text());
    // Each bound works alone, so one box may stay empty. The # signs mark a date literal in Access
    // SQL.
    if (low)
        query.WhereClause += QStringLiteral(" AND Items.ActionDate >=#") + formatShortDate(*low) + QLatin1Char('#');
    if (high)
        query.WhereClause += QStringLiteral(" AND Items.ActionDate <=#") + formatShortDate(*high) + QLatin1Char('#');
    if (low || high)
        query.WhereClause += QStringLiteral(" AND Items.ActionDate <> Null");
    // The two lists are matched by position: location name first, then item number within a
    // location, both ascending.
    query.OrderList << QStringLiteral("Locations.LocName") << QStringLiteral("Items.NumItemID");
    query.OrderDirList << QStringLiteral("ASC") << QStringLiteral("ASC");
    // Has to follow the last change to the clauses, since SQLStatement is what this method
    // returns.
    query.BuildSQL();

    // Counts with the same FROM and WHERE as the real statement, so the answer holds for what the
    // browser will show.
    auto rs = OpenSnapshot(QStringLiteral("SELECT Count(*) As CountEmUp ") + query.FromClause + QLatin1Char(' ')
                           + query.WhereClause);
    // No recordset or no row means the count itself gave nothing; a count of zero is handled
    // separately below.
    if (!rs || rs->EOF_()) {
        ShowMessage(QStringLiteral("There are no matching records!"));
        return QString();
    }
    if (rs->value(QStringLiteral("CountEmUp")).toInt() == 0) {
        ShowMessage(QStringLiteral("There are no matching records."));
        return QString();
    }
    // Both copies are made together, so the remembered search and the browser's query agree.
    currentSearch().CopyFrom(query);
    browserQuery().CopyFrom(query);
    return query.SQLStatement;
}

// The returned statement serves only as a success flag; the query reaches the browser through
// browserQuery().
void frmFind2::btnFindAllClick()
{
    if (!BuildFindQuery().isEmpty())
        ShowBrowserForm(QString::fromLatin1(kViewSearchResults));
}

frmFind2* findDialog()
{
    return findInstance().data();
}

frmFind2* LoadFindDialog()
{
    frmFind2* dialog = findInstance();
    if (!dialog) {
        // Made without a parent, so no other window deletes it; it goes away when it is closed.
        dialog = new frmFind2;
        findInstance() = dialog;
        RestoreWindowPosition(dialog, QStringLiteral("Find"));
        dialog->fillLists();
    }
    return dialog;
}

void ShowFindDialog(const QString& viewType, const QString& name)
{
    frmFind2* dialog = LoadFindDialog();
    // Runs for an already open dialog too, so newly added locations and categories appear. Texts
    // and dates entered earlier stay.
    dialog->fillLists(viewType, name);
    // Shown first, because raising and activating have an effect only on a visible window.
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->txtTarget[0]->setFocus();
    MakeTopmost(dialog);
}

} // namespace ov
