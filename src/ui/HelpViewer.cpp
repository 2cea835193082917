/*
 * Shows help pages in a single window that is built on the first request and reused until it is
 * closed. A request comes in through showHelpViewer, which is registered as the help handler; it
 * finds or builds the window, and showTopic turns the command and context into a page address and
 * loads it. Back, Forward and the caption follow the text browser's signals. The window's place is
 * saved on both ways of ending it and restored when the window is next built.
 */
#include "ui/HelpViewer.h"

#include "common/Messages.h"
#include "ui/WindowMemory.h"
#include "ui/HelpTopics.h"
#include "ui/WindowRoutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ov {

namespace {

// The QPointer turns null by itself when the window is destroyed, so a later request builds a new
// one instead of using a dead pointer.
QPointer<HelpViewer>& theViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_browser(new QTextBrowser(this)),
      m_back(new QPushButton(tr("&Back"), this)),
      m_forward(new QPushButton(tr("&Forward"), this))
{
    // The address helpers only build URLs, so the pages must be registered here before the first
    // setSource.
    ensureHelpPages();
    setWindowTitle(QStringLiteral("Orvane Help"));
    setObjectName(QStringLiteral("HelpViewer"));
    auto* contents = new QPushButton(tr("&Contents"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);
    m_browser->setOpenExternalLinks(true);
    // A screen reader names the page after its topic.
    m_browser->setAccessibleName(QStringLiteral("Help"));
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { m_browser->setSource(helpContentsUrl()); });
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QPushButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QPushButton::setEnabled);
    // A page without a title falls back to the plain caption; one titled T gives "Orvane Help -
    // T".
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = currentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Orvane Help") : QStringLiteral("Orvane Help - ") + title);
        m_browser->setAccessibleName(title.isEmpty() ? QStringLiteral("Help") : title);
    });
    resize(600, 520);
}

void HelpViewer::showTopic(int command, int context)
{
    m_browser->setSource(helpTopicUrl(command, context));
    // Asked for from a window that stays in front (the Find dialog), help
    // stays in front too, else it would open behind the window that asked.
    QWidget* asking = QApplication::activeWindow();
    // With no active window, or when help itself is active, the window keeps the front setting it
    // has.
    if (asking && asking != this) {
        if (asking->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            MakeTopmost(this);
        else
            MakeNotTopmost(this);
    }
    show();
    raise();
    activateWindow();
}

QString HelpViewer::settingsSection()
{
    return QStringLiteral("Orvane Help");
}

void HelpViewer::rememberPlace()
{
    SaveWindowSize(this, settingsSection());
    SaveWindowPosition(this, settingsSection());
}

void HelpViewer::closeEvent(QCloseEvent* event)
{
    rememberPlace();
    QWidget::closeEvent(event);
}

QUrl HelpViewer::currentTopic() const
{
    return m_browser->source();
}

QString HelpViewer::currentTitle() const
{
    return m_browser->documentTitle();
}

void showHelpViewer(int command, int context)
{
    QPointer<HelpViewer>& viewer = theViewer();
    if (!viewer) {
        viewer = new HelpViewer;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        RestoreWindowPosition(viewer, HelpViewer::settingsSection());
        RestoreWindowSize(viewer, HelpViewer::settingsSection());
    }
    viewer->showTopic(command, context);
}

void closeHelpViewer()
{
    if (QPointer<HelpViewer>& viewer = theViewer()) {
        // Deleting the window sends no close event, so the place is saved by hand first; the
        // delete also empties the shared pointer.
        viewer->rememberPlace();
        delete viewer.data();
    }
}

HelpViewer* helpViewerWindow()
{
    return theViewer().data();
}

void installHelpViewer()
{
    setHelpHandlers(&showHelpViewer, &closeHelpViewer);
}

} // namespace ov
