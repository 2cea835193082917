#include "wizards/WizardWindow.h"

#include "wizards/WizardFramework.h"
#include "wizards/WizardPicture.h"

#include "common/Messages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace ov {
namespace {

const char* const kTagProperty = "Tag";

// There are 1440 twips to the inch, so the result follows the screen's logical DPI: at 96 dpi,
// 1935 twips give 1935 * 96 / 1440 = 129 pixels.
int twipsX(const QWidget* w, int twips)
{
    return int(std::lround(twips * w->logicalDpiX() / 1440.0));
}

int twipsY(const QWidget* w, int twips)
{
    return int(std::lround(twips * w->logicalDpiY() / 1440.0));
}

// Esc is Cancel in every control of the window. It sits on each control,
// ahead of the control's own key filters (the date keys, the digits), which
// would drop Esc as a typed character; pop-up lists are windows of their own
// and keep Esc for closing themselves.
class EscapeCancels final : public QObject {
public:
    explicit EscapeCancels(WizardWindow* w) : QObject(w), m_w(w) { }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            const auto* control = qobject_cast<QWidget*>(watched);
            // A control inside a pop-up has another window() and keeps its Esc.
            if (control && control->window() == m_w) {
                WizardCancel(*m_w);
                // Consumed here, so the key does not travel on to QDialog, whose Esc handling
                // calls reject() and would start a second cancel.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    WizardWindow* m_w;
};

} // namespace

QString tagOf(const QObject* object)
{
    return object ? object->property(kTagProperty).toString() : QString();
}

void setTagOf(QObject* object, const QString& tag)
{
    if (object)
        object->setProperty(kTagProperty, tag);
}

WizardWindow::WizardWindow(const QString& caption, int helpContext, QWidget* parent)
    : QDialog(parent), m_helpContext(helpContext)
{
    setWindowTitle(caption);
    // A fixed dialog that closes only through Cancel or a finish.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    // InitWizard is pure virtual and cannot be reached while this constructor runs, so a wizard's
    // own set-up has to wait for load().
    buildLayout();
}

WizardWindow::~WizardWindow()
{
    // The derived wizard is already destroyed at this point and its overrides are out of reach.
    // After an explicit unload() the call does nothing.
    unload();
}

void WizardWindow::buildLayout()
{
    auto* outer = new QVBoxLayout(this);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    stepsView = new QWidget;
    auto* summaryTab = new QWidget;
    SSTab1->addTab(stepsView, QStringLiteral("Step by Step"));
    SSTab1->addTab(summaryTab, QStringLiteral("Summary"));
    outer->addWidget(SSTab1);

    // The step view: the picture on the left, texts and the step page on the right.
    auto* steps = new QGridLayout(stepsView);
    picWizBitmap = new WizardPicture(stepsView);
    picWizBitmap->setFixedSize(twipsX(this, 1935), twipsY(this, 3300));
    steps->addWidget(picWizBitmap, 0, 0, 4, 1, Qt::AlignTop);

    lblBigMsg = new QLabel(stepsView);
    lblBigMsg->setObjectName(QStringLiteral("lblBigMsg"));
    QFont big = lblBigMsg->font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    lblBigMsg->setFont(big);
    steps->addWidget(lblBigMsg, 0, 1);

    lblLittleMsg = new QLabel(stepsView);
    lblLittleMsg->setObjectName(QStringLiteral("lblLittleMsg"));
    lblLittleMsg->setWordWrap(true);
    lblLittleMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest instruction, so the window keeps its size from step to step.
    lblLittleMsg->setMinimumHeight(lblLittleMsg->fontMetrics().lineSpacing() * 4);
    steps->addWidget(lblLittleMsg, 1, 1);

    auto* pages = new QStackedWidget(stepsView);
    pages->setObjectName(QStringLiteral("stepPages"));
    pages->setMinimumWidth(twipsX(this, 5400));
    // Pages are added in index order, so the page number in the stack equals the index in picStep.
    for (int i = 0; i < CWizData::kMaxSteps; ++i) {
        picStep[i] = new QWidget;
        picStep[i]->setObjectName(QStringLiteral("picStep%1").arg(i));
        pages->addWidget(picStep[i]);
    }
    steps->addWidget(pages, 2, 1);
    // The empty row 3 takes the spare height, which keeps the step page close under its text and
    // the line at the bottom.
    steps->setRowStretch(3, 1);

    Line1 = new QFrame(stepsView);
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    steps->addWidget(Line1, 4, 0, 1, 2);
    chkShowSummary = new QCheckBox(QStringLiteral("Start with Summary View"), stepsView);
    chkShowSummary->setObjectName(QStringLiteral("chkShowSummary"));
    steps->addWidget(chkShowSummary, 5, 0, 1, 2);

    auto* summaryLayout = new QVBoxLayout(summaryTab);
    Picture1 = new QWidget(summaryTab);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    summaryLayout->addWidget(Picture1);
    summaryLayout->addStretch(1);

    // Holds the step pages while the window is designed; never shown.
    SSTab2 = new QTabWidget(this);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    SSTab2->hide();

    frmNavButtons = new QFrame(this);
    frmNavButtons->setObjectName(QStringLiteral("frmNavButtons"));
    auto* nav = new QHBoxLayout(frmNavButtons);
    nav->setContentsMargins(0, 0, 0, 0);
    btnCancel = new QPushButton(frmNavButtons);
    btnHelp = new QPushButton(frmNavButtons);
    btnBack = new QPushButton(frmNavButtons);
    btnForward = new QPushButton(frmNavButtons);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnForward->setObjectName(QStringLiteral("btnForward"));
    nav->addWidget(btnCancel);
    nav->addWidget(btnHelp);
    nav->addStretch(1);
    nav->addWidget(btnBack);
    nav->addWidget(btnForward);
    // An auto-default button becomes the default one while it has the focus. With that off, Enter
    // in a field keeps belonging to btnForward.
    for (QPushButton* b : {btnCancel, btnHelp, btnBack})
        b->setAutoDefault(false);
    // Enter in a one-line field goes forward.
    btnForward->setDefault(true);
    outer->addWidget(frmNavButtons);

    connect(SSTab1, &QTabWidget::currentChanged, this, [this] {
        if (m_loaded)
            WizardTabClick(*this);
    });
    // The step is read when the click comes, not when the connection is made, so the framework
    // gets the step then showing.
    connect(btnForward, &QPushButton::clicked, this, [this] { WizardForward(*this, WizData.miCurrentStep); });
    connect(btnBack, &QPushButton::clicked, this, [this] { WizardBack(*this, WizData.miCurrentStep); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { WizardCancel(*this); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(1, m_helpContext); });
    // Uses clicked rather than toggled, so setting the box from code does not save the setting.
    connect(chkShowSummary, &QCheckBox::clicked, this, [this] { WizardSaveViewSetting(*this); });
}

bool WizardWindow::stepFieldsValid(int)
{
    return true;
}

QWidget* WizardWindow::firstField(int) const
{
    return nullptr;
}

void WizardWindow::load()
{
    if (m_loaded)
        return;
    // Set before WizardLoad, so a tab change made during loading already reaches WizardTabClick
    // and a nested load() returns at once.
    m_loaded = true;
    WizardLoad(*this);
    // After the wizard built its fields, so this filter runs before theirs.
    if (!m_escapeFilter) {
        // Qt calls the filter installed last first. The filter is made once and survives unload(),
        // so a second load() does not install it again; controls created after the first load() do
        // not get it.
        m_escapeFilter = new EscapeCancels(this);
        for (QWidget* control : findChildren<QWidget*>())
            if (control->window() == this)
                control->installEventFilter(m_escapeFilter);
    }
}

void WizardWindow::unload()
{
    if (!m_loaded)
        return;
    // Cleared first, so tab changes during unloading are ignored and a repeated call returns
    // early.
    m_loaded = false;
    WizardUnload(*this);
}

QString WizardWindow::outcome() const
{
    return tagOf(btnForward);
}

void WizardWindow::markDirty()
{
    // A counter instead of a flag lets quiet scopes nest: one may open inside another, and marking
    // resumes when the last one ends.
    if (m_quiet == 0)
        WizData.bIsDirty = true;
}

void WizardWindow::trackChanges(QWidget* input)
{
    // The text editors need a branch each, because QPlainTextEdit does not derive from QTextEdit.
    // A widget of some other kind is left unconnected.
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        connect(edit, &QLineEdit::textChanged, this, &WizardWindow::markDirty);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(input))
        connect(plain, &QPlainTextEdit::textChanged, this, &WizardWindow::markDirty);
    else if (auto* rich = qobject_cast<QTextEdit*>(input))
        connect(rich, &QTextEdit::textChanged, this, &WizardWindow::markDirty);
    else if (auto* combo = qobject_cast<QComboBox*>(input)) {
        connect(combo, &QComboBox::currentTextChanged, this, &WizardWindow::markDirty);
        // Choosing the entry that is already current changes no text, yet it counts as a change
        // through this signal.
        connect(combo, &QComboBox::activated, this, &WizardWindow::markDirty);
    } else if (auto* button = qobject_cast<QAbstractButton*>(input))
        connect(button, &QAbstractButton::toggled, this, &WizardWindow::markDirty);
}

void WizardWindow::hideWindow(bool accepted)
{
    // A reject() or close event that arrives while done() is running must not start WizardCancel
    // again.
    m_hiding = true;
    done(accepted ? QDialog::Accepted : QDialog::Rejected);
    m_hiding = false;
}

// QDialog::reject() is deliberately not called: the window stays open until the framework ends the
// show through hideWindow().
void WizardWindow::reject()
{
    if (!m_hiding)
        WizardCancel(*this);
}

// Ignoring the event keeps Qt from hiding the window behind the framework's back; hiding is left
// to hideWindow().
void WizardWindow::closeEvent(QCloseEvent* event)
{
    // The window has no close box; a close from the window manager is Cancel.
    event->ignore();
    if (!m_hiding)
        WizardCancel(*this);
}

void WizardWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The zero timer runs once control is back in the event loop, after the show event is done.
    // With this window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { focusFirstField(); });
}

void WizardWindow::focusFirstField()
{
    FocusFirstWizardField(*this);
}

QFormLayout* WizardWindow::formOn(QWidget* page)
{
    // A widget holds one layout at a time, so call this once per page.
    auto* form = new QFormLayout(page);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    return form;
}

} // namespace ov
