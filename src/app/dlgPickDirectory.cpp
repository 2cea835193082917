/*
 * Lets the user choose a folder from a tree of the file system, with a list of mounted volumes to
 * jump by. setPath turns the wanted path into an existing folder and hands it to showFolder, which
 * keeps it in m_pending, because the model reads folders in the background and may not know all
 * its parents yet. Each directoryLoaded signal then repeats showFolder until the user moves to
 * another folder. PickDirectory runs the whole sequence, and installDirectoryPicker makes it the
 * answer to the prompter's folder questions.
 */
#include "app/dlgPickDirectory.h"

#include "ui/DialogPictures.h"
#include "ui/QtPrompter.h"
#include "ui/WindowMemory.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace ov {

namespace {

const QString kSection = QStringLiteral("Pick a directory");

// Climbs from the path to the first folder that exists. If only /data exists, /data/old/copies
// goes to /data/old and then to /data; the path of a file gives the folder it lies in. Blank input
// gives the home folder.
QString nearestExistingFolder(const QString& path)
{
    QString p = QDir::cleanPath(QDir::fromNativeSeparators(path.trimmed()));
    if (p.isEmpty())
        return QDir::homePath();
    QFileInfo info(p);
    while (!info.isDir()) {
        const QString parent = info.absolutePath();
        // A root is its own parent, so this test ends the climb where nothing on the way up
        // exists.
        if (parent == info.absoluteFilePath())
            return QDir::rootPath();
        info = QFileInfo(parent);
    }
    return info.absoluteFilePath();
}

} // namespace

dlgPickDirectory::dlgPickDirectory(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgPickDirectory"));
    setWindowTitle(QStringLiteral("Pick a directory"));
    setWindowIcon(dialogPicture(QStringLiteral("ovicon.ico")));

    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setReadOnly(true);
    m_model->setRootPath(QString());

    Dir1 = new QTreeView(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setModel(m_model);
    Dir1->setHeaderHidden(true);
    for (int c = 1; c < m_model->columnCount(); ++c)
        Dir1->hideColumn(c);
    Dir1->setMinimumSize(320, 300);
    // Neither list has a caption on the window: a screen reader names them.
    Dir1->setAccessibleName(QStringLiteral("Folders"));
    // The model reads folders in the background: the chosen one comes into
    // sight once its parents are read, unless the user has moved on.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // With /data/backup pending, the loading of /data shows the folder again, while the
        // loading of /usr does not.
        if (!m_pending.isEmpty() && (m_pending + QLatin1Char('/')).startsWith(QDir(loaded).absolutePath()))
            showFolder(m_pending);
    });
    connect(Dir1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        // showFolder sets m_pending before it moves the current item, so its own move passes this
        // test and the folder stays pending.
        if (!m_pending.isEmpty() && m_model->filePath(current) != m_pending)
            m_pending.clear();
    });

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setAccessibleName(QStringLiteral("Drives"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        const QString root = volume.rootPath();
        const QString name = volume.displayName();
        // A volume BACKUP at /mnt/usb reads "/mnt/usb  [BACKUP]". The bare root goes in as item
        // data, which setPath searches and driveChosen reads.
        Drive1->addItem(name == root ? root : root + QStringLiteral("  [") + name + QLatin1Char(']'), root);
    }
    // activated comes from a choice by the user, not from setCurrentIndex, so setPath can select
    // the volume without sending the tree to its root.
    connect(Drive1, &QComboBox::activated, this, &dlgPickDirectory::driveChosen);

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        m_tag = QStringLiteral("OK");
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Dir1, 1);
    outer->addWidget(Drive1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    outer->addLayout(buttons);
    RestoreWindowPosition(this, kSection);
}

void dlgPickDirectory::showFolder(const QString& folder)
{
    m_pending = folder;
    const QModelIndex index = m_model->index(folder);
    if (!index.isValid())
        return;
    // Opens the parents up to the top but not the folder itself. Opening them also makes the model
    // read them.
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        Dir1->expand(up);
    Dir1->setCurrentIndex(index);
    Dir1->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void dlgPickDirectory::setPath(const QString& path)
{
    m_start = nearestExistingFolder(path);
    const QString root = QStorageInfo(m_start).rootPath();
    const int at = Drive1->findData(root);
    // A volume missing from the list leaves the selection as it is; the tree still goes to the
    // folder.
    if (at >= 0)
        Drive1->setCurrentIndex(at);
    showFolder(m_start);
}

// Falls back on the folder given to setPath while the tree has no current item.
QString dlgPickDirectory::path() const
{
    const QModelIndex current = Dir1->currentIndex();
    return current.isValid() ? m_model->filePath(current) : m_start;
}

void dlgPickDirectory::driveChosen(int index)
{
    const QString root = Drive1->itemData(index).toString();
    if (!root.isEmpty())
        showFolder(root);
}

void dlgPickDirectory::done(int result)
{
    // Covers Cancel, Escape and the close button alike; "OK" is set by the button before it
    // accepts.
    if (result != QDialog::Accepted)
        m_tag = QStringLiteral("CANCEL");
    SaveWindowPosition(this, kSection);
    QDialog::done(result);
}

QString PickDirectory(const QString& start, QWidget* parent)
{
    dlgPickDirectory picker(parent);
    picker.setPath(start);
    picker.exec();
    // The picker still exists after exec(), so the tree can be read here.
    return picker.tag() == QLatin1String("OK") ? picker.path() : QString();
}

void installDirectoryPicker(QtPrompter& qtPrompter)
{
    // The question's title is dropped, as the picker has its own. The active window is looked up
    // at each question, so the picker opens over the dialog that asked.
    qtPrompter.setDirectoryPicker(
        [](const QString&, const QString& start) { return PickDirectory(start, QApplication::activeWindow()); });
}

} // namespace ov
