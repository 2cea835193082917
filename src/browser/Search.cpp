/*
 * Runs the main window's fast find: the typed text becomes a Like condition over four columns, is
 * stored as the current search and is probed for a first match. On a match the browser opens on
 * its search results view, which builds its rows from that stored search. An event filter on the
 * search box refuses square brackets as they are typed and turns push buttons in other windows off
 * while the box has the focus. FastFind turns them on again before it searches.
 */
#include "browser/Search.h"

#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "data/access/Recordsets.h"
#include "data/access/SqlText.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "ui/MainWindowParts.h"
#include "common/Messages.h"
#include "ui/Utilities.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace ov {

// Doubled apostrophes keep the text inside its SQL literal: Dad's becomes Dad''s. The asterisks
// let it match anywhere in a column, and the outer parentheses hold the OR parts together when a
// caller joins them with AND. Brackets have a meaning of their own in a Like pattern, hence
// RefuseBrackets.
QString BuildMatchClause(const QString& text)
{
    const QString t = DoubleApostrophes(text);
    return QStringLiteral("( (LocName Like '*") + t + QStringLiteral("*')OR (Items.Keywords Like '*") + t
           + QStringLiteral("*') OR (Items.ItemName Like '*") + t + QStringLiteral("*') OR (CatName Like '*") + t
           + QStringLiteral("*')) ");
}

bool RunFastFind(const QString& text)
{
    clsQuery query;
    query.SelectClause = browserSelectClause();
    query.FromClause = browserFromClause();
    query.WhereClause = QStringLiteral("WHERE Items.LocID <> ") + QString::number(kTrashLocID)
                        + QStringLiteral(" AND (") + BuildMatchClause(text) + QStringLiteral(")");
    query.OrderList << QStringLiteral("Locations.LocName") << QStringLiteral("Items.NumItemID");
    query.OrderDirList << QStringLiteral("ASC") << QStringLiteral("ASC");
    query.BuildSQL();
    // Stored before the probe, so the new search replaces the old one even when nothing matches.
    currentSearch().CopyFrom(query);
    // Whether anything matches needs no order: unordered, the first match
    // ends the probe instead of a sort of every match.
    clsQuery probe;
    probe.CopyFrom(query);
    probe.ClearOrder();
    probe.BuildSQL();
    auto rs = OpenSnapshot(probe.SQLStatement);
    return rs && !rs->EOF_();
}

bool RefuseBrackets(const QString& text)
{
    if (!text.contains(QLatin1Char('[')) && !text.contains(QLatin1Char(']')))
        return false;
    ShowMessage(10030);
    return true;
}

void FastFind(QComboBox* box, const QString& boxText, FastFindKind kind)
{
    const QString text = boxText.trimmed();
    // This only informs; the search goes on with the blank text.
    if (kind == FastFindKind::Button && text.isEmpty())
        ShowMessage(QStringLiteral("Searching for a blank string will match every item in your Orvane database."));
    // An entry chosen from the list skips the bracket test; typed text is tested here again
    // because pasted brackets do not pass the key filter.
    if (kind != FastFindKind::ListChoice && RefuseBrackets(text))
        return;
    EnableFormButtons(true);
    const bool found = RunFastFind(text);
    if (box) {
        box->setEditText(text);
        RememberFastFindText(box);
    }
    if (found)
        ShowBrowserForm(QString::fromLatin1(kViewSearchResults));
    else
        ShowMessage(QStringLiteral("No records containing '<%>' were found."), {text});
}

void EnableFormButtons(bool flag)
{
    // Only what this turned off is turned on again: a button its window keeps
    // disabled (Print without a report printer, a tab arrow with nothing to
    // scroll) stays so.
    static QList<QPointer<QPushButton>> turnedOff;
    if (flag) {
        // The guarded pointers turn null when a button is destroyed in the meantime, so closed
        // windows are skipped.
        for (const QPointer<QPushButton>& button : std::as_const(turnedOff)) {
            if (button)
                button->setEnabled(true);
        }
        turnedOff.clear();
        return;
    }
    QWidget* mainWindow = mainWindowParts().window;
    QList<QWidget*> windows;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != mainWindow)
            windows << top;
    }
    // The child windows of the main window are its MDI children.
    if (mainWindow) {
        if (frmBrowser* browser = browserWindow())
            windows << browser;
    }
    for (QWidget* window : std::as_const(windows)) {
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // Repeated calls are harmless: a button already turned off is no longer enabled and is
            // not listed twice, even if its window appears twice in the list.
            if (button->isEnabled()) {
                button->setEnabled(false);
                turnedOff << button;
            }
        }
    }
}

namespace {

class FastFindBoxFilter : public QObject {
public:
    explicit FastFindBoxFilter(QComboBox* box) : QObject(box), m_box(box) { }

    // Returning true swallows the bracket key before it reaches the box; all other events, the
    // focus changes included, go on to their normal handling.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const QString typed = static_cast<QKeyEvent*>(event)->text();
            if (typed == QLatin1String("[") || typed == QLatin1String("]")) {
                ShowMessage(10030);
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (m_box->lineEdit())
                m_box->lineEdit()->selectAll();
            EnableFormButtons(false);
            break;
        case QEvent::FocusOut: EnableFormButtons(true); break;
        default: break;
        }
        return false;
    }

private:
    QComboBox* m_box;
};

} // namespace

// An editable box has a line edit that receives keys and focus itself, so both are watched. The
// filter is a child of the box and is deleted with it, which keeps its pointer to the box valid.
void InstallFastFindBoxFilter(QComboBox* box)
{
    if (!box)
        return;
    auto* filter = new FastFindBoxFilter(box);
    box->installEventFilter(filter);
    if (box->lineEdit())
        box->lineEdit()->installEventFilter(filter);
}

} // namespace ov
