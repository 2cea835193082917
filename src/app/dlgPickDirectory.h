#pragma once
// "Pick a directory": the folder picker of the Preferences dialog. A folder
// tree of the whole file system above a list of the mounted volumes, which
// takes the tree to the chosen volume; OK and Cancel.

#include <QDialog>

class QComboBox;
class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace ov {

class QtPrompter;

class dlgPickDirectory : public QDialog {
    Q_OBJECT
public:
    explicit dlgPickDirectory(QWidget* parent = nullptr);

    // The folder shown as chosen: the path itself, or its nearest existing
    // parent folder when it does not exist.
    void setPath(const QString& path);
    // The chosen folder.
    QString path() const;
    // "OK" or "CANCEL", after the dialog closed.
    QString tag() const { return m_tag; }

    QTreeView* Dir1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void done(int result) override;

private:
    void driveChosen(int index);
    void showFolder(const QString& folder);

    QFileSystemModel* m_model = nullptr;
    QString m_start;
    // The folder to bring into sight once the model has read its parents.
    QString m_pending;
    QString m_tag = QStringLiteral("CANCEL");
};

// The picker, modal: the chosen folder, or empty when cancelled.
QString PickDirectory(const QString& start, QWidget* parent = nullptr);
// Every folder question of the program goes to the picker.
void installDirectoryPicker(QtPrompter& qtPrompter);

} // namespace ov
