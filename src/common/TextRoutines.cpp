// Markers, escapes and replacement: the text work of the message routines.

#include "common/Messages.h"

namespace ov {
namespace {

const QString kMarker = QStringLiteral("<%>");

QString substitute(const QString& text, const QVariantList& args, bool trim)
{
    QString result = text;
    qsizetype from = 0;
    for (const QVariant& arg : args) {
        const qsizetype at = result.indexOf(kMarker, from);
        if (at < 0)
            break;
        const QString value = trim ? arg.toString().trimmed() : arg.toString();
        result.replace(at, kMarker.size(), value);
        // Go on behind the inserted value: a "<%>" inside an argument is text.
        from = at + value.size();
    }
    return result;
}

} // namespace

QString ConvertEscapes(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == QLatin1Char('n')) {
                result += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('t')) {
                result += QLatin1Char('\t');
                ++i;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

QString SubstituteArgs(const QString& text, const QVariantList& args)
{
    return substitute(text, args, false);
}

QString SubstituteTrimmedArgs(const QString& text, const QVariantList& args)
{
    return substitute(text, args, true);
}

QString FormatMessageText(const TextRef& textOrNumber, const QVariantList& args, bool convertEscapes)
{
    QString text = textOrNumber.resolve();
    // Escapes belong to the table's texts, not to the arguments: a path such
    // as "C:\temp" must reach the user unchanged.
    if (convertEscapes)
        text = ConvertEscapes(text);
    return SubstituteTrimmedArgs(text, args);
}

int ReplaceFirst(QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return 0;
    const qsizetype at = text.indexOf(find);
    if (at < 0)
        return 0;
    text.replace(at, find.size(), replacement);
    return 1;
}

int ReplaceAll(QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return 0;
    int count = 0;
    qsizetype from = 0;
    qsizetype untouched = 0; // where the text not yet produced by a replacement begins
    for (;;) {
        const qsizetype at = text.indexOf(find, from);
        if (at < 0)
            break;
        if (at + find.size() <= untouched) {
            // Wholly inside the last replacement: replacing it would go on for ever.
            from = at + 1;
            continue;
        }
        text.replace(at, find.size(), replacement);
        ++count;
        untouched = at + replacement.size();
        from = at + 1;
    }
    return count;
}

} // namespace ov
