/*
 * Turns engine failures into numbered errors with Jet-style message text. Code that already knows
 * its error number enters at raiseJet, which pairs the number with the text from jetText and hands
 * both to Errors(). Code holding a SQLite result code enters at raiseSqlite, which looks first at
 * the message for a number the engine planted there, then at the code, then at the message's
 * wording, and falls back to a reserved error. It reads the connection's last message, so it has
 * to run before another SQLite call on that connection replaces it.
 */
#include "engine/detail/ErrorMap.h"

#include "engine/Constants.h"
#include "engine/ErrorList.h"
#include "engine/detail/Sqlite.h"

#include <QRegularExpression>
#include <QSysInfo>

namespace dao::detail {

// arg fills the %1 of the texts that have one: a path, a table or field name, or for
// errTooFewParameters the count as text. The other listed texts ignore it.
QString jetText(int number, const QString& arg)
{
    const QString machine = QSysInfo::machineHostName();
    switch (number) {
    case errObjectNotSet: return QStringLiteral("Object variable or With block variable not set");
    case 3020: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case errNoCurrentRecord: return QStringLiteral("No current record.");
    case errFileNotFound: return QStringLiteral("Could not find file '%1'.").arg(arg);
    case 3027: return QStringLiteral("Cannot update.  Database or object is read-only.");
    case errNotValidPassword: return QStringLiteral("Not a valid password.");
    case 3034:
        return QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction.");
    case errFileInUse: return QStringLiteral("Could not use '%1'; file already in use.").arg(arg);
    case errCannotOpenDatabase:
        return QStringLiteral("Can't open database '%1'.  It may not be a database that your application "
                              "recognizes, or the file may be corrupt.")
            .arg(arg);
    case errTableExists: return QStringLiteral("Table '%1' already exists.").arg(arg);
    case errNameExists: return QStringLiteral("Object '%1' already exists.").arg(arg);
    case 3022:
        return QStringLiteral("The changes you requested to the table were not successful because they would "
                              "create duplicate values in the index, primary key, or relationship.  Change the "
                              "data in the field or fields that contain duplicate data, remove the index, or "
                              "redefine the index to permit duplicate entries and try again.");
    case 3043: return QStringLiteral("Disk or network error.");
    case errTooFewParameters: return QStringLiteral("Too few parameters. Expected %1.").arg(arg);
    case 3065: return QStringLiteral("Cannot execute a select query.");
    case errTableNotFound:
        return QStringLiteral("The database engine cannot find the input table or query '%1'.  Make sure it "
                              "exists and that its name is spelled correctly.")
            .arg(arg);
    case errFieldTooSmall:
        return QStringLiteral("The field is too small to accept the amount of data you attempted to add.  Try "
                              "inserting or pasting less data.");
    case errRecordDeleted: return QStringLiteral("Record is deleted.");
    case errFieldExists: return QStringLiteral("Can't define field more than once.");
    case errWriteConflict:
        return QStringLiteral("The database engine stopped the process because you and another user are "
                              "attempting to change the same data at the same time.");
    case errDatabaseExists: return QStringLiteral("Database already exists.");
    case 3219: return QStringLiteral("Invalid operation.");
    case errLocked:
        return QStringLiteral("Couldn't update; currently locked by user 'Admin' on machine '%1'.").arg(machine);
    case 3264: return QStringLiteral("No field defined--cannot append TableDef or Index.");
    case errItemNotFound: return QStringLiteral("Item not found in this collection.");
    case 3280: return QStringLiteral("Can't delete a field that is part of an index or is needed by the system.");
    case 3283: return QStringLiteral("Primary key already exists.");
    case errRequired:
        return QStringLiteral("The field '%1' cannot contain a Null value because the Required property for this "
                              "field is set to True.  Enter a value in this field.")
            .arg(arg);
    case errZeroLength: return QStringLiteral("Field '%1' cannot be a zero-length string.").arg(arg);
    case errUnrecognizedFormat: return QStringLiteral("Unrecognized database format '%1'.").arg(arg);
    case errOpenedExclusively:
        return QStringLiteral("You attempted to open a database that is already opened exclusively by user "
                              "'Admin' on machine '%1'.  Try again when the database is available.")
            .arg(machine);
    case errInvalidObject: return QStringLiteral("Object invalid or no longer set.");
    case 3421: return QStringLiteral("Data type conversion error.");
    case errSharedPassword: return QStringLiteral("Can't change password on a shared open database.");
    case 3251: return QStringLiteral("Operation is not supported for this type of object.");
    case 3035: return QStringLiteral("System resource exceeded.");
    // For a number without a text here, a non-empty arg becomes the whole message; 9999 with an
    // empty arg gives "Reserved error (9999); there is no message for this error."
    default:
        return arg.isEmpty() ? QStringLiteral("Reserved error (%1); there is no message for this error.").arg(number)
                             : arg;
    }
}

void raiseJet(int number, const QString& arg)
{
    Errors().raise(number, jetText(number, arg));
}

// db may be null: the message is then empty, no wording test matches, and rc alone picks the
// error.
void raiseSqlite(sqlite3* db, int rc)
{
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    // The low byte is the primary code, so extended codes land in the same cases:
    // SQLITE_CONSTRAINT_UNIQUE, 2067, gives 19, SQLITE_CONSTRAINT.
    const int primary = rc & 0xff;
    // The engine's checks are named "ov:<number>:<table.field>".
    static const QRegularExpression own(QStringLiteral("ov:(\\d+):(.*)$"));
    // Tested before the result code, since a failed check would otherwise end as a plain
    // constraint error. The pattern isn't anchored at the start, so text that SQLite puts in front
    // does no harm: "CHECK constraint failed: ov:3314:People.Name" raises 3314 with "People.Name".
    const auto m = own.match(msg);
    if (m.hasMatch()) {
        raiseJet(m.captured(1).toInt(), m.captured(2));
        return;
    }
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: raiseJet(errLocked); return;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        raiseJet(errUnrecognizedFormat, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
        return;
    case SQLITE_READONLY: raiseJet(3027); return;
    case SQLITE_IOERR:
    case SQLITE_FULL: raiseJet(3043); return;
    case SQLITE_NOMEM: raiseJet(3035); return;
    case SQLITE_CONSTRAINT:
        if (msg.contains(QLatin1String("UNIQUE")) || msg.contains(QLatin1String("PRIMARY KEY"))) {
            raiseJet(3022);
            return;
        }
        // SQLite names the column as table.column after this 28-character prefix, and mid(28)
        // keeps just that part for the message.
        if (msg.startsWith(QLatin1String("NOT NULL constraint failed: "))) {
            raiseJet(errRequired, msg.mid(28));
            return;
        }
        // Other constraint failures, such as a foreign key, match none of the wording tests below
        // and reach the reserved error at the end.
        break;
    default: break;
    }
    // A missing table or column comes back as the general SQLITE_ERROR, so only the wording tells
    // them apart. The 15 skipped characters are the prefix, leaving the table name.
    if (msg.startsWith(QLatin1String("no such table: "))) {
        raiseJet(errTableNotFound, msg.mid(15));
        return;
    }
    if (msg.startsWith(QLatin1String("no such column: "))) {
        // The count is a fixed 1, not a tally: SQLite's message names a single column.
        raiseJet(errTooFewParameters, QStringLiteral("1"));
        return;
    }
    // Shows the full rc, extended bits included. The message goes in last, so a percent sign and
    // digit inside it aren't taken for a placeholder.
    Errors().raise(3000 + 0, QStringLiteral("Reserved error (%1); %2").arg(rc).arg(msg));
}

} // namespace dao::detail
