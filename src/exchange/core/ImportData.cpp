#include "exchange/core/ImportData.h"

#include "base/DateText.h"
#include "base/Err.h"
#include "common/Hourglass.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/EngineMessages.h"
#include "data/access/RecordNumbers.h"
#include "data/access/Recordsets.h"
#include "data/lifecycle/ConnectText.h"
#include "engine/Dao.h"
#include "exchange/core/TextFormat.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"
#include "filing/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace ov {

namespace {

constexpr int kDefaultItemNameSize = 255;
// Files are read whole; no list of containers comes near this.
constexpr qint64 kMaxImportFileSize = qint64(1) << 30;

QString openText()
{
    return QString::fromLatin1(kOpenContainerText);
}

// The text cut to size characters, never through the middle of a character
// that takes two.
QString cutToSize(const QString& text, int size)
{
    if (size <= 0 || text.size() <= size)
        return text;
    int n = size;
    if (text[n - 1].isHighSurrogate())
        --n;
    return text.left(n);
}

// A number as the import takes it: numeric text of a value a container
// number can hold.
bool containerNumber(const QString& text, double* value)
{
    double v = 0;
    if (!IsNumericText(text, &v) || !std::isfinite(v) || std::fabs(v) > 2.0e9)
        return false;
    *value = v;
    return true;
}

QVariant firstValue(const QString& sql)
{
    std::unique_ptr<dao::Recordset> rs = OpenSnapshot(sql);
    if (!rs || rs->EOF_())
        return QVariant();
    return rs->Fields(0).Value();
}

bool locationExists(int locID)
{
    return firstValue(QStringLiteral("SELECT Count(*) As Cnt FROM Locations WHERE LocID = %1").arg(locID)).toInt() > 0;
}

void showGone(const ImportRequest& r, ImportOutcome& out)
{
    ShowMessage(QStringLiteral("The location '<%>' no longer exists."), {r.targetName});
    out.clearTarget = true;
    out.refillTargets = true;
    out.focus = ImportFocus::Target;
}

// After the rows: the capacity becomes the highest number imported. False when the
// location is gone (its rows would belong to nothing) or the save was given
// up.
bool updateCapacity(int locID, bool* gone)
{
    *gone = false;
    const QVariant max =
        firstValue(QStringLiteral("SELECT Max(NumItemID) As MaxCap From Items WHERE LocID = %1").arg(locID));
    const int capacity = max.isNull() ? 0 : int(std::lround(max.toDouble()));
    std::unique_ptr<dao::Recordset> rs =
        OpenDynaset(QStringLiteral("SELECT * FROM Locations WHERE LocID = %1").arg(locID));
    if (!rs)
        return false;
    if (rs->EOF_()) {
        *gone = true;
        return false;
    }
    rs->Edit();
    rs->setValue(QStringLiteral("MaxCapacity"), capacity);
    if (!UpdateWithRetry(*rs, QStringLiteral("Can't update location's capacity."))) {
        rs->CancelUpdate();
        dao::Err().Clear();
        return false;
    }
    return true;
}

// Steps 10 and 11.
void finish(const ImportRequest& r, ImportOutcome& out)
{
    // The location has its containers and its capacity now.
    emit filingNotifier().locationsChanged();
    emit filingNotifier().containersChanged(r.targetLocID);
    ShowStatusText(9001);
    ShowMessage(QStringLiteral("Finished importing <%> items into <%>"), {out.count, r.targetName});
    out.finished = true;
}

// The capacity update inside the import's transaction, its commit and the
// closing steps. The transaction is rolled back when any of it fails.
void closeImport(const ImportRequest& r, ImportOutcome& out, FilingTransaction& tx)
{
    bool gone = false;
    if (!updateCapacity(r.targetLocID, &gone)) {
        tx.rollback();
        ShowStatusText(9001);
        if (gone)
            showGone(r, out);
        else
            ShowMessage(QStringLiteral("Nothing was imported into <%>: its capacity could not be updated."),
                        {r.targetName});
        return;
    }
    if (!tx.commit()) {
        ShowStatusText(9001);
        ErrorMessage(QStringLiteral("The imported records could not be saved."));
        dao::Err().Clear();
        return;
    }
    finish(r, out);
}

void cancelImport(ImportOutcome& out, FilingTransaction& tx)
{
    tx.rollback();
    ShowStatusText(9001);
    out.cancelled = true;
}

int itemNameSize(dao::Recordset& rs)
{
    const dao::Field* f = rs.Fields().find(QStringLiteral("ItemName"));
    return f && f->Size() > 0 ? f->Size() : kDefaultItemNameSize;
}

// The file's text, or a null text after a message.
QString readImportText(const QString& path)
{
    QFile file(path);
    // Only a plain file: a device or a pipe may never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("The import file '<%>' could not be read."), {path});
        return QString();
    }
    if (file.size() > kMaxImportFileSize) {
        ShowMessage(QStringLiteral("The import file '<%>' cannot be imported: it is too large."), {path});
        return QString();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        ShowMessage(QStringLiteral("The import file '<%>' could not be read."), {path});
        return QString();
    }
    QString text = DecodeExchangeText(bytes);
    if (text.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("The import file '<%>' is empty."), {path});
        return QString();
    }
    const QString fault = ExchangeTextFault(text);
    if (!fault.isEmpty()) {
        ShowMessage(QStringLiteral("The import file '<%>' cannot be imported: <%>."), {path, fault});
        return QString();
    }
    return text;
}

void importText(const ImportRequest& r, const QString& path, const QDateTime& created, const ExchangeProgress& progress,
                ImportOutcome& out)
{
    const QString text = readImportText(path);
    if (text.isNull())
        return;
    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM Items"), dao::dbAppendOnly);
    if (!rs)
        return;
    const int nameSize = itemNameSize(*rs);

    FilingTransaction tx;
    int nextID = GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1);
    if (nextID < 0)
        return;
    TextRecordReader reader(text);
    TextRecord record;
    for (;;) {
        const TextRecordReader::Result result = reader.next(record);
        if (result == TextRecordReader::Result::End)
            break;
        ++out.count;
        if (out.count % 10 == 0) {
            ShowStatusText(QString::number(out.count) + QStringLiteral(" items imported"));
            if (progress && !progress(reader.position(), reader.size())) {
                rs->Close();
                cancelImport(out, tx);
                return;
            }
        }
        if (result == TextRecordReader::Result::ReadError) {
            ShowMessage(QStringLiteral("Error: ") + QString::number(TextRecordReader::kPastEndError) + QLatin1Char(' ')
                        + TextRecordReader::pastEndDescription() + QStringLiteral("\n\r")
                        + QStringLiteral("Input line  ") + QString::number(out.count)
                        + QStringLiteral(" will be skipped."));
            break; // the file has ended
        }
        double number = 0;
        if (!containerNumber(record.number, &number)) {
            ShowMessage(QStringLiteral("Unable to import line <%> because the ID is not numeric."), {out.count});
            continue;
        }
        const bool empty = record.name.isEmpty();
        rs->AddNew();
        rs->setValue(QStringLiteral("ID"), nextID);
        rs->setValue(QStringLiteral("NumItemID"), number);
        rs->setValue(QStringLiteral("TextItemID"), cutToSize(record.number, kDefaultItemNameSize));
        rs->setValue(QStringLiteral("LocID"), r.targetLocID);
        rs->setValue(QStringLiteral("Status"), empty ? kStatusOpen : kStatusInUse);
        rs->setValue(QStringLiteral("ItemName"), empty ? openText() : cutToSize(record.name, nameSize));
        if (!record.keywords.isEmpty())
            rs->setValue(QStringLiteral("Keywords"), record.keywords);
        rs->setValue(QStringLiteral("DateCreated"), created);
        // A record given up leaves its number unused, as any record not
        // stored does; the next one may be stored under the next.
        if (!UpdateWithRetry(*rs, QStringLiteral("Can't add imported record."))) {
            rs->CancelUpdate();
            dao::Err().Clear();
        }
        ++nextID;
    }
    rs->Close();
    SetNextID(QStringLiteral("Items"), QStringLiteral("ID"), nextID);
    closeImport(r, out, tx);
}

// Names of the columns that differ between the two database kinds.
struct SourceColumns {
    QString locationName;
    QString number;
    QString itemName;
    bool actionDate = false;
};

SourceColumns columnsOf(const QString& kind)
{
    if (kind == QLatin1String(kImportDatabase16))
        return {QStringLiteral("Description"), QStringLiteral("ItemID"), QStringLiteral("Description"), false};
    return {QStringLiteral("LocName"), QStringLiteral("NumItemID"), QStringLiteral("ItemName"), true};
}

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// The closing steps after a failed database copy: nothing was copied, the
// capacity follows the (empty) location and the final message gives 0.
void closeWithoutRows(const ImportRequest& r, ImportOutcome& out)
{
    FilingTransaction tx;
    closeImport(r, out, tx);
}

void importDatabase(const ImportRequest& r, const QString& path, const QDateTime& created,
                    const ExchangeProgress& progress, ImportOutcome& out)
{
    const SourceColumns cols = columnsOf(r.kind);
    std::shared_ptr<dao::Database> source = OpenWithDatabasePassword(path, true, false);
    if (!source) {
        dao::Err().Clear();
        ShowMessage(QStringLiteral("The file '<%>' could not be opened as a Orvane database."), {path});
        closeWithoutRows(r, out);
        return;
    }
    const auto release = [&source] {
        source->Close();
        source.reset();
    };
    const QString couldNotRead = QStringLiteral("The location '<%>' could not be read from the Orvane database '<%>'");
    std::unique_ptr<dao::Recordset> rows = source->OpenRecordset(
        QStringLiteral("SELECT * FROM Items WHERE LocID = %1").arg(r.sourceLocID), dao::dbOpenSnapshot);
    // A file of the other kind has other columns: it is not read as this one.
    if (!rows || !rows->Fields().find(cols.number) || !rows->Fields().find(cols.itemName)
        || !rows->Fields().find(QStringLiteral("Keywords"))) {
        dao::Err().Clear();
        rows.reset();
        release();
        ShowMessage(couldNotRead, {r.sourceName, path});
        closeWithoutRows(r, out);
        return;
    }
    std::unique_ptr<dao::Recordset> pending = source->OpenRecordset(
        QStringLiteral("SELECT Count(*) As Cnt FROM Items WHERE LocID=%1 AND Status<>0 AND Status<>1")
            .arg(r.sourceLocID),
        dao::dbOpenSnapshot);
    int pendingCount = 0;
    if (pending) {
        pendingCount = pending->EOF_() ? 0 : pending->Fields(0).Value().toInt();
        pending->Close();
    } else if (dao::Err().Number == dao::errTooFewParameters) {
        dao::Err().Clear(); // no Status column: the 16-bit format has no transfers
    } else {
        dao::Err().Clear();
        rows.reset();
        release();
        ShowMessage(couldNotRead, {r.sourceName, path});
        closeWithoutRows(r, out);
        return;
    }
    if (pendingCount != 0) {
        rows.reset();
        release();
        ShowMessage(QStringLiteral("No records were imported.  The location '<%>' in the database '<%>' includes some "
                                   "pending transfers.  These transfers need to be confirmed or cancelled before the "
                                   "location can be imported."),
                    {r.sourceName, path});
        closeWithoutRows(r, out);
        return;
    }
    if (rows->EOF_()) {
        rows.reset();
        release();
        ShowMessage(QStringLiteral("The source location does not contain any items to import."));
        closeWithoutRows(r, out);
        return;
    }
    const bool hasStatus = rows->Fields().find(QStringLiteral("Status")) != nullptr;
    rows->MoveLast();
    const int total = rows->RecordCount();
    rows->MoveFirst();

    std::unique_ptr<dao::Recordset> rs = OpenDynaset(QStringLiteral("SELECT * FROM Items"), dao::dbAppendOnly);
    if (!rs) {
        rows.reset();
        release();
        return;
    }
    const int nameSize = itemNameSize(*rs);
    HourglassStack().Push(kHourglassPointer);
    FilingTransaction tx;
    int nextID = GetNextID(QStringLiteral("Items"), QStringLiteral("ID"), 1);
    if (nextID < 0) {
        HourglassStack().Pop();
        rows.reset();
        release();
        return;
    }
    for (; !rows->EOF_(); rows->MoveNext()) {
        ++out.count;
        if (out.count % 10 == 0) {
            ShowStatusText(QString::number(out.count) + QStringLiteral(" records imported"));
            if (progress && !progress(out.count, total)) {
                rs->Close();
                rows.reset();
                release();
                HourglassStack().Pop();
                cancelImport(out, tx);
                return;
            }
        }
        const QVariant rawNumber = rows->value(cols.number);
        const QString numberText = rawNumber.isNull() ? QStringLiteral("0") : rawNumber.toString();
        const QString description = textOf(rows->value(cols.itemName));
        const QString keywords = textOf(rows->value(QStringLiteral("Keywords")));
        const QVariant actionDate = cols.actionDate ? rows->value(QStringLiteral("ActionDate")) : QVariant();
        double number = 0;
        if (!containerNumber(numberText, &number))
            number = 0;
        WriteLog(QStringLiteral("szDesc: '") + description + QLatin1Char('\''));
        // An empty description makes an empty container, as in the text
        // import, whatever kind the source is.
        const bool empty = description.isEmpty() || description == openText()
                           || (hasStatus && rows->value(QStringLiteral("Status")).toInt() != kStatusInUse);
        rs->AddNew();
        rs->setValue(QStringLiteral("ID"), nextID);
        rs->setValue(QStringLiteral("NumItemID"), number);
        rs->setValue(QStringLiteral("TextItemID"), cutToSize(numberText, kDefaultItemNameSize));
        rs->setValue(QStringLiteral("LocID"), r.targetLocID);
        if (empty) {
            rs->setValue(QStringLiteral("ItemName"), openText());
            rs->setValue(QStringLiteral("Status"), kStatusOpen);
        } else {
            rs->setValue(QStringLiteral("ItemName"), cutToSize(description, nameSize));
            if (!keywords.isEmpty())
                rs->setValue(QStringLiteral("Keywords"), keywords);
            if (!actionDate.isNull() && !actionDate.toString().isEmpty())
                rs->setValue(QStringLiteral("ActionDate"), actionDate);
            rs->setValue(QStringLiteral("Status"), kStatusInUse);
        }
        rs->setValue(QStringLiteral("DateCreated"), created);
        if (!UpdateWithRetry(*rs, QStringLiteral("Could not import record."))) {
            rs->CancelUpdate();
            dao::Err().Clear();
        }
        ++nextID;
    }
    rs->Close();
    rows.reset();
    release();
    HourglassStack().Pop();
    SetNextID(QStringLiteral("Items"), QStringLiteral("ID"), nextID);
    closeImport(r, out, tx);
}

} // namespace

ImportOutcome ImportData(const ImportRequest& r, const ExchangeProgress& progress)
{
    ImportOutcome out;
    const QDateTime created = now();
    const bool text = r.kind == QLatin1String(kImportText);
    const QString path = r.file.trimmed();
    if (!r.hasTarget) {
        ShowMessage(QStringLiteral("Please select a Location to import data into."));
        out.focus = ImportFocus::Target;
        return out;
    }
    if (path.isEmpty()) {
        ShowMessage(QStringLiteral("Please specify an import file."));
        out.focus = ImportFocus::File;
        return out;
    }
    if (!text && !r.hasSource) {
        ShowMessage(QStringLiteral("Please specify a source Location to import data from."));
        out.focus = ImportFocus::Source;
        return out;
    }
    if (!QFileInfo::exists(path)) {
        ShowMessage(QStringLiteral("The import file '<%>' does not exist."), {path});
        out.focus = ImportFocus::File;
        return out;
    }
    if (!locationExists(r.targetLocID)) {
        showGone(r, out);
        return out;
    }
    if (firstValue(QStringLiteral("SELECT Count(*) as NumItems FROM Items WHERE LocID = %1").arg(r.targetLocID)).toInt()
        >= 1) {
        ShowMessage(QStringLiteral("You can only import into a location which is currently empty."));
        out.clearTarget = true;
        out.focus = ImportFocus::Target;
        return out;
    }
    if (text)
        importText(r, path, created, progress, out);
    else
        importDatabase(r, path, created, progress, out);
    return out;
}

bool ReadSourceLocations(const QString& kind, const QString& path, QList<SourceLocation>* locations)
{
    const SourceColumns cols = columnsOf(kind);
    QList<SourceLocation> found;
    bool ok = false;
    if (std::shared_ptr<dao::Database> source = OpenWithDatabasePassword(path, true, false)) {
        std::unique_ptr<dao::Recordset> rs =
            source->OpenRecordset(QStringLiteral("SELECT * FROM Locations"), dao::dbOpenSnapshot);
        if (rs && rs->Fields().find(cols.locationName) && rs->Fields().find(QStringLiteral("LocID"))) {
            ok = true;
            for (; !rs->EOF_(); rs->MoveNext())
                found.append({textOf(rs->value(cols.locationName)), rs->value(QStringLiteral("LocID")).toInt()});
        }
        rs.reset();
        source->Close();
    }
    dao::Err().Clear();
    if (!ok) {
        ShowMessage(QStringLiteral("The database file '<%>' could not be opened as a Orvane database."), {path});
        return false;
    }
    if (locations)
        *locations = found;
    return true;
}

} // namespace ov
