/*
 * Shows the about box with the version and the program file's name, date and size, and plays a few
 * credit lines in the status text on a hidden mouse gesture. ShowAbout builds the box on the stack
 * and blocks until it closes. The constructor leaves the OK button hidden, so whoever shows the
 * box as a dialog must reveal it before fixing the size. PlayCredits works on the status text
 * alone and needs no box.
 */
#include "guidance/frmAbout.h"

#include "base/DateText.h"
#include "common/Events.h"
#include "common/Messages.h"
#include "ui/ButtonPictures.h"
#include "ui/MainWindowParts.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"

#include "ov_version.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace ov {
namespace {

constexpr int kAboutHelpContext = 55;

// Returns a reference to the one stored value, so setCreditsPauseMs can assign through it and
// PlayCredits reads the same number.
int& creditsPause()
{
    static int ms = 5000;
    return ms;
}

// The hidden spot, in twips from the box's corner.
bool inCreditsSpot(const QPoint& pixel)
{
    // At 15 twips a pixel the limits come to x 200 to 220 and y 114 to 133 in pixels. For y, 113
    // gives 1695 and falls short, while 133 gives 1995 and is still inside.
    const int x = pixel.x() * 15;
    const int y = pixel.y() * 15;
    return x >= 3000 && x <= 3300 && y >= 1700 && y <= 2000;
}

} // namespace

QString AboutVersionLine()
{
    return QStringLiteral("Version %1.%2").arg(OV_VERSION_MAJOR).arg(OV_VERSION_MINOR);
}

QString AboutFileLine(const QString& programFile)
{
    // Date and size are read from the disk at each call, so they describe the file as it is now
    // and not as it was when built.
    const QFileInfo info(programFile);
    return info.fileName() + QStringLiteral(" - ") + formatShortDate(info.lastModified().date()) + QStringLiteral(" - ")
           + QString::number(info.size()) + QStringLiteral(" bytes");
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(kBoxTitle));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(LoadImageResource(QStringLiteral("ovicon.ico")).icon());
    setProperty("helpContext", kAboutHelpContext);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picSplash"));
    const QPixmap art = LoadImageResource(QStringLiteral("splash.bmp")).pixmap();
    picture->setPixmap(art);
    picture->setAlignment(Qt::AlignCenter);

    lblVersion = new QLabel(AboutVersionLine(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblFile = new QLabel(AboutFileLine(QCoreApplication::applicationFilePath()), this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    for (QLabel* l : {lblVersion, lblFile}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
    }
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    SetButtonPictureAndCaption(btnOK, QStringLiteral("OK"), QStringLiteral("ok.bmp"));
    btnOK->setDefault(true);
    // A hidden widget takes no room in the layout, so the box closes up around the picture and the
    // two lines.
    btnOK->setVisible(false);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(lblVersion);
    layout->addWidget(lblFile);
    layout->addWidget(btnOK, 0, Qt::AlignHCenter);
}

void frmAbout::mouseReleaseEvent(QMouseEvent* event)
{
    // All three keys must be down together with the right button; testing for any one of them
    // would let a plain Shift click through.
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if (event->button() == Qt::RightButton && (event->modifiers() & all) == all
        && inCreditsSpot(event->position().toPoint())) {
        // The gesture is used up here and does not reach the base class.
        PlayCredits();
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void frmAbout::done(int result)
{
    // Runs for OK, Escape and the title bar alike, since QDialog ends each of them in done.
    SaveWindowPosition(this);
    QDialog::done(result);
}

void setCreditsPauseMs(int ms)
{
    creditsPause() = ms;
}

void PlayCredits()
{
    // Remembered so that the last line can put back what the credits replaced.
    const QString before = StatusText();
    const QStringList lines = {
        QStringLiteral("Orvane was written for everyone who has ever lost a warranty."),
        QStringLiteral("Thanks to the people who tried it on real shoeboxes of paper."),
        QStringLiteral("File it once, find it always."),
    };
    for (const QString& line : lines) {
        ShowStatusText(line);
        // The sleep below stops the event loop, so pending paint events are handled first;
        // otherwise the new line might not appear before the pause. With the starting value of
        // 5000 ms, three lines hold the program for about 15 seconds.
        QCoreApplication::processEvents();
        // The program holds still while each line is read.
        QThread::msleep(static_cast<unsigned long>(creditsPause()));
    }
    ShowStatusText(before);
}

void ShowAbout()
{
    frmAbout box(mainWindowParts().window);
    // Must come before adjustSize and sizeHint, or the fixed size would leave no room for the
    // button.
    box.btnOK->setVisible(true);
    box.adjustSize();
    box.setFixedSize(box.sizeHint());
    // The box is centred each time it is opened, after its size is settled, because the centre
    // depends on that size.
    CenterOnScreen(&box);
    MakeTopmost(&box);
    box.exec();
}

} // namespace ov
