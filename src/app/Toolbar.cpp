/*
 * Lays out the strip from one table in twips and turns the mouse and focus events of its controls
 * into tooltips and owner callbacks. The constructor creates the box and the buttons, converts
 * their places to pixels and stores each picture button under its table index, on which the later
 * lookups rely. Left clicks arrive through signals, hovering and right presses through the event
 * filter; both kinds of press hide the tip before the owner is called. The constructor loads no
 * pictures: the owner calls loadPictures for that.
 */
#include "app/Toolbar.h"

#include "ui/DelayedToolTip.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "ui/ButtonPictures.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

namespace ov {
namespace {

// All places are in twips and fit together: the Fast Find button ends at 2160 + 1095 = 3255, which
// leaves 45 before the first picture button at 3300.
constexpr double kTop = 45;
constexpr double kButtonWidth = 855;
constexpr double kButtonHeight = 780;
constexpr double kFastFindBoxLeft = 30;
constexpr double kFastFindBoxTop = 300;
constexpr double kFastFindBoxWidth = 2085;
constexpr double kFastFindButtonLeft = 2160;
constexpr double kFastFindButtonWidth = 1095;

} // namespace

const std::array<ToolbarStrip::ButtonSpec, ToolbarStrip::kButtonCount>& ToolbarStrip::buttonSpecs()
{
    // Index and position differ: the leftmost button has index 1, the next one 0. The left edges
    // step by 870, a button's 855 plus a gap of 15. Each index must stay unique and within 0 to 6,
    // because it addresses m_buttons without a check.
    static const std::array<ButtonSpec, kButtonCount> specs{{
        {1, 3300, "browssm.bmp", "Show or refresh the browser window"},
        {0, 4170, "findsm.bmp", "Search the database"},
        {2, 5040, "locsm.bmp", "Show the list of all locations"},
        {3, 5910, "catsm.bmp", "Show the list of all categories"},
        {6, 6780, "transsm.bmp", "Show the pending transfers window"},
        {4, 7650, "helpsm.bmp", "Show The Orvane online help"},
        {5, 8520, "tutorial.bmp", "Continue the multimedia tutorial"},
    }};
    return specs;
}

// Searches by index because the table is in screen order: index 6 stands in the fifth row. An
// unknown index yields the first row, the one with index 1, so a caller that must tell the
// difference checks the index beforehand.
const ToolbarStrip::ButtonSpec& ToolbarStrip::specOf(int index)
{
    for (const ButtonSpec& s : buttonSpecs())
        if (s.index == index)
            return s;
    return buttonSpecs().front();
}

QString ToolbarStrip::fastFindToolTip()
{
    return QStringLiteral("Search for the text in the Fast Find box");
}

QString ToolbarStrip::fastFindBoxToolTip()
{
    return QStringLiteral("Type the text to find and press Enter (Ctrl+K comes here, F6 goes back to the window)");
}

ToolbarStrip::ToolbarStrip(QWidget* window, QWidget* parent)
    : QWidget(parent),
      m_window(window),
      m_fastFindBox(new QComboBox(this)),
      m_fastFindButton(nullptr),
      m_toolTip(nullptr)
{
    setObjectName(QStringLiteral("picToolbar"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedHeight(twipsToPixelsY(kHeightTwips));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_fastFindBox->setObjectName(QStringLiteral("cboFastFind"));
    m_fastFindBox->setEditable(true);
    m_fastFindBox->setInsertPolicy(QComboBox::NoInsert); // the search keeps the list itself
    m_fastFindBox->setMaxVisibleItems(10);
    m_fastFindBox->lineEdit()->setPlaceholderText(QStringLiteral("Fast Find"));
    m_fastFindBox->setAccessibleName(QStringLiteral("Fast Find"));
    m_fastFindBox->setAccessibleDescription(fastFindBoxToolTip());
    // The line edit is what takes the focus and what a screen reader reads.
    m_fastFindBox->lineEdit()->setAccessibleName(QStringLiteral("Fast Find"));
    m_fastFindBox->lineEdit()->setAccessibleDescription(fastFindBoxToolTip());
    // The filter serves two purposes for the box: its tooltip, and selecting its text when the
    // focus arrives.
    m_fastFindBox->installEventFilter(this);
    // Its own height, as an edit box has: only its place and width are fixed.
    m_fastFindBox->setFixedWidth(twipsToPixelsX(kFastFindBoxWidth));
    // A first place only; resizeEvent works out the top again from the height the box asks for.
    m_fastFindBox->move(twipsToPixelsX(kFastFindBoxLeft), twipsToPixelsY(kFastFindBoxTop));

    m_fastFindButton = makeButton(QStringLiteral("btnDoFastFind"), kFastFindButtonLeft, kFastFindButtonWidth);
    m_fastFindButton->setAccessibleName(QStringLiteral("Fast Find"));
    connect(m_fastFindButton, &QToolButton::clicked, this, [this] {
        ShowToolTip(m_window, m_fastFindButton, false);
        // The owner may leave a callback unset, and calling an empty std::function would throw.
        if (onFastFindClick)
            onFastFindClick();
    });

    for (const ButtonSpec& button : buttonSpecs()) {
        QToolButton* b = makeButton(QStringLiteral("cmdToolbar%1").arg(button.index), button.left, kButtonWidth);
        b->setProperty("index", button.index);
        b->setAccessibleName(QString::fromLatin1(button.toolTip));
        // Stored by index, not by position, so button(1) is the leftmost button, named
        // cmdToolbar1.
        m_buttons[size_t(button.index)] = b;
        const int index = button.index;
        connect(b, &QToolButton::clicked, this, [this, b, index] {
            ShowToolTip(m_window, b, false);
            if (onClick)
                onClick(index);
        });
    }

    // The tip lives on the strip, above the buttons it explains.
    m_toolTip = new DelayedToolTip(m_window, this);
}

// Shared by the Fast Find button and the picture buttons. The size is set here, and loadPictures
// later reads it to limit the icon.
QToolButton* ToolbarStrip::makeButton(const QString& name, double left, double width)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setAutoRaise(false);
    b->setFocusPolicy(Qt::NoFocus); // toolbar buttons leave the focus where the user works
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    place(b, left, kTop, width, kButtonHeight);
    b->installEventFilter(this);
    return b;
}

void ToolbarStrip::place(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}

QToolButton* ToolbarStrip::button(int index) const
{
    return index >= 0 && index < kButtonCount ? m_buttons[size_t(index)] : nullptr;
}

// Returns the array index of a picture button, or -1 for the box and the Fast Find button. The
// event filter uses that -1 to leave right presses on those two alone.
int ToolbarStrip::indexOf(QObject* control) const
{
    for (int i = 0; i < kButtonCount; ++i)
        if (m_buttons[size_t(i)] == control)
            return i;
    return -1;
}

// The box and the Fast Find button are compared first, as they have no row in the table. The index
// is tested before specOf, whose fallback would otherwise give a foreign control the tip of the
// first button.
QString ToolbarStrip::toolTipTextOf(QObject* control) const
{
    if (control == m_fastFindButton)
        return fastFindToolTip();
    if (control == m_fastFindBox)
        return fastFindBoxToolTip();
    const int index = indexOf(control);
    return index >= 0 ? QString::fromLatin1(specOf(index).toolTip) : QString();
}

void ToolbarStrip::loadPictures()
{
    // Each picture at its own size: scaling the small bitmaps blurs them.
    const auto load = [](QToolButton* b, const QString& name) {
        SetButtonPicture(b, name);
        // Read after the picture is set, since the sizes come from the button's new icon.
        const QList<QSize> sizes = b->icon().availableSizes();
        const QSize room = b->size() - QSize(8, 8);
        // Width and height are limited separately. At 15 twips to the pixel a picture button is 57
        // by 52, so the room is 49 by 44: a 32 by 32 picture keeps its size, a 64 by 64 one is
        // held to 49 by 44. An icon that reports no size gets the whole room.
        b->setIconSize(sizes.isEmpty() ? room : sizes.first().boundedTo(room));
    };
    for (const ButtonSpec& button : buttonSpecs())
        load(m_buttons[size_t(button.index)], QString::fromLatin1(button.picture));
    load(m_fastFindButton, QStringLiteral("fastfind.bmp"));
}

void ToolbarStrip::setControlsVisible(bool visible)
{
    m_fastFindBox->setVisible(visible);
    m_fastFindButton->setVisible(visible);
    for (QToolButton* b : m_buttons)
        b->setVisible(visible);
    // A tip must not stay armed for a control that has just been hidden.
    if (!visible)
        m_toolTip->disarm();
}

QSize ToolbarStrip::sizeHint() const
{
    // 8520 is the left edge of the last button in the table and must change with it: 8520 + 855 +
    // 60 = 9435 twips, with 60 as the right margin.
    return {twipsToPixelsX(8520 + kButtonWidth + 60), twipsToPixelsY(kHeightTwips)};
}

void ToolbarStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Vertically the box sits on the buttons' lower edge, whatever its height.
    const int bottom = twipsToPixelsY(kTop + kButtonHeight);
    // The smaller value wins, so the box moves up only when it would reach below the buttons. At
    // 15 twips to the pixel the lower edge is 825 / 15 = 55 and the wanted top 20: a box 24 high
    // stays at 20, one 40 high moves to 15. A box taller than the edge allows is stopped at 0.
    const int top = std::min(twipsToPixelsY(kFastFindBoxTop), bottom - m_fastFindBox->sizeHint().height());
    m_fastFindBox->move(twipsToPixelsX(kFastFindBoxLeft), std::max(0, top));
}

void ToolbarStrip::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // A raised edge sets the strip off from the workspace below it.
    QPainter p(this);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width() - 1, height() - 1);
}

bool ToolbarStrip::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that returns as a popup closes is left out, so closing the drop-down list does not
    // select the text again.
    if (watched == m_fastFindBox && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // The box selects its whole text as it receives the focus, also by
        // a click, so the next search types over the last one. After the
        // click is through: the press itself places the cursor.
        QTimer::singleShot(0, m_fastFindBox->lineEdit(), [edit = m_fastFindBox->lineEdit()] {
            // The timer fires on a later pass of the event loop, when the focus may already have
            // moved on. The line edit is the timer's context object, so nothing runs once it is
            // destroyed.
            if (edit->hasFocus())
                edit->selectAll();
        });
    }
    // The focus step above does not consume its event, which still passes through here and on to
    // the control.
    switch (event->type()) {
    case QEvent::Enter:
        // A disabled button explains nothing, as it does nothing.
        if (options().toolTipsShown() && static_cast<QWidget*>(watched)->isEnabled())
            ShowToolTip(m_window, qobject_cast<QWidget*>(watched), true, toolTipTextOf(watched));
        break;
    // Hides without asking whether tips are switched on, so a tip already showing goes even if the
    // option or the button's state changed meanwhile.
    case QEvent::Leave: ShowToolTip(m_window, qobject_cast<QWidget*>(watched), false); break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = indexOf(watched);
        // Only picture buttons are handled here. A right press on the box goes on to the box
        // itself.
        if (mouse->button() == Qt::RightButton && index >= 0) {
            ShowToolTip(m_window, qobject_cast<QWidget*>(watched), false);
            if (onRightPress)
                onRightPress(index, mouse->globalPosition().toPoint());
            // Consumed even when the owner set no callback, so the button does not see the press.
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ov
