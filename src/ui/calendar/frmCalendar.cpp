/*
 * Shows a modal month calendar and turns the user's choice into short date text. ShowForm clears
 * the tag, selects the starting day and blocks in exec(); buttons, keys, double-clicks and the
 * close box end in chooseOK or chooseCancel, which set the tag that result() reads afterwards. The
 * window's place and size are kept in a settings section named by its title, read in the
 * constructor and written on resizing and destruction.
 */
#include "ui/calendar/frmCalendar.h"

#include "base/DateText.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/ButtonPictures.h"
#include "ui/QtPrompter.h"
#include "ui/resources/ImageResources.h"
#include "common/Messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>

#include <cmath>

namespace ov {
namespace {

// Yields nothing for an invalid or null value. A date-time loses its time of day, and a type other
// than date or date-time is judged by its text through parseDate.
std::optional<QDate> dateOf(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDate>(v.toDate()) : std::nullopt;
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QDate>(v.toDateTime().date()) : std::nullopt;
    return parseDate(v.toString());
}

} // namespace

frmCalendar::frmCalendar(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select a date"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(LoadImageResource(QStringLiteral("calendr.ico")).icon());
    setProperty("helpContext", kHelpContext);
    setModal(true);

    SSMonth1 = new QCalendarWidget(this);
    SSMonth1->setObjectName(QStringLiteral("SSMonth1"));
    SSMonth1->setGridVisible(true);
    SSMonth1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    btnOK = new QPushButton(this);
    btnCancel = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetButtonPictureAndCaption(btnOK, QStringLiteral("&OK"), QStringLiteral("ok.bmp"));
    SetButtonPictureAndCaption(btnCancel, QStringLiteral("&Cancel"), QStringLiteral("cancel.bmp"));
    btnOK->setDefault(true);
    // Without auto-default, focus on Cancel does not make it the default button, so Enter there
    // still presses OK.
    btnCancel->setAutoDefault(false);
    setTabOrder(SSMonth1, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnOK, &QPushButton::clicked, this, &frmCalendar::chooseOK);
    connect(btnCancel, &QPushButton::clicked, this, &frmCalendar::chooseCancel);
    // A double-click on a day, or Enter in the calendar.
    connect(SSMonth1, &QCalendarWidget::activated, this, &frmCalendar::chooseOK);
    SSMonth1->installEventFilter(this);
    // The day table takes the focus for the calendar; a screen reader
    // names both after the window.
    SSMonth1->setAccessibleName(windowTitle());
    if (auto* view = SSMonth1->findChild<QAbstractItemView*>()) {
        view->installEventFilter(this);
        view->setAccessibleName(windowTitle());
    }

    // Big enough for the calendar and the buttons at any font size.
    const QSize calendar = SSMonth1->sizeHint();
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // Three button widths cover the two buttons and the gap of one button between them that
    // layoutControls leaves.
    setMinimumSize(std::max(calendar.width() + 8, 3 * btnOK->sizeHint().width() + 16),
                   calendar.height() + btnOK->sizeHint().height() + caption + 8);
    resize(minimumSize());

    // A resize event arriving during the restore must not save a half-restored size. The title has
    // to be set by now, as it names the section. A hidden window may get its resize event only
    // when shown, hence the direct layout afterwards.
    m_restoring = true;
    RestoreWindowPosition(this);
    RestoreWindowSize(this);
    m_restoring = false;
    layoutControls();
}

frmCalendar::~frmCalendar()
{
    SaveWindowPosition(this);
}

void frmCalendar::setInitialDate(const QVariant& vInitDate)
{
    if (!vInitDate.isValid()) {
        SSMonth1->setSelectedDate(today());
        return;
    }
    // A value that is not a date leaves the calendar where it starts (today).
    SSMonth1->setSelectedDate(today());
    if (const auto d = dateOf(vInitDate))
        SSMonth1->setSelectedDate(*d);
}

// Without OK the starting value comes back: a date as short date text, other text unchanged, and
// an empty variant for an invalid or null value.
QVariant frmCalendar::result(const QVariant& vInitDate) const
{
    if (m_tag == QStringLiteral("OK"))
        return formatShortDate(SSMonth1->selectedDate());
    if (!vInitDate.isValid())
        return QVariant();
    if (const auto d = dateOf(vInitDate))
        return formatShortDate(*d);
    return vInitDate.isNull() ? QVariant() : QVariant(vInitDate.toString());
}

QVariant frmCalendar::ShowForm(const QVariant& vInitDate)
{
    // An OK left from an earlier showing would otherwise count if the dialog ended without a
    // choice.
    m_tag.clear();
    setInitialDate(vInitDate);
    MakeTopmost(this);
    SSMonth1->setFocus();
    exec();
    const QVariant answer = result(vInitDate);
    MakeNotTopmost(this);
    return answer;
}

void frmCalendar::chooseOK()
{
    m_tag = QStringLiteral("OK");
    done(QDialog::Accepted);
}

void frmCalendar::chooseCancel()
{
    m_tag = QStringLiteral("CANCEL");
    done(QDialog::Rejected);
}

// QDialog comes here for Escape and the close box, so these set the tag too. chooseCancel ends
// through done(), which does not call back into reject().
void frmCalendar::reject()
{
    chooseCancel();
}

void frmCalendar::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp(1, kHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees keys before the calendar and its day table do. Enter is consumed so that the calendar does
// not also emit activated and run chooseOK twice.
bool frmCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseOK();
            return true; // consumed
        }
        if (key == Qt::Key_Escape) {
            chooseCancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmCalendar::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutControls();
    if (!m_restoring)
        SaveWindowSize(this);
}

void frmCalendar::layoutControls()
{
    // The buttons side by side, centred under the calendar, which takes the
    // rest of the window; c is the height of a window caption.
    const int c = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QSize b = btnOK->sizeHint().expandedTo(btnCancel->sizeHint());
    const int w = width();
    const int top = height() - c / 2 - b.height();
    // With a width of 300 and buttons 80 wide, OK spans 30 to 110 and Cancel 190 to 270, leaving
    // 30 on each side.
    btnOK->setGeometry(int(w / 2 - 1.5 * b.width()), top, b.width(), b.height());
    btnCancel->setGeometry(int(w / 2 + 0.5 * b.width()), top, b.width(), b.height());
    SSMonth1->setGeometry(4, 4, std::max(0, w - 8), std::max(0, top - c / 2 - 4));
}

// Each request builds its own dialog, whose destructor saves the position for the next one to
// restore.
void installCalendarDatePicker(QtPrompter& qtPrompter)
{
    qtPrompter.setDatePicker([](const QVariant& initialDate) {
        frmCalendar picker(QApplication::activeWindow());
        return picker.ShowForm(initialDate);
    });
}

} // namespace ov
