#pragma once
// The main window: the multiple-document frame that holds the child windows.

#include <QMainWindow>

class QMdiArea;

namespace ov {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return m_mdi; }
    // "Orvane", or "Orvane - <file name>" while a database is open.
    void setDatabaseCaption(const QString& databasePath);

    // Closing by the program's own code skips the close handling below.
    void closeFromCode();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMdiArea* m_mdi = nullptr;
    bool m_closingFromCode = false;
};

frmMain* mainWindow();   // the one main window, or null before start-up made it

} // namespace ov
