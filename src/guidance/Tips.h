#pragma once
// The tips file: one tip a line, "title | body"; lines starting with "#" and
// blank lines are skipped. And where the dialog starts and how it steps.

#include <QList>
#include <QString>

#include <optional>

namespace ov {

struct Tip {
    QString title;
    QString body;
};

// The tips of a file's text, in file order.
QList<Tip> ParseTips(const QString& text);
// The tips of a file (read as UTF-8); nothing when it cannot be read.
std::optional<QList<Tip>> ReadTipsFile(const QString& path);

// The tips file a [Files] TipsDB value names, without writing anything:
// tips.txt in the program folder for an empty value, and the old ".mdb"
// file's name turned to ".txt". For the Help menu's check that there are tips.
QString TipsPathOf(const QString& configured);

// [Files] TipsDB, or tips.txt in the program folder when the key is empty.
// A path naming the old ".mdb" file is turned to ".txt", and the new path
// is written back to the settings file.
QString ResolveTipsPath();

// Tip numbers run from 1 to count. The first tip to show for the stored
// [Tips] NextTip: the stored number when it is a whole number in range,
// else 1.
int FirstTipNumber(const QString& storedNextTip, int count);
// Next after the last is the first; back before the first is the last.
int NextTipNumber(int current, int count);
int PreviousTipNumber(int current, int count);

} // namespace ov
