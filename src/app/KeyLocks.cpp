/*
 * Tells whether the two lock keys are on, from LED brightness files or from a tally of key
 * presses. The host functions give no value when no LED can be read. The tally starts at off and
 * flips with each press passed to noteLockKey().
 */
#include "app/KeyLocks.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>

namespace ov {
namespace {

// Any keyboard's LED of that kind lit counts as on; no LED at all: no answer.
std::optional<bool> ledState(const QString& suffix)
{
    const QDir leds(QStringLiteral("/sys/class/leds"));
    if (!leds.exists())
        return std::nullopt;
    const QStringList names = leds.entryList({QStringLiteral("*::") + suffix}, QDir::Dirs | QDir::NoDotAndDotDot);
    if (names.isEmpty())
        return std::nullopt;
    bool seen = false;
    for (const QString& name : names) {
        QFile f(leds.filePath(name) + QStringLiteral("/brightness"));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        // A file that cannot be opened says nothing; the answer is false only when at least one
        // was read and none is lit.
        seen = true;
        if (f.readAll().trimmed().toInt() > 0)
            return true;
    }
    return seen ? std::optional<bool>(false) : std::nullopt;
}

bool& caps()
{
    static bool on = false;
    return on;
}

bool& num()
{
    static bool on = false;
    return on;
}

} // namespace

std::optional<bool> hostCapsLock()
{
    return ledState(QStringLiteral("capslock"));
}
std::optional<bool> hostNumLock()
{
    return ledState(QStringLiteral("numlock"));
}

void noteLockKey(const QKeyEvent* event)
{
    // A held key sends repeats, and counting them would flip the state many times for one press.
    if (!event || event->type() != QEvent::KeyPress || event->isAutoRepeat())
        return;
    if (event->key() == Qt::Key_CapsLock)
        caps() = !caps();
    else if (event->key() == Qt::Key_NumLock)
        num() = !num();
}

bool countedCapsLock()
{
    return caps();
}
bool countedNumLock()
{
    return num();
}

} // namespace ov
