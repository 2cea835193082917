#include "ui/WarnOnceDialog.h"

#include "common/Messages.h"
#include "ui/DialogPictures.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ov {

namespace {

// What a screen reader is told of the box: an alert, as of a message box,
// named by its caption, the warning its value.
class AccessibleWarnOnce : public QAccessibleWidget {
public:
    explicit AccessibleWarnOnce(WarnOnceDialog* box) : QAccessibleWidget(box, QAccessible::AlertMessage) { }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<const WarnOnceDialog*>(object())->label()->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* warnOnceInterface(const QString& key, QObject* object)
{
    if (key == QLatin1String(WarnOnceDialog::staticMetaObject.className()))
        if (auto* box = qobject_cast<WarnOnceDialog*>(object))
            return new AccessibleWarnOnce(box);
    return nullptr;
}

} // namespace

WarnOnceDialog::WarnOnceDialog(const QString& caption, const QString& text, QWidget* parent) : QDialog(parent)
{
    // Before anything asks for the box's interface, which is kept once made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&warnOnceInterface);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setWindowTitle(caption);
    QIcon icon = dialogPicture(QStringLiteral("ovicon.ico"));
    setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    m_label = new QLabel(text, this);
    m_label->setWordWrap(true);
    m_label->setMargin(8);
    m_label->setAutoFillBackground(true);
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::ToolTipText));
    m_label->setPalette(pal);
    m_label->setMinimumWidth(360);

    m_check = new QCheckBox(QStringLiteral("&Don't show this message again"), this);
    m_check->setChecked(false);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setIcon(dialogPicture(QStringLiteral("ok.bmp")));
    m_ok->setDefault(true);
    // OK hides the dialog; the caller reads the check box afterwards.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_check);
    bottom->addStretch();
    bottom->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addLayout(bottom);
    // Its size is its text's: a window manager gives a window it may resize
    // a grip along the bottom edge, which here only cut the box.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool WarnOnceDialog::dontShowAgain() const
{
    return m_check->isChecked();
}

void WarnOnceDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp(1, kHelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

void WarnOnceDialog::showEvent(QShowEvent* event)
{
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    // Announced as a message box is.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

} // namespace ov
