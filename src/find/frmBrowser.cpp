/*
 * Shows a search box over a grid and runs each search against the program's current database.
 * Startup or OpenFile opens a database, which enables the search controls; a search text then goes
 * through the bracket check to Search, which builds the query and lets the grid's data source read
 * the rows. The last query is kept, so that opening another database repeats it there. Column
 * widths, row height, window placement and the last database are kept in the settings. Wherever
 * the window closes the database itself, it first detaches the data source.
 */
#include "find/frmBrowser.h"

#include "find/FindRoutines.h"

#include "common/FileDialogs.h"
#include "common/Hourglass.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "engine/Dao.h"
#include "platform/ProgramDir.h"
#include "platform/RunOnce.h"
#include "platform/ShellOpen.h"
#include "platform/StartProgram.h"
#include "ui/HelpViewer.h"
#include "ui/WindowMemory.h"
#include "ui/resources/ImageResources.h"
#include "ui/grid/DataGrid.h"
#include "ui/grid/DataSource.h"
#include "ui/grid/GridColumn.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ov::find {

namespace {

constexpr int kBracketsText = 10030;
constexpr int kReadRetryQuestion = 10027;

const QString kProgramSection = QStringLiteral("ovfind");
const QString kColumnsSection = QStringLiteral("BrowserColumns");

struct FindColumn {
    const char* caption;
    const char* field;
    double width; // twips, until the user sets another
};
// The order matters: SetupGrid addresses columns 0 and 4 by number and Status through
// kStatusColumn. The captions are also part of the settings keys, so a renamed caption loses its
// saved width.
constexpr FindColumn kColumns[] = {
    {"Location", "Loc", 2700},     {"Item Name", "ItemName", 3300},     {"Keywords", "Keywords", 3000},
    {"Category", "CatName", 1500}, {"Action Date", "ActionDate", 1300}, {"Status", "Status", 1800},
};
// The container number that ends the Location text stays whole.
constexpr int kContainerTextWidth = 10;
constexpr int kStatusColumn = 5;

// False for a missing, empty or non-numeric entry, so that the caller can keep its default.
bool numericValue(const QString& section, const QString& key, double* value)
{
    const QString text = ReadIni(section, key);
    return !text.isEmpty() && IsNumericText(text, value);
}

} // namespace

frmBrowser::frmBrowser(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setWindowTitle(FindCaption(QString()));
    setWindowIcon(
        QIcon::fromTheme(QStringLiteral("orvane-find"), LoadImageResource(QStringLiteral("findsm.ico")).icon()));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    auto* searchRow = new QHBoxLayout;
    m_cboFastFind = new QComboBox(central);
    m_cboFastFind->setObjectName(QStringLiteral("cboFastFind"));
    m_cboFastFind->setEditable(true);
    // putFirstInList alone fills the list, so the box must not add entries of its own.
    m_cboFastFind->setInsertPolicy(QComboBox::NoInsert);
    m_cboFastFind->setMinimumContentsLength(30);
    m_cboFastFind->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Keys reach the box first (it hands them on to its line edit without
    // another filter); the focus arrives at the line edit.
    m_cboFastFind->installEventFilter(this);
    m_cboFastFind->lineEdit()->installEventFilter(this);
    m_btnDoFastFind = new QPushButton(QStringLiteral("Fin&d"), central);
    m_btnDoFastFind->setObjectName(QStringLiteral("btnDoFastFind"));
    m_btnDoFastFind->setDefault(true);
    searchRow->addWidget(m_cboFastFind, 1);
    searchRow->addWidget(m_btnDoFastFind);
    layout->addLayout(searchRow);

    m_grid = new DataGrid(central);
    m_grid->setObjectName(QStringLiteral("Grid1"));
    m_grid->setListName(QStringLiteral("Found items"));
    m_data = new DataSource(this);
    m_data->setRecordsetType(dao::dbOpenSnapshot);
    m_grid->setDataSource(m_data);
    layout->addWidget(m_grid, 1);
    setCentralWidget(central);

    buildMenus();

    connect(m_btnDoFastFind, &QPushButton::clicked, this, [this] { DoFastFind(); });
    // Choosing an earlier text searches for it at once.
    connect(m_cboFastFind, &QComboBox::textActivated, this, [this](const QString& text) {
        // Goes straight to Search without the bracket check: an entry gets into the list only
        // through Search, so its text has passed the check before.
        m_cboFastFind->setEditText(text);
        Search();
    });
    connect(m_grid, &DataGrid::colResize, this, [this](int column, bool*) { saveColumn(column); });
    // Stored in twips, the unit SetupGrid expects when it reads the height back.
    connect(m_grid, &DataGrid::rowResize, this, [this](bool*) {
        WriteIni(QStringLiteral("Browser"), QStringLiteral("RowHeight"), formatSingle(m_grid->rowHeightTwips()));
    });

    // Form load: the grid, then the remembered size and place.
    SetupGrid();
    // The default size comes first, so that a remembered one can replace it. The column layout
    // needs the columns that SetupGrid has just made.
    resize(760, 420);
    RestoreWindowSize(this, kProgramSection);
    RestoreWindowPosition(this, kProgramSection);
    RestoreColumnLayout();
}

frmBrowser::~frmBrowser() = default;

void frmBrowser::buildMenus()
{
    m_fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    m_mnuFileOpen = m_fileMenu->addAction(QStringLiteral("&Open ..."), this, [this] { FileOpen(); });
    m_mnuFileClose = m_fileMenu->addAction(QStringLiteral("&Close"), this, [this] { FileClose(); });
    m_mnuFileStartOrvane = m_fileMenu->addAction(QStringLiteral("&Start Orvane"), this, [this] { StartOrvane(); });
    m_mnuOpenSelectedFile =
        m_fileMenu->addAction(QStringLiteral("Open Selected File"), this, [this] { OpenSelectedFile(); });
    m_mnuOpenSelectedFile->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_mruSeparator = m_fileMenu->addSeparator();
    for (int k = 1; k <= kRecentFileCount; ++k) {
        // The lambda takes k by value and counts from 1 as OpenRecentFile does, while the array
        // counts from 0. The entries stay hidden until RebuildRecentMenu gives them a path.
        m_mnuMRU[k - 1] = m_fileMenu->addAction(QString(), this, [this, k] { OpenRecentFile(k); });
        m_mnuMRU[k - 1]->setVisible(false);
    }
    m_exitSeparator = m_fileMenu->addSeparator();
    m_fileMenu->addAction(QStringLiteral("E&xit"), this, [this] { close(); });
    // The selected cell can change at any time, so the entry is brought up to date just before the
    // menu is seen.
    connect(m_fileMenu, &QMenu::aboutToShow, this, [this] { updateOpenSelectedEntry(); });

    QMenu* optionsMenu = menuBar()->addMenu(QStringLiteral("&Options"));
    m_mnuStayOnTop = optionsMenu->addAction(QStringLiteral("&Stay on Top"));
    m_mnuStayOnTop->setCheckable(true);
    // The action has turned its mark over already.
    connect(m_mnuStayOnTop, &QAction::triggered, this, [this] { ToggleStayOnTop(); });

    QMenu* helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(QStringLiteral("&Help"), this, [this] { ShowHelpIndex(); });
    QMenu* about = helpMenu->addMenu(QStringLiteral("&About"));
    about->addAction(QString::fromLatin1(kFindTitle))->setEnabled(false);
    about->addAction(QStringLiteral("Version 1.0"))->setEnabled(false);
}

// Rebuilds the columns with their default widths; it clears them first because FileClose runs it
// again. Saved widths are not applied here, so a call must be followed by RestoreColumnLayout.
void frmBrowser::SetupGrid()
{
    m_grid->clearColumns();
    for (const FindColumn& column : kColumns) {
        GridColumn& col = m_grid->addColumn(QString::fromLatin1(column.caption), QString::fromLatin1(column.field));
        col.setVisible(true);
        col.setLocked(true);
        col.setWidth(column.width);
    }
    m_grid->column(0).setKeptTail(kContainerTextWidth);
    m_grid->column(4).setNumberFormat(QStringLiteral("Short Date"));
    // The rows hold the status as a number and the grid shows the text: a container with status 2
    // reads "Transfer out pending".
    ValueItems& status = m_grid->column(kStatusColumn).valueItems();
    status.clear();
    status.add(0, QStringLiteral("Open"));
    status.add(1, QStringLiteral("In Use"));
    status.add(2, QStringLiteral("Transfer out pending"));
    status.add(4, QStringLiteral("Transfer in pending"));
    status.translate = true;
    m_grid->column(kStatusColumn).valueItemsChanged();
    double height = 0;
    // A missing, zero or negative height leaves the grid's own row height in place.
    if (numericValue(QStringLiteral("Browser"), QStringLiteral("RowHeight"), &height) && height > 0)
        m_grid->setRowHeight(twipsToPixelsY(height));
}

// Goes by the saved width alone: no usable entry keeps the default from SetupGrid, 0 hides the
// column, and another number shows it at that width. With Width_Keywords=0 the Keywords column is
// hidden; with 2000 it is shown 2000 twips wide.
void frmBrowser::RestoreColumnLayout()
{
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        GridColumn& col = m_grid->column(c);
        double width = 0;
        if (!numericValue(kColumnsSection, QStringLiteral("Width_") + col.caption(), &width))
            continue;
        if (width != 0) {
            col.setVisible(true);
            col.setWidth(width);
        } else {
            col.setVisible(false);
        }
    }
}

void frmBrowser::saveColumn(int column)
{
    // The last column follows the window.
    if (column < 0 || column >= m_grid->columnCount() - 1)
        return;
    const GridColumn& col = m_grid->column(column);
    const bool shown = col.visible();
    // A hidden column is stored with width 0, the value by which RestoreColumnLayout knows to hide
    // it.
    WriteIni(kColumnsSection, QStringLiteral("Width_") + col.caption(),
             shown ? formatSingle(col.width()) : QStringLiteral("0"));
    WriteIni(kColumnsSection, QStringLiteral("Visible_") + col.caption(),
             shown ? QStringLiteral("1") : QStringLiteral("0"));
}

// Close is tied to the search controls because both make sense only while a database is open.
void frmBrowser::setSearchEnabled(bool enabled)
{
    m_btnDoFastFind->setEnabled(enabled);
    m_cboFastFind->setEnabled(enabled);
    m_mnuFileClose->setEnabled(enabled);
}

void frmBrowser::Startup()
{
    // Disabled first, so that the early return and a failed open both leave the window without a
    // search.
    setSearchEnabled(false);
    RebuildRecentMenu();
    m_dataDir = ReadIni(QStringLiteral("Files"), QStringLiteral("DataDir"));
    const QString last = ReadIni(QStringLiteral("Files"), QStringLiteral("LastDB"));
    if (last.isEmpty()) {
        ShowFindMessage(QStringLiteral("Use File|Open to open a database before searching."));
        return;
    }
    HourglassStack().Push(kHourglassPointer);
    const bool opened = OpenFindDatabase(last);
    HourglassStack().Pop();
    // On failure OpenFindDatabase has already told the user why, and the caption still has no path
    // from the constructor. On success the recent files may have changed, so the menu is built a
    // second time.
    if (opened) {
        setWindowTitle(FindCaption(CurrentDatabasePath()));
        RebuildRecentMenu();
        setSearchEnabled(true);
    }
}

void frmBrowser::FileOpen()
{
    FilePrompt p;
    p.mode = FilePrompt::Mode::Open;
    p.title = QStringLiteral("Select a file");
    p.filters = QtFilters(QStringLiteral("Database (*.ovd)|*.ovd|All Files (*.*)|*.*"));
    p.startDirectory = m_dataDir;
    p.fileMustExist = true;
    const QString path = prompter().fileName(p);
    if (path.isEmpty())
        return;
    // The folder is remembered before the open, so the next dialog starts there even if this file
    // turns out not to be usable.
    m_dataDir = DirectoryPart(path);
    WriteIni(QStringLiteral("Files"), QStringLiteral("DataDir"), m_dataDir);
    OpenFile(path);
}

bool frmBrowser::OpenFile(const QString& path)
{
    // Must come before OpenFindDatabase, which closes the current database at once: a path that
    // leads nowhere leaves the present database and its results as they are.
    if (!QFileInfo(path).isFile()) {
        ShowFindMessage(QStringLiteral("The specified file, <%>, does not exist"), {path});
        return false;
    }
    HourglassStack().Push(kHourglassPointer);
    const bool opened = OpenFindDatabase(path);
    HourglassStack().Pop();
    RebuildRecentMenu();
    if (!opened) {
        // The last database is gone too: the window says so.
        setWindowTitle(FindCaption(QString()));
        setSearchEnabled(false);
        // Without a database and a record source the refresh empties the grid, so no rows of the
        // closed database stay on view.
        m_data->setDatabase(nullptr);
        m_data->setRecordSource(QString());
        m_data->Refresh();
        return false;
    }
    setWindowTitle(FindCaption(CurrentDatabasePath()));
    setSearchEnabled(true);
    // Runs the last search again, now on the new database.
    ShowResults();
    return true;
}

void frmBrowser::OpenRecentFile(int index)
{
    // The list is read afresh and may be shorter than the menu shows, hence the range check.
    const QStringList files = RecentFiles();
    if (index < 1 || index > files.size())
        return;
    const QString path = files.at(index - 1);
    if (!QFileInfo(path).isFile()) {
        // An entry that leads nowhere is of no further use.
        ShowFindMessage(QStringLiteral("The specified file, <%>, does not exist"), {path});
        RemoveRecentFile(path);
        RebuildRecentMenu();
        return;
    }
    OpenFile(path);
}

void frmBrowser::FileClose()
{
    // The data source lets go of the database before it is closed.
    m_data->setDatabase(nullptr);
    m_data->setRecordSource(QString());
    m_data->Refresh();
    CloseFindDatabase();
    setSearchEnabled(false);
    setWindowTitle(FindCaption(QString()));
    // SetupGrid puts back the default widths, so the saved ones have to be applied again after it.
    SetupGrid();
    RestoreColumnLayout();
    // With LastDB empty the next Startup opens nothing. Closing the window instead leaves the
    // entry, and the same database is opened again.
    WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), QString());
}

void frmBrowser::RebuildRecentMenu()
{
    const QStringList files = RecentFiles();
    m_mruSeparator->setVisible(!files.isEmpty());
    m_exitSeparator->setVisible(!files.isEmpty());
    for (int k = 0; k < kRecentFileCount; ++k) {
        m_mnuMRU[k]->setVisible(k < files.size());
        // The number is filled in first and the path last, so a "%1" within a path is not taken
        // for a placeholder. The second file reads "&2 " and its path, with 2 as the access key.
        m_mnuMRU[k]->setText(k < files.size() ? QStringLiteral("&%1 %2").arg(k + 1).arg(files.at(k)) : QString());
    }
}

// True only when rows were found. Does not check for brackets or blank text; that is left to the
// callers.
bool frmBrowser::Search()
{
    if (!isDatabaseOpen())
        return false;
    const QString text = m_cboFastFind->currentText().trimmed();
    clsQuery query = BuildFindQuery(text);
    // Kept before the read, so ShowResults can repeat this search on another database.
    m_currentSearch.CopyFrom(query);

    // The grid reads the rows itself; a failed read may be tried again.
    const QString previous = m_data->recordSource();
    m_data->setDatabase(currentDatabase());
    m_data->setRecordSource(query.SQLStatement);
    HourglassStack().Push(kHourglassPointer);
    // Each failed read pops the hourglass before the question and pushes it again only for a
    // retry, so pushes and pops balance on every way out. Answering anything but Yes asks the
    // program to exit with code 1.
    while (!m_data->Refresh()) {
        HourglassStack().Pop();
        if (AskFindYesNo(kReadRetryQuestion, {dao::Err().Description}) != PromptAnswer::Yes) {
            dao::Err().Clear();
            requestProgramExit(1);
            return false;
        }
        dao::Err().Clear();
        HourglassStack().Push(kHourglassPointer);
    }
    HourglassStack().Pop();
    const bool found = m_data->Recordset() && !m_data->Recordset()->EOF_();

    putFirstInList(text);
    if (!found) {
        // The grid keeps the rows it showed before.
        m_data->setRecordSource(previous);
        m_data->Refresh();
        ShowFindMessage(QStringLiteral("No records containing '<%>' were found."), {text});
    }
    return found;
}

// Moves a known text to the top instead of listing it twice: a, b, c becomes c, a, b after a
// search for c. Case counts, so "Tax" and "tax" are separate entries.
void frmBrowser::putFirstInList(const QString& text)
{
    const int at = m_cboFastFind->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at >= 0)
        m_cboFastFind->removeItem(at);
    m_cboFastFind->insertItem(0, text);
    // Setting the index in code does not emit textActivated, so this starts no second search.
    m_cboFastFind->setCurrentIndex(0);
    m_cboFastFind->setEditText(text);
}

void frmBrowser::ShowResults()
{
    m_data->setDatabase(currentDatabase());
    // An empty SelectClause means that no search has been made yet; the grid then stays empty.
    m_data->setRecordSource(m_currentSearch.SelectClause.isEmpty() ? QString() : m_currentSearch.SQLStatement);
    m_data->Refresh();
}

// Only the button warns about a blank text, and the search still follows. Enter goes directly to
// FastFindEntered and searches without the warning.
void frmBrowser::DoFastFind()
{
    if (m_cboFastFind->currentText().trimmed().isEmpty())
        ShowFindMessage(QStringLiteral("Searching for a blank string will match every item in your Orvane database."));
    FastFindEntered();
}

void frmBrowser::FastFindEntered()
{
    // The key filter sees only typed brackets; pasted ones are caught here.
    if (!IsSearchableText(m_cboFastFind->currentText())) {
        ShowFindMessage(kBracketsText);
        return;
    }
    Search();
}

// Returning true consumes the key: Enter starts one search and goes no further, and a typed
// bracket never reaches the text. Everything else passes on to the base class.
bool frmBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cboFastFind || watched == m_cboFastFind->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                FastFindEntered();
                return true;
            }
            if (key->text() == QLatin1String("[") || key->text() == QLatin1String("]")) {
                ShowFindMessage(kBracketsText);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn && watched == m_cboFastFind->lineEdit()) {
            // Delayed until the current event is done, because a mouse click that brings the focus
            // would otherwise place the cursor and undo the selection.
            QTimer::singleShot(0, m_cboFastFind->lineEdit(), &QLineEdit::selectAll);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmBrowser::updateOpenSelectedEntry()
{
    const QString text = m_grid->text().trimmed();
    m_mnuOpenSelectedFile->setEnabled(!text.isEmpty() && QFileInfo(text).isFile());
}

void frmBrowser::OpenSelectedFile()
{
    const QString text = m_grid->text().trimmed();
    // Checked again here because Ctrl+Q can arrive without the menu having been opened, and the
    // file may have gone since.
    if (text.isEmpty() || !QFileInfo(text).isFile()) {
        ShowFindMessage(QStringLiteral("The file you have selected to open, '<%>', cannot be found.  Please make sure "
                                       "that the selected text is actually the name of a file on your PC, and "
                                       "try again."),
                        {text});
        return;
    }
    if (!shellOpen(text))
        ShowFindMessage(QStringLiteral("No application is set up to open the file '<%>'.  You can choose one for "
                                       "its file type in the settings of your desktop."),
                        {text});
}

void frmBrowser::StartOrvane()
{
    const QString program = siblingProgramPath(QStringLiteral("orvdesk"));
    // The open database, if there is one, is handed over as the only argument.
    QStringList args;
    if (!CurrentDatabasePath().isEmpty())
        args << CurrentDatabasePath();
    if (!QFileInfo(program).isExecutable() || !startProgram(program, args))
        ShowFindMessage(QStringLiteral("Orvane could not be started successfully.  Verify that the file ") + program
                        + QStringLiteral(" exists."));
}

void frmBrowser::ToggleStayOnTop()
{
    // The mark is already the new state; the window keeps its place and the
    // focus stays where it is.
    const bool onTop = m_mnuStayOnTop->isChecked();
    const QRect place = geometry();
    // Changing a window flag hides the window in Qt, so its visibility and place are read
    // beforehand and it is shown again afterwards. The attribute keeps that show() from taking the
    // focus, and is cleared so that later ones behave normally.
    const bool wasVisible = isVisible();
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (wasVisible) {
        setGeometry(place);
        show();
    }
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void frmBrowser::ShowHelpIndex()
{
    showHelpViewer(3, 0);
}

void frmBrowser::SessionEnding()
{
    RunOnce::set(QString::fromLatin1(kFindTitle), QDir(programDir()).filePath(QStringLiteral("ovfind")));
}

void frmBrowser::savePlacement()
{
    SaveWindowPosition(this, kProgramSection);
    SaveWindowSize(this, kProgramSection);
}

void frmBrowser::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // The constructor's resize happens while the window is still hidden; saving then could replace
    // the remembered size with the default 760 by 420. A minimized window is left out as well.
    if (!isMinimized() && isVisible())
        SaveWindowSize(this, kProgramSection);
}

void frmBrowser::closeEvent(QCloseEvent* event)
{
    // The grid's row is finished while its data source still has the database; then the source is
    // detached, and only after that is the database closed.
    m_grid->updateRow();
    savePlacement();
    m_data->setDatabase(nullptr);
    m_data->setRecordSource(QString());
    m_data->Refresh();
    CloseFindDatabase();
    event->accept();
}

} // namespace ov::find
