/*
 * Holds the tutorial as one fixed table of steps and answers questions about it: which steps a
 * module has, what a click or a key means, and which files a step uses. The table is built once
 * and then only read. The path functions make names relative to the tutorial folder from a step or
 * a module number; TutorialFolder and FindTutorialFile turn such a name into a file on disk. The
 * menu functions share one array of rectangles, indexed by module number less one.
 */
#include "guidance/TutorialScript.h"

#include "common/Settings.h"
#include "platform/ProgramDir.h"

#include <QDir>
#include <QFileInfo>

namespace ov {
namespace {

// x and y are the clip's top left corner on the stage. A table row gives a size only where the
// clip is not 320 by 240.
TutorialStep video(int n, int module, const char* media, const char* picture, int x, int y, int w = 320, int h = 240,
                   bool keep = false)
{
    TutorialStep s;
    s.number = n;
    s.module = module;
    s.video = true;
    s.media = QString::fromLatin1(media);
    s.picture = QString::fromLatin1(picture);
    s.clip = QRect(x, y, w, h);
    s.keepLastFrame = keep;
    return s;
}

// Sets keepLastFrame without the row having to spell out the size that stands before it in video's
// parameters.
TutorialStep kept(int n, int module, const char* media, const char* picture, int x, int y, int w = 320, int h = 240)
{
    return video(n, module, media, picture, x, y, w, h, true);
}

// Leaves video false, which makes StepMediaPath choose .WAV, and leaves clip a null rectangle.
TutorialStep audio(int n, int module, const char* media, const char* picture, bool wait = false)
{
    TutorialStep s;
    s.number = n;
    s.module = module;
    s.media = QString::fromLatin1(media);
    s.picture = QString::fromLatin1(picture);
    s.waitForContinue = wait;
    return s;
}

// Rows must stay in number order without gaps, because ModuleOfStep takes row step - 1 directly.
// Adding or removing a step means renumbering the rows after it and changing kTutorialSteps. Media
// names such as M1 repeat from module to module; the module number in the path keeps them apart.
QList<TutorialStep> buildSteps()
{
    return {
        video(1, 1, "M1", "BBG", 20, 192),
        audio(2, 2, "T1", "T1"),
        video(3, 2, "B1", "BBG", 20, 192),
        kept(4, 2, "M1", "M1", 152, 168),
        video(5, 2, "B2", "BBG", 20, 192),
        kept(6, 3, "T1", "T1", 116, 76, 320, 260),
        video(7, 3, "B1", "BBG", 312, 64),
        kept(8, 3, "M1", "M1", 140, 128, 320, 260),
        video(9, 3, "B2", "BBG", 12, 64),
        kept(10, 4, "T1", "T1", 392, 132, 240, 200),
        video(11, 4, "B1", "BBG", 60, 100),
        audio(12, 4, "M1", "M1", true),
        video(13, 4, "B2", "BBG", 280, 120),
        audio(14, 5, "T1", "T1"),
        video(15, 5, "B1", "BBG", 232, 96),
        video(16, 5, "M1", "M1", 232, 96),
        audio(17, 5, "M2", "M2", true),
        audio(18, 5, "M3", "M3", true),
        video(19, 5, "M4", "M4", 232, 96),
        video(20, 5, "B2", "BBG", 60, 100),
        audio(21, 6, "T1", "T1"),
        video(22, 6, "B1", "BBG", 176, 108),
        kept(23, 6, "M1", "M1", 76, 120, 320, 260),
        audio(24, 6, "M2", "M2", true),
        video(25, 6, "B2", "BBG", 16, 76),
        audio(26, 7, "T1", "T1"),
        video(27, 7, "B1", "BBG1", 44, 172),
        kept(28, 7, "M1", "M1", 112, 124),
        video(29, 7, "B2", "BBG1", 44, 172),
        audio(30, 8, "T1", "T1"),
        video(31, 8, "B1", "BBG", 180, 100),
        kept(32, 8, "M1", "M1", 104, 128, 320, 260),
        video(33, 8, "B2", "BBG", 40, 80),
        kept(34, 9, "T1", "T1", 160, 112),
        video(35, 9, "B1", "BBG", 36, 116),
        video(36, 9, "M1", "M1", 180, 100),
        video(37, 9, "B2", "BBG", 276, 136),
        audio(38, 10, "T1", "T1"),
        video(39, 10, "B1", "BBG", 296, 176),
        video(40, 10, "M1", "M1", 280, 84),
        video(41, 10, "B2", "BBG", 296, 176),
        audio(42, 11, "T1", "T1"),
        video(43, 11, "B1", "BBG", 60, 88),
        video(44, 11, "M1", "M1", 220, 140),
        audio(45, 11, "M2", "M2", true),
        video(46, 11, "B2", "BBG", 256, 128),
        audio(47, 12, "T1", "T1"),
        video(48, 12, "B1", "BBG", 20, 100),
        video(49, 12, "M1", "M1", 180, 140),
        audio(50, 12, "M2", "M2", true),
        video(51, 12, "B2", "BBG", 300, 100),
        audio(52, 13, "T1", "T1"),
        video(53, 13, "B1", "BBG", 60, 80),
        video(54, 13, "M1", "M1", 180, 140),
        video(55, 13, "B2", "BBG", 300, 80),
        video(56, 14, "M1", "BBG", 20, 192),
    };
}

// Entry 0 is module 1, as x, y, width and height. Module 1 therefore spans x 70 to 200 and y 90 to
// 139, both ends included by InHotSpot.
const QRect kMenuSpots[kTutorialModules] = {
    {70, 90, 130, 49},   {103, 140, 102, 63}, {136, 209, 100, 70}, {103, 287, 94, 67},  {224, 318, 100, 54},
    {240, 257, 93, 55},  {254, 189, 105, 66}, {261, 122, 95, 68},  {361, 196, 88, 61},  {338, 273, 114, 54},
    {407, 330, 102, 53}, {453, 231, 113, 61}, {415, 152, 97, 43},  {428, 110, 118, 39},
};

QString modulePrefix(const TutorialStep& s)
{
    // The first arg fills both %1 and the second fills %2: module 3 with media B1 gives MOD3/3_B1.
    return QStringLiteral("MOD%1/%1_%2").arg(s.module).arg(s.media);
}

// Takes the name by itself because a step's picture need not be named like its media: step 3 plays
// B1 over BBG.
QString stepPrefix(const TutorialStep& s, const QString& name)
{
    return QStringLiteral("MOD%1/%1_%2").arg(s.module).arg(name);
}

} // namespace

const QList<TutorialStep>& TutorialSteps()
{
    // Built on the first call; later calls return the same list, so callers may hold the
    // reference.
    static const QList<TutorialStep> steps = buildSteps();
    return steps;
}

QList<TutorialStep> ModuleSteps(int module)
{
    // The steps are copied in table order; a module number that has no steps gives an empty list.
    QList<TutorialStep> out;
    for (const TutorialStep& s : TutorialSteps())
        if (s.module == module)
            out.append(s);
    return out;
}

int ModuleOfStep(int step)
{
    if (step < 1 || step > kTutorialSteps)
        return 0;
    return TutorialSteps()[step - 1].module;
}

bool InHotSpot(const QRect& spot, const QPoint& p)
{
    // Written out because QRect::contains stops one pixel earlier: for x 70 and width 130 it ends
    // at 199, while this test still takes 200.
    return p.x() >= spot.x() && p.x() <= spot.x() + spot.width() && p.y() >= spot.y()
           && p.y() <= spot.y() + spot.height();
}

QRect MenuHotSpot(int module)
{
    if (module < 1 || module > kTutorialModules)
        return {};
    return kMenuSpots[module - 1];
}

int MenuModuleAt(const QPoint& p)
{
    // The lowest module number wins where spots meet. Modules 7 and 8 share the rows y 189 and
    // 190, so the point (300, 190) lies in both and gives 7.
    for (int m = 1; m <= kTutorialModules; ++m)
        if (InHotSpot(kMenuSpots[m - 1], p))
            return m;
    return 0;
}

QString TutorialKeyCommand(int key)
{
    switch (key) {
    case Qt::Key_Pause: return QStringLiteral("PAUSE");
    case Qt::Key_Escape: return QStringLiteral("EXIT");
    case Qt::Key_End: return QStringLiteral("END");
    case Qt::Key_Home: return QStringLiteral("HOME");
    case Qt::Key_Left: return QStringLiteral("PREV");
    case Qt::Key_Right: return QStringLiteral("NEXT");
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    // A modifier pressed on its way to another key is not a choice of its own.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: return QString();
    // Every key not named above, letters and digits included, leads to the menu, so a key that
    // should do nothing has to be listed with the empty ones.
    default: return QStringLiteral("MENU");
    }
}

QString TutorialFolder()
{
    // Without a folder of its own the media set of the portable tree is
    // used: Tutorial/ beside the Program folder, when it is there.
    if (ReadIni(QStringLiteral("Files"), QStringLiteral("TutorialDir")).isEmpty()) {
        // The neighbouring folder is considered only when the program's own directory is called
        // Program, in any letter case.
        const QDir program(programDir());
        if (program.dirName().compare(QLatin1String("Program"), Qt::CaseInsensitive) == 0) {
            // cleanPath folds the "..", so D:/App/Program leads to D:/App/Tutorial.
            const QString beside = QDir::cleanPath(program.filePath(QStringLiteral("../Tutorial")));
            if (QFileInfo(beside).isDir())
                return beside + QLatin1Char('/');
        }
    }
    // Reached when the key has a value, or when it is empty and no neighbouring folder was found.
    QString t = directories().TutorialDir;
    if (t.isEmpty())
        t = programDir();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

QString FindTutorialFile(const QString& folder, const QString& relativePath)
{
    const QStringList parts = relativePath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = folder;
    if (!at.endsWith(QLatin1Char('/')))
        at += QLatin1Char('/');
    // Kept for the failure case, so that the answer is then the full path as asked for and not one
    // resolved halfway.
    const QString asked = at + relativePath;
    for (int i = 0; i < parts.size(); ++i) {
        const bool last = i == parts.size() - 1;
        const QDir dir(at);
        // The last part must be a file and the parts before it directories, so a directory with
        // the file's name is not taken for it. A directory that does not exist lists no names and
        // ends in the failure case below.
        const QStringList names = dir.entryList(last ? QDir::Files : QDir::Dirs | QDir::NoDotAndDotDot);
        QString found;
        for (const QString& n : names)
            if (n == parts[i]) {
                found = n;
                break;
            }
        // Exact spelling is tried over all names first. Where the file system holds both a.bmp and
        // A.BMP, the one spelt as asked for wins.
        if (found.isEmpty())
            for (const QString& n : names)
                if (n.compare(parts[i], Qt::CaseInsensitive) == 0) {
                    found = n;
                    break;
                }
        if (found.isEmpty())
            return asked;
        // Takes the spelling found on disk, and the next round lists that directory. The slash is
        // left off after the file name.
        at = dir.filePath(found) + (last ? QString() : QStringLiteral("/"));
    }
    return at;
}

bool TutorialInstalled()
{
    // FindTutorialFile returns a path even when nothing matched, so the isFile test is what
    // decides.
    return QFileInfo(FindTutorialFile(TutorialFolder(), QStringLiteral("Menus/main_map.bmp"))).isFile();
}

QString StepMediaPath(const TutorialStep& s)
{
    return modulePrefix(s) + (s.video ? QStringLiteral(".AVI") : QStringLiteral(".WAV"));
}

QString StepPicturePath(const TutorialStep& s)
{
    return stepPrefix(s, s.picture) + QStringLiteral(".BMP");
}

QString StepLastFramePath(const TutorialStep& s)
{
    // Step 4 gives MOD2/2_M1Last.BMP. The name is made for any step; keepLastFrame is not looked
    // at here.
    return modulePrefix(s) + QStringLiteral("Last.BMP");
}

QString MenuMapPath()
{
    return QStringLiteral("MENUS/main_map.bmp");
}

QString MenuHighlightPath(int module)
{
    // The number is padded to two digits, so module 3 gives Menu_03.BMP, whereas ModuleListPath
    // gives List3.rtf.
    return QStringLiteral("MENUS/Menu_%1.BMP").arg(module, 2, 10, QLatin1Char('0'));
}

QString ModuleListPath(int module)
{
    return QStringLiteral("LISTS/List%1.rtf").arg(module);
}

} // namespace ov
