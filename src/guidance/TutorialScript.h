#pragma once
// The tutorial's script: its fourteen modules of 56 steps, the hot spots of
// the map menu and of a playing module, the keys, and where each media file
// lies in the tutorial folder. No widgets here.

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

namespace ov {

inline constexpr int kTutorialModules = 14;
inline constexpr int kTutorialSteps = 56;
inline constexpr int kStageWidth = 640;
inline constexpr int kStageHeight = 480;

struct TutorialStep {
    int number = 0; // 1 to 56 across all modules
    int module = 0;
    bool video = false; // a clip; else a narration
    QString media; // "M1", "B2", ...
    QString picture; // the background: "BBG", "T1", ...
    QRect clip; // where a clip plays on the stage
    bool keepLastFrame = false;
    bool waitForContinue = false; // narration that waits for Continue
};

const QList<TutorialStep>& TutorialSteps();
QList<TutorialStep> ModuleSteps(int module);
// The module a step belongs to; 0 for a number outside 1 to 56.
int ModuleOfStep(int step);

// Hot spots in stage pixels; a point on an edge counts as inside.
bool InHotSpot(const QRect& spot, const QPoint& point);
QRect MenuHotSpot(int module); // 1 to 14
inline const QRect kMenuExitSpot{561, 437, 66, 34};
inline const QRect kPlayMenuSpot{465, 434, 82, 33};
inline const QRect kPlayExitSpot{561, 432, 66, 34};
inline const QRect kPlayContinueSpot{292, 430, 162, 40};
inline const QRect kPlayPrintSpot{161, 431, 123, 39};
// The module whose menu hot spot holds the point, else 0.
int MenuModuleAt(const QPoint& stagePoint);

// The player's commands for a released key; empty for a key that does
// nothing (Page Up, Page Down, the modifier keys alone).
QString TutorialKeyCommand(int qtKey);

// The tutorial folder, with a final "/": [Files] TutorialDir; when that is
// empty, Tutorial/ beside the Program folder of the portable tree if it is
// there, else the program folder.
QString TutorialFolder();
// A file below the folder, its path parts joined with "/" and each part
// matched without regard to case ("MENUS/main_map.bmp" finds
// "Menus/Main_Map.BMP"). The path as asked for when nothing matches.
QString FindTutorialFile(const QString& folder, const QString& relativePath);
// The tutorial's media set is there (its menu map is found).
bool TutorialInstalled();

// The relative paths of a step's media ("MOD3/3_B1.AVI" or ".WAV"), its
// picture, its clip's last frame, the menu map, the menu highlight of a
// module and a module's printable list.
QString StepMediaPath(const TutorialStep& step);
QString StepPicturePath(const TutorialStep& step);
QString StepLastFramePath(const TutorialStep& step);
QString MenuMapPath();
QString MenuHighlightPath(int module);
QString ModuleListPath(int module);

} // namespace ov
