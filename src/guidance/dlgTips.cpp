/*
 * Builds the tips dialog and runs it. ShowTips finds and reads the file, hands the list to the
 * dialog, picks the first tip from the stored number and then blocks in exec until the user closes
 * it. Each tip shown goes through showTip, which also stores where to go on next time. The list
 * must be set before the first showTip, because the range check there uses its size.
 */
#include "guidance/dlgTips.h"

#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "ui/ButtonPictures.h"
#include "ui/MainWindowParts.h"
#include "ui/WindowMemory.h"
#include "ui/WindowRoutines.h"
#include "ui/resources/ImageResources.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ov {

namespace {
constexpr int kTipsHelpContext = 64;
// Serves as window title and as the name under which the window position is saved and restored, so
// both uses must keep the same text.
const QString kCaption = QStringLiteral("Orvane Tips");
} // namespace

dlgTips::dlgTips(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgTips"));
    setWindowTitle(kCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(LoadImageResource(QStringLiteral("lighton.ico")).icon());
    setProperty("helpContext", kTipsHelpContext);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fraTip"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    // The white shows only because setAutoFillBackground is on; a plain QFrame would let the
    // dialog's colour through.
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    auto* picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("picTip"));
    picture->setPixmap(LoadImageResource(QStringLiteral("lighton.ico")).icon().pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop);
    // This text and the body's below stand only until the first showTip replaces them.
    lblTipTitle = new QLabel(QStringLiteral("This is the heading for the tip"), frame);
    lblTipTitle->setObjectName(QStringLiteral("lblTipTitle"));
    QFont bold = lblTipTitle->font();
    bold.setBold(true);
    // A fifth larger than the label's own font: 10 points become 12.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lblTipTitle->setFont(bold);
    lblTipTitle->setWordWrap(true);
    lblTipBody = new QLabel(QStringLiteral("This is the text for the tip"), frame);
    lblTipBody->setObjectName(QStringLiteral("lblTipBody"));
    lblTipBody->setWordWrap(true);
    lblTipBody->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    lblTipBody->setMinimumSize(360, 110);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTipTitle);
    texts->addWidget(lblTipBody, 1);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(picture);
    frameLayout->addLayout(texts, 1);

    chkShowTips = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    chkShowTips->setObjectName(QStringLiteral("chkShowTips"));
    auto button = [this](const QString& caption, const char* name, const char* picture) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a QDialog are auto-default, and one with the focus would take over
        // Enter. With that off, Enter stays with Next, the default button set below.
        b->setAutoDefault(false);
        SetButtonPictureAndCaption(b, caption, QString::fromLatin1(picture));
        return b;
    };
    btnHelp = button(QStringLiteral("&Help"), "btnHelp", "help.bmp");
    btnBack = button(QStringLiteral("&Back"), "btnBack", "back.bmp");
    btnNext = button(QStringLiteral("&Next"), "btnNext", "next.bmp");
    btnClose = button(QStringLiteral("&Close"), "btnClose", "close.bmp");
    btnNext->setDefault(true);

    auto* row = new QHBoxLayout;
    row->addWidget(chkShowTips);
    row->addStretch(1);
    for (QPushButton* b : {btnHelp, btnBack, btnNext, btnClose})
        row->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(row);

    // Stepping wraps round: with 5 tips, Next on tip 5 shows tip 1 and Back on tip 1 shows tip 5.
    connect(btnNext, &QPushButton::clicked, this, [this] {
        if (!m_tips.isEmpty())
            showTip(NextTipNumber(m_current, tipCount()));
    });
    connect(btnBack, &QPushButton::clicked, this, [this] {
        if (!m_tips.isEmpty())
            showTip(PreviousTipNumber(m_current, tipCount()));
    });
    // The option changes at once; only Close writes it to the settings file.
    connect(chkShowTips, &QCheckBox::toggled, this, [](bool on) { options().ShowTips = on ? -1 : 0; });
    // Closing by the title bar or Escape does not come through here, so the changed option then
    // holds for this run but is not written.
    connect(btnClose, &QPushButton::clicked, this, [this] {
        WriteIni(QStringLiteral("AppOptions"), QStringLiteral("ShowTips"), QString::number(options().ShowTips));
        accept();
    });
    connect(btnHelp, &QPushButton::clicked, this, [] { ShowHelp(1, kTipsHelpContext); });
}

void dlgTips::showTip(int number)
{
    // Makes the index number - 1 valid below. A number out of range leaves the shown tip and the
    // stored NextTip as they were.
    if (number < 1 || number > tipCount())
        return;
    m_current = number;
    lblTipTitle->setText(m_tips[number - 1].title);
    lblTipBody->setText(m_tips[number - 1].body);
    // Stored as soon as a tip is shown, so the place is kept however the dialog ends. After tip 5
    // of 5 a 6 is stored, which FirstTipNumber turns back into 1.
    WriteIni(QStringLiteral("Tips"), QStringLiteral("NextTip"), QString::number(number + 1));
}

void dlgTips::done(int result)
{
    // accept, reject and the title bar's close all end in done, so the position is saved on each
    // of these ways out.
    SaveWindowPosition(this, kCaption);
    QDialog::done(result);
}

void ShowTips()
{
    const QString path = ResolveTipsPath();
    // Tested apart from reading so that a missing file is reported with its path, while an
    // unreadable or empty one gets the numbered message below.
    if (!FileExists(path)) {
        ShowMessage(QStringLiteral("The Tips file '<%>' cannot be found."), {path});
        return;
    }
    const std::optional<QList<Tip>> tips = ReadTipsFile(path);
    if (!tips || tips->isEmpty()) {
        ErrorMessage(10043);
        return;
    }
    dlgTips dlg(mainWindowParts().window);
    dlg.setTips(*tips);
    dlg.showTip(FirstTipNumber(ReadIni(QStringLiteral("Tips"), QStringLiteral("NextTip")), dlg.tipCount()));
    // Measured after the first tip is in the labels, so the hint reckons with its text; the size
    // then stays the same for all tips.
    dlg.setFixedSize(dlg.sizeHint());
    RestoreWindowPosition(&dlg, kCaption);
    // Ticking the box fires toggled, which sets the option to -1. When the option is off the box
    // is already clear and no signal comes.
    dlg.chkShowTips->setChecked(Options::isOn(options().ShowTips));
    MakeTopmost(&dlg);
    dlg.raise();
    dlg.exec();
}

} // namespace ov
