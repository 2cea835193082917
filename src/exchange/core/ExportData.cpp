#include "exchange/core/ExportData.h"

#include "base/Err.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "exchange/core/TextFormat.h"
#include "filing/Containers.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace ov {

namespace {

// The engine's number for a file that cannot be written, as the old file
// routines gave it.
constexpr int kFileAccessError = 75;
// Lines are handed to the file in blocks of about this many characters.
constexpr qsizetype kBlockChars = 1 << 16;

// The container's own number: its text when that is a number (as it was
// imported or made), else the stored number.
QString numberText(dao::Recordset& rs)
{
    const QString text = rs.value(QStringLiteral("TextItemID")).toString().trimmed();
    if (!text.isEmpty() && IsNumericText(text))
        return text;
    const double n = rs.value(QStringLiteral("NumItemID")).toDouble();
    return n == std::floor(n) && std::fabs(n) < 1e15 ? QString::number(qint64(n)) : QString::number(n, 'g', 15);
}

int fail(const QString& why)
{
    dao::Err().Raise(kFileAccessError, why);
    ErrorMessage(10041);
    dao::Err().Clear();
    return -1;
}

} // namespace

int ExportData(int iLocID, const QString& szFile, const ExchangeProgress& progress)
{
    std::unique_ptr<dao::Recordset> loc =
        OpenSnapshot(QStringLiteral("SELECT LocID FROM Locations WHERE LocID = %1").arg(iLocID));
    if (!loc)
        return -1;
    if (loc->EOF_()) {
        ShowMessage(QStringLiteral("The location to export no longer exists."));
        return -1;
    }
    loc.reset();
    // A database file in use, the open one above all, is never replaced by a
    // text file.
    if (QFileInfo::exists(szFile) && dao::DatabaseInUse(szFile)) {
        ShowMessage(QStringLiteral("The file '<%>' is an open database; please choose another file to export to."),
                    {szFile});
        return -1;
    }
    std::unique_ptr<dao::Recordset> rs =
        OpenSnapshot(QStringLiteral("SELECT * FROM Items WHERE LocID = %1 ORDER BY NumItemID").arg(iLocID));
    if (!rs)
        return -1;
    int total = 0;
    if (progress && !rs->EOF_()) {
        rs->MoveLast();
        total = rs->RecordCount();
        rs->MoveFirst();
    }
    QSaveFile file(szFile);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    int n = 0;
    QString block;
    block.reserve(kBlockChars + 1024);
    const auto flush = [&] {
        const QByteArray bytes = EncodeExchangeText(block);
        block.clear();
        return file.write(bytes) == bytes.size();
    };
    bool written = true;
    for (; !rs->EOF_() && !rs->BOF(); rs->MoveNext()) {
        const bool empty = rs->value(QStringLiteral("Status")).toInt() == kStatusOpen;
        const QString name = empty ? QString() : rs->value(QStringLiteral("ItemName")).toString();
        const QString keywords = empty ? QString() : rs->value(QStringLiteral("Keywords")).toString();
        block += FormatTextRecord(numberText(*rs), name, keywords);
        ++n;
        if (block.size() >= kBlockChars && !flush()) {
            written = false;
            break;
        }
        if (n % 10 == 0 && progress && !progress(n, total)) {
            file.cancelWriting();
            file.commit();
            return -1;
        }
    }
    if (written && !block.isEmpty())
        written = flush();
    if (!written) {
        const QString why = file.errorString();
        file.cancelWriting();
        file.commit();
        return fail(why);
    }
    if (!file.commit())
        return fail(file.errorString());
    ShowMessage(10042, {n});
    return n;
}

} // namespace ov
