// The browser's views and tabs: which view type and tab is shown, and the
// statement behind it.

#include "browser/BrowserGrid.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/Recordsets.h"
#include "engine/Recordset.h"
#include "filing/Containers.h"
#include "base/DateText.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "ui/WindowRoutines.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

namespace ov {

namespace {

// The inner tabs of the locations or categories view as the database has
// them now; none when it has no viewable ones.
QStringList viewTabCaptions(const QString& key)
{
    const bool locations = key == QLatin1String(kViewLocations);
    QStringList captions;
    auto rs = OpenSnapshot(
        locations ? QStringLiteral("SELECT LocName, LocID FROM Locations WHERE Viewable=True  ORDER BY LocName")
                  : QStringLiteral("SELECT CatName, CatID FROM Categories WHERE Viewable=True  ORDER BY CatName"));
    const QString field = locations ? QStringLiteral("LocName") : QStringLiteral("CatName");
    // A snapshot that could not be opened ends the loop at once and gives the same empty list as a
    // table without viewable rows.
    for (; rs && !rs->EOF_(); rs->MoveNext())
        captions << rs->value(field).toString();
    if (!captions.isEmpty() && locations && options().ShowAllLocationsTab != 0)
        captions.prepend(QString::fromLatin1(kAllLocationsTab));
    return captions;
}

} // namespace

void frmBrowser::chooseViewType(int index)
{
    if (index < 0 || index >= tabViewType->count() || index == tabViewType->currentIndex())
        return;
    tabViewType->setCurrentIndex(index); // runs viewTypeTabChanged
}

// Runs on each change of the outer tab bar, by click or by code. The view is first checked for
// tabs to show, so a refused change leaves the grid and the inner tabs as they were.
// m_previousViewType moves on only after a successful change, because a refusal goes back to it.
void frmBrowser::viewTypeTabChanged(int index)
{
    if (m_reverting || index < 0)
        return;
    const QString key = viewTypeKeys().value(index);
    if (CountViewableTabs(key) > 0) {
        tabView->hide();
        ChangeViewType(key);
        tabView->show();
        m_previousViewType = index;
        return;
    }
    picActiveTab->clear();
    // Set before the bar is turned back: setCurrentIndex signals the change and so calls this
    // method again, and the nested call must return at once instead of loading the old view anew.
    m_reverting = true;
    if (key == QLatin1String(kViewCategories))
        ShowMessage(10064);
    else if (key == QLatin1String(kViewLocations))
        ShowMessage(10063);
    else
        ShowMessage(10062);
    tabViewType->setCurrentIndex(m_previousViewType);
    copyActiveTabPicture();
    m_reverting = false;
}

// Pending grid edits are written first, while the old rows are still the grid's source. The inner
// tabs are then rebuilt before PopulateBrowserForm looks among them for the tab remembered for
// this view type, for example under "LastViewLocations".
void frmBrowser::ChangeViewType(const QString& viewType)
{
    const QString key = viewTypeKey(viewType);
    Grid1->commitEdit();
    Grid1->updateRow();
    copyActiveTabPicture();
    SetViewTabs(key);
    PopulateBrowserForm(key, ReadIni(QStringLiteral("Browser"), QStringLiteral("LastView") + viewTypeCaption(key)));
    // The current search lives only as long as the program, so the search results view is not
    // remembered as the one to come back to.
    if (key != QLatin1String(kViewSearchResults))
        WriteIni(QStringLiteral("Browser"), QStringLiteral("LastViewType"), viewTypeCaption(key));
}

// Rebuilds the inner tab bar and selects its first tab without loading rows; the callers follow it
// with PopulateBrowserForm. The hourglass pushed at the top is popped at the end, so an early
// return added between them would have to pop it as well.
void frmBrowser::SetViewTabs(const QString& viewType)
{
    if (DebugFlagSet())
        HourglassStack().Push(kHourglassPointer, QStringLiteral("SetViewTabs()"));
    else
        HourglassStack().Push(kHourglassPointer);
    const QString key = viewType.trimmed().toUpper();
    // Removing and adding tabs changes the bar's current index; the flag keeps viewTabChanged from
    // loading a view for each of these passing states.
    m_scrolling = true;
    while (tabView->count() > 0)
        tabView->removeTab(0);
    QStringList captions;
    if (key == QLatin1String(kViewReminders) || key == QLatin1String(kViewSearchResults)) {
        captions << QString::fromLatin1(key == QLatin1String(kViewReminders) ? kRemindersTab : kSearchResultsTab);
        Grid1->scrollToFirstColumn();
        btnAdd->hide();
    } else if (key == QLatin1String(kViewLocations) || key == QLatin1String(kViewCategories)) {
        Grid1->scrollToFirstColumn();
        btnAdd->show();
        captions = viewTabCaptions(key);
        // The message does not end the method: the bar stays empty, and PopulateBrowserForm then
        // clears the browser query.
        if (captions.isEmpty())
            ShowMessage(10017, {key});
    } else {
        InternalError(QStringLiteral("An unrecognized view type, <%>, was passed to SetViewTabs()"), {viewType});
    }
    for (const QString& caption : captions) {
        const int i = tabView->addTab(caption);
        tabView->setTabData(i, true);
    }
    // The range must know the new number of tabs before applyTabWindow asks it which of them are
    // shown.
    m_tabWindow.reset(int(captions.size()));
    applyTabWindow(0);
    m_previousViewTab = 0;
    m_scrolling = false;
    HourglassStack().Pop();
}

void frmBrowser::applyTabWindow(int selected)
{
    // SetViewTabs and PopulateBrowserForm call this with the flag already set, so the old value is
    // put back at the end rather than false; otherwise their own protection would end early.
    const bool wasScrolling = m_scrolling;
    m_scrolling = true;
    // Show the new range first, so the tab to select is never hidden.
    for (int i = 0; i < tabView->count(); ++i) {
        if (m_tabWindow.isShown(i))
            tabView->setTabVisible(i, true);
    }
    if (selected >= 0 && selected < tabView->count())
        tabView->setCurrentIndex(selected);
    // Hiding comes after selecting, because a tab bar whose current tab is hidden picks another
    // one by itself.
    for (int i = 0; i < tabView->count(); ++i) {
        if (!m_tabWindow.isShown(i))
            tabView->setTabVisible(i, false);
    }
    const bool scrolls = m_tabWindow.count() > 1;
    btnTabsLeft->setEnabled(scrolls);
    btnTabsRight->setEnabled(scrolls);
    btnTabsLeft->setVisible(m_tabWindow.count() > ViewTabWindow::kMaxShown);
    btnTabsRight->setVisible(m_tabWindow.count() > ViewTabWindow::kMaxShown);
    // A tab bar changed while hidden (the browser not shown yet) does not
    // tell its layout of its new size: the strip kept the width of the tabs
    // it had before, none at the first start, and its captions were cut or
    // missing.
    tabView->updateGeometry();
    m_scrolling = wasScrolling;
}

// Chooses a tab from code. applyTabWindow silences the bar's signal, so viewTabChanged does not
// act and the rows are loaded by the direct call to afterViewTabChosen. Choosing the tab already
// current updates the range but loads nothing.
void frmBrowser::chooseViewTab(int index)
{
    if (index < 0 || index >= tabView->count())
        return;
    const int from = tabView->currentIndex();
    m_tabWindow.move(from, index);
    applyTabWindow(index);
    if (index != from) {
        m_previousViewTab = index;
        afterViewTabChosen(index);
    }
}

// Handles a change made on the bar itself. The bar has already moved by then, so the tab left
// behind is known only from m_previousViewTab, which is why each method that selects a tab keeps
// that field up to date.
void frmBrowser::viewTabChanged(int index)
{
    if (m_scrolling || index < 0)
        return;
    // A click can only reach a shown tab; the range stays unless it must move.
    if (m_tabWindow.move(m_previousViewTab, index))
        applyTabWindow(index);
    m_previousViewTab = index;
    afterViewTabChosen(index);
}

// Switching between locations or between categories replaces just the where part of the browser
// query, so an order chosen earlier stays in force on the new tab. Reminders and search results
// have a single tab and nothing to switch.
void frmBrowser::afterViewTabChosen(int index)
{
    const QString caption = tabView->tabText(index);
    const QString key = viewTypeShown();
    if (key != QLatin1String(kViewLocations) && key != QLatin1String(kViewCategories))
        return;
    // An empty select part means that no view is loaded, so there is no query to adapt and the
    // full set-up is needed.
    if (browserQuery().SelectClause.isEmpty()) {
        Grid1->hide();
        PopulateBrowserForm(key, caption);
        Grid1->show();
        picToolbar->show();
        return;
    }
    Grid1->commitEdit();
    Grid1->updateRow();
    browserQuery().WhereClause = tabWhereClause(key, caption);
    // Conditions left in this list would carry over to the new tab, and gridStatement does not use
    // the number order while it holds any.
    browserQuery().WhereList.clear();
    browserQuery().BuildSQL();
    SetBrowserRecordSource(this, gridStatement(browserQuery()));
    SetBrowserCaption(key, caption);
    setCommandVisibility(key, caption);
    WriteIni(QStringLiteral("Browser"), QStringLiteral("LastView") + viewTypeCaption(key), caption);
    Grid1->show();
}

void frmBrowser::setCommandVisibility(const QString& viewType, const QString& tab)
{
    const QString key = viewType.trimmed().toUpper();
    if (key == QLatin1String(kViewLocations)) {
        // The All Locations caption is tested first, so it is never looked up as the name of a
        // location.
        const bool ordinary = tab != QLatin1String(kAllLocationsTab) && GetLocationID(tab) != kTrashLocID;
        btnAdd->setVisible(ordinary);
        btnTransfer->setVisible(ordinary);
        btnToss->setVisible(ordinary);
    } else if (key == QLatin1String(kViewCategories) || key == QLatin1String(kViewSearchResults)) {
        btnAdd->hide();
        btnTransfer->show();
        btnToss->show();
    } else if (key == QLatin1String(kViewReminders)) {
        btnAdd->hide();
    }
}

// Loads a view and tab into the grid: brings both tab bars into line with the request, builds the
// query, then sets commands, rows, caption and columns. An unknown view type changes nothing. An
// empty caption means the tab that is selected now.
void frmBrowser::PopulateBrowserForm(const QString& viewType, const QString& tabCaption)
{
    const QString key = viewTypeKey(viewType);
    if (key.isEmpty())
        return;
    Grid1->commitEdit();
    Grid1->updateRow();
    if (viewTypeShown() != key) {
        // The outer bar is moved with its handler silenced, since that handler would call
        // ChangeViewType and so come back into this method. The inner tabs it would have built are
        // made by SetViewTabs below.
        m_reverting = true;
        tabViewType->setCurrentIndex(viewTypeIndex(key));
        m_previousViewType = viewTypeIndex(key);
        copyActiveTabPicture();
        m_reverting = false;
        SetViewTabs(key);
    }
    QString tab = tabCaption.isEmpty() ? tabShown() : tabCaption;
    if (tab != tabShown()) {
        // DoEvents below lets waiting input through; with the bar disabled, a click cannot choose
        // another tab halfway through the load.
        tabView->setEnabled(false);
        const int index = FindTabIndex(tabView, tab);
        m_scrolling = true;
        m_tabWindow.move(tabView->currentIndex(), index);
        applyTabWindow(index);
        m_previousViewTab = index;
        m_scrolling = false;
        DoEvents();
        if (tabView->count() > 0 && tabView->currentIndex() != index)
            InternalError(QStringLiteral("The Tab did not get set correctly in PopulateBrowserForm!"));
        tabView->setEnabled(true);
        // The caption is read back from the bar, so that the query and the grid's caption follow
        // the tab really selected, even when the remembered one is gone.
        tab = tabShown();
    }

    QString statement;
    if (key == QLatin1String(kViewSearchResults)) {
        const clsQuery shown = buildViewQuery(key, tab);
        // The browser query receives the search without the condition that hides open containers;
        // only the statement for the grid carries it. shownStatement and appendCaptionCount add
        // that condition themselves, so storing it here would apply it twice.
        browserQuery().CopyFrom(currentSearch());
        statement = shown.SQLStatement;
    } else if (tabView->count() > 0 || key == QLatin1String(kViewReminders)) {
        const clsQuery query = buildViewQuery(key, tab);
        browserQuery().CopyFrom(query);
        statement = gridStatement(query);
    } else {
        // Without tabs there is nothing to select by: the statement stays empty, and the cleared
        // query makes afterViewTabChosen do a full set-up later.
        browserQuery().Clear();
    }
    setCommandVisibility(key, tab);
    SetBrowserRecordSource(this, statement);
    SetBrowserCaption(key, captionValue(key, tab));
    SetupBrowserGrid(Grid1, key);
    copyActiveTabPicture();
    ApplyTabFont(tabViewType);
    ApplyTabFont(tabView);
}

// Supplies the value SetBrowserCaption puts into its text: the tab's name for locations and
// categories, the number of days for reminders, and nothing for search results.
QString frmBrowser::captionValue(const QString& viewType, const QString& tab) const
{
    const QString key = viewTypeKey(viewType);
    if (key == QLatin1String(kViewLocations) || key == QLatin1String(kViewCategories))
        return tab;
    if (key == QLatin1String(kViewReminders))
        return QString::number(options().ReminderHorizon);
    return QString();
}

QString frmBrowser::shownStatement() const
{
    // Search results show the current search as it stands, less the open
    // containers when they are not shown, whatever order a heading gave.
    if (viewTypeShown() == QLatin1String(kViewSearchResults) && options().ShowOpenItems == 0) {
        // The condition is added to a copy, so repeated calls do not pile it up in the browser
        // query.
        clsQuery shown;
        shown.CopyFrom(browserQuery());
        shown.WhereClause += QStringLiteral(" AND Items.Status <> ") + QString::number(kStatusOpen);
        return shown.BuildSQL();
    }
    return gridStatement(browserQuery());
}

void frmBrowser::refreshView()
{
    const QString key = viewTypeShown();
    if (key.isEmpty())
        return;
    Grid1->commitEdit();
    Grid1->updateRow();
    // Read before the tabs are rebuilt, because SetViewTabs empties the bar.
    const QString tab = tabShown();
    if (key == QLatin1String(kViewLocations) || key == QLatin1String(kViewCategories)) {
        QStringList shown;
        for (int i = 0; i < tabView->count(); ++i)
            shown << tabView->tabText(i);
        const QStringList now = viewTabCaptions(key);
        // The lists are compared in order as well as content. If the tabs were A and B and B is
        // now C, they differ and the bar is rebuilt; had B been selected, the empty caption passed
        // below keeps the first tab.
        if (shown != now) {
            // A location or category came, went or was renamed.
            SetViewTabs(key);
            PopulateBrowserForm(key, now.contains(tab) ? tab : QString());
            return;
        }
    }
    refreshData();
    SetBrowserCaption(key, captionValue(key, tab));
}

void frmBrowser::SetBrowserCaption(const QString& viewType, const QString& value)
{
    const QString key = viewType.trimmed().toUpper();
    QString caption;
    if (key.isEmpty()) {
        Grid1->setCaption(QStringLiteral(" "));
        return;
    }
    if (key == QLatin1String(kViewLocations) || key == QLatin1String(kViewCategories))
        caption = value + QStringLiteral(" items");
    else if (key == QLatin1String(kViewReminders))
        caption = QStringLiteral("Items with Action Date on or before ") + formatShortDate(reminderHorizonDate())
                  + QStringLiteral(".  Reminder Horizon is ") + value + QStringLiteral(" days.");
    else if (key == QLatin1String(kViewSearchResults))
        caption = QStringLiteral("Matching Items");
    Grid1->setCaption(caption);
    // The count follows once the first rows are on the screen: counting a
    // large view takes longer than showing its first rows.
    const int generation = ++m_captionGeneration;
    QTimer::singleShot(0, this, [this, generation, key, caption] {
        if (generation == m_captionGeneration)
            appendCaptionCount(key, caption);
    });
}

void frmBrowser::appendCaptionCount(const QString& key, QString caption)
{
    // The database may have gone meanwhile (Close Database, Open, Exit):
    // nothing is left to count then.
    if (!isDatabaseOpen())
        return;
    if (!Data1->recordSource().trimmed().isEmpty()) {
        // The rows of the view, counted by the engine rather than by reading
        // every row into the grid.
        int count = 0;
        const clsQuery& q = browserQuery();
        // Tells a count that really is 0 from one that could not be made; only the latter falls
        // back to the loaded rows.
        bool counted = false;
        if (!q.FromClause.isEmpty()) {
            QString where = q.WhereClause;
            if (key == QLatin1String(kViewSearchResults) && options().ShowOpenItems == 0)
                where += QStringLiteral(" AND Items.Status <> ") + QString::number(kStatusOpen);
            if (auto rs = OpenSnapshot(QStringLiteral("SELECT Count(*) AS RowCount ") + q.FromClause + QLatin1Char(' ')
                                       + where)) {
                if (!rs->EOF_()) {
                    count = rs->value(QStringLiteral("RowCount")).toInt();
                    counted = true;
                }
            }
        }
        if (!counted && Data1->Recordset()) {
            // The clone has its own position, so moving to the last row to get a full count does
            // not move the grid's current row.
            auto copy = Data1->Recordset()->Clone();
            if (copy && copy->MoveLast())
                count = copy->RecordCount();
        }
        caption += QStringLiteral("  ( ") + QString::number(count) + QStringLiteral(" found )");
    }
    Grid1->setCaption(caption);
}

void frmBrowser::UpdateInactiveBrowser(const QString& szViewName)
{
    const bool same = tabShown() == szViewName;
    const QString key = viewTypeShown();
    // SetViewTabs leaves the first tab selected, and PopulateBrowserForm, given no caption, loads
    // that one.
    SetViewTabs(key);
    PopulateBrowserForm(key);
    // The caption keeps the rebuilt view's text and count: an empty caption
    // line would tell the user nothing about the rows shown.
    (void)same;
}

// Adds a tab to the view on screen without reloading its rows; for another view type nothing is
// done, since its tabs are read from the database when it is opened. The new tab goes to the end
// of the bar, and the selected tab stays selected.
void frmBrowser::AddOneViewTab(const QString& szViewType, const QString& szTabCaption)
{
    if (viewTypeShown() != szViewType.trimmed().toUpper())
        return;
    const int i = tabView->addTab(szTabCaption);
    tabView->setTabData(i, true);
    const int selected = tabView->currentIndex();
    const int first = m_tabWindow.first();
    // The reset puts the range back to the start, so the loop moves it on one tab at a time: if
    // the first shown tab was 2, it runs twice.
    m_tabWindow.reset(tabView->count());
    // Keep the range where it was.
    for (int k = 0; k < first; ++k)
        m_tabWindow.move(m_tabWindow.last(), m_tabWindow.last() + 1);
    m_scrolling = true;
    applyTabWindow(selected);
    m_scrolling = false;
    DoEvents();
}

} // namespace ov
