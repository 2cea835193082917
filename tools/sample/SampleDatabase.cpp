/*
 * Creates a database file and fills it by calling the ov filing functions instead of writing rows
 * itself. BuildSampleDatabase makes and opens the file, swaps it in as the current database, runs
 * the Builder steps, counts the result, closes the file and puts the previous database back. The
 * steps run in the order places, categories, papers, toss and transfer, because the later ones use
 * ids and names from the earlier ones. The current database is shared state, so other code must
 * not rely on it during the build.
 */
#include "SampleDatabase.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "engine/Dao.h"
#include "filing/Containers.h"
#include "filing/Items.h"
#include "filing/Locations.h"
#include "filing/Transfers.h"
#include "base/DateText.h"
#include "common/Settings.h"

#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

namespace ovsample {

namespace {

// The name is also the key by which the rest of the code finds a place: Kind::place, the fallback
// list in file and the Archive box and Desk box literals must spell it the same way, since m_locs
// gives 0 for an unknown name.
struct Place {
    const char* name;
    const char* note;
    int capacity;
    const char* freq;
};

// Where the papers live.
constexpr Place kPlaces[] = {
    {"Cabinet drawer 1", "Top drawer of the grey filing cabinet in the study: taxes and money.", 80, "1 year"},
    {"Cabinet drawer 2", "Middle drawer: insurance, medical and the house.", 80, "1 year"},
    {"Cabinet drawer 3", "Bottom drawer: car, manuals and warranties, school and work.", 80, "6 months"},
    {"Desk box", "The open box on the desk for bills and papers still being dealt with.", 40, "1 month"},
    {"Archive box", "Banker's box in the attic: closed years kept for the record.", 120, "7 years"},
    {"Safe deposit box", "At the bank: originals that cannot be replaced.", 20, "None"},
};

struct Kind {
    const char* category;
    const char* place; // where current papers of this kind go
    const char* keywords;
    QStringList names; // "%1" takes a year where it appears
};

// The order matters: fileEverything files in this order and tossAndTransfer picks papers by
// position. There are 60 names, 41 of them with a year.
const QList<Kind>& kinds()
{
    static const QList<Kind> list = {
        {"Taxes",
         "Cabinet drawer 1",
         "taxes, income tax",
         {"Federal tax return %1", "State tax return %1", "W-2 forms %1", "1099 forms %1", "Property tax bill %1",
          "Charitable donation receipts %1", "Estimated tax payments %1"}},
        {"Banking",
         "Cabinet drawer 1",
         "bank, statements",
         {"Checking account statements %1", "Savings account statements %1", "Credit card statements %1",
          "Mortgage statements %1"}},
        {"Investments",
         "Cabinet drawer 1",
         "investments, retirement",
         {"401(k) annual statement %1", "IRA contribution records %1", "Brokerage year-end summary %1"}},
        {"Insurance",
         "Cabinet drawer 2",
         "insurance, policy",
         {"Home insurance policy %1", "Car insurance policy %1", "Life insurance statement %1",
          "Umbrella policy renewal %1"}},
        {"Medical",
         "Cabinet drawer 2",
         "medical, health",
         {"Doctor visit receipts %1", "Dental records %1", "Prescription receipts %1", "Health insurance EOBs %1",
          "Vaccination records %1"}},
        {"Home",
         "Cabinet drawer 2",
         "house, home",
         {"Home repair invoices %1", "Roof inspection report %1", "HOA statements %1", "Landscaping contract %1"}},
        {"Utilities",
         "Desk box",
         "utilities, bills",
         {"Electric bills %1", "Water and sewer bills %1", "Internet bills %1", "Gas bills %1", "Phone bills %1"}},
        {"Car",
         "Cabinet drawer 3",
         "car, vehicle",
         {"Car service records %1", "Vehicle registration %1", "Car loan statements %1"}},
        {"Warranties",
         "Cabinet drawer 3",
         "warranty, manual",
         {"Refrigerator warranty and manual", "Washing machine warranty", "Laptop receipt and warranty",
          "Lawn mower manual", "Dishwasher warranty", "Television receipt", "Furnace service manual",
          "Water heater warranty", "Camera receipt and warranty"}},
        {"Education",
         "Cabinet drawer 3",
         "school, education",
         {"School report cards %1", "College savings plan statements %1", "Tuition receipts %1"}},
        {"Employment",
         "Cabinet drawer 3",
         "work, employment",
         {"Pay stubs %1", "Employee benefits enrollment %1", "Performance review %1"}},
        {"Legal",
         "Safe deposit box",
         "legal, originals",
         {"Birth certificates", "Marriage certificate", "House deed", "Wills and power of attorney",
          "Passports (expired)", "Social security cards", "Car titles", "Adoption papers", "Military discharge papers",
          "Divorce decree"}},
    };
    return list;
}

class Builder {
public:
    explicit Builder(QString* error) : m_error(error) { }

    // Returns false so that a step can store its reason and leave in one statement; a null m_error
    // just drops the text.
    bool fail(const QString& why)
    {
        if (m_error)
            *m_error = why;
        return false;
    }

    bool makePlaces()
    {
        for (const Place& p : kPlaces) {
            ov::LocationFields f;
            f.name = QString::fromUtf8(p.name);
            f.notes = QString::fromUtf8(p.note);
            f.capacity = QString::number(p.capacity);
            f.viewable = true;
            f.reviewFreq = QString::fromUtf8(p.freq);
            if (!ov::LocationWizardAddNewRecord(f))
                return fail(QStringLiteral("could not make the location ") + f.name);
            // locID is not set above, so it comes from the wizard call; file and tossAndTransfer
            // look it up later by name.
            m_locs.insert(f.name, f.locID);
        }
        return true;
    }

    bool makeCategories()
    {
        for (const Kind& k : kinds()) {
            if (ov::AddCategory(QString::fromUtf8(k.category), QString(), true) < 0)
                return fail(QStringLiteral("could not add the category ") + QString::fromUtf8(k.category));
        }
        return true;
    }

    // Files one paper through the item wizard's write; its Items.ID or -1.
    int file(const QString& place, const QString& name, const QString& keywords, const QString& category,
             const QString& date)
    {
        int loc = m_locs.value(place);
        int n = ov::FindFirstOpenContainer(loc);
        // A full place overflows into the next drawer with room.
        for (const char* other : {"Cabinet drawer 3", "Cabinet drawer 2", "Cabinet drawer 1"}) {
            // The test stands at the top so that loc and n belong to the same place: once a
            // container is found, loc is no longer changed. Drawers are tried from 3 to 1; the
            // boxes are not used for overflow.
            if (n >= 0)
                break;
            loc = m_locs.value(QString::fromUtf8(other));
            n = ov::FindFirstOpenContainer(loc);
        }
        if (n < 0)
            return -1;
        std::unique_ptr<dao::Recordset> rs = ov::GetContainer(loc, n);
        if (!rs)
            return -1;
        ov::ItemFields f;
        f.name = name;
        f.keywords = keywords;
        f.keywordsChanged = true;
        f.category = category;
        f.actionDate = date;
        if (!ov::SaveItemIntoContainer(*rs, f))
            return -1;
        return rs->value(QStringLiteral("ID")).toInt();
    }

    // Round 0 offers all 60 names, and each later round the 41 yearly ones for one year further
    // back. If each paper is filed, six rounds give 60 + 5 * 41 = 265 and the seventh adds the
    // last 35 of 300. Papers that cannot be filed are skipped, and the step fails if the target is
    // still not met after eight rounds.
    bool fileEverything(int target)
    {
        const QDate today = ov::today();
        const int thisYear = today.year();
        int round = 0;
        while (m_filed.size() < target && round < 8) {
            for (const Kind& k : kinds()) {
                for (const QString& pattern : k.names) {
                    if (m_filed.size() >= target)
                        break;
                    const bool yearly = pattern.contains(QStringLiteral("%1"));
                    if (!yearly && round > 0)
                        continue;
                    const int year = thisYear - round;
                    const QString name = yearly ? pattern.arg(year) : pattern;
                    // Closed years go to the archive; the current ones stay at hand.
                    QString place = QString::fromUtf8(k.place);
                    // Applies from round 3 on, so on the way to 300 papers the archive box is
                    // asked to take 3 * 41 + 35 = 158, above its capacity of 120.
                    if (yearly && year <= thisYear - 3)
                        place = QStringLiteral("Archive box");
                    const QString keywords =
                        QString::fromUtf8(k.keywords) + (yearly ? QStringLiteral(", %1").arg(year) : QString());
                    const int id = file(place, name, keywords, QString::fromUtf8(k.category), actionDate(year));
                    if (id < 0)
                        continue; // that place is full: the paper stays out
                    m_filed.append(id);
                }
            }
            ++round;
        }
        return m_filed.size() >= target ? true
                                        : fail(QStringLiteral("only %1 papers could be filed").arg(m_filed.size()));
    }

    // About one paper in five has a date; a third of those are due already.
    QString actionDate(int year)
    {
        // One roll from 0 to 99 decides: 0 to 6 gives a date 1 to 39 days back, 7 to 19 one 3 to
        // 299 days ahead, and 20 to 23 April 15 seven years after the paper's year, but only for
        // past years. All other cases stay without a date. The upper bounds passed to bounded are
        // exclusive.
        const int roll = int(m_random.bounded(100));
        const QDate today = ov::today();
        if (roll < 7)
            return today.addDays(-int(m_random.bounded(1, 40))).toString(QStringLiteral("M/d/yyyy"));
        if (roll < 20)
            return today.addDays(int(m_random.bounded(3, 300))).toString(QStringLiteral("M/d/yyyy"));
        if (roll < 24 && year < today.year())
            return QDate(year + 7, 4, 15).toString(QStringLiteral("M/d/yyyy")); // end of keeping
        return QString();
    }

    // Needs at least 42 filed papers, as at() requires a valid index. When round 0 files
    // everything, the positions are the donation receipts, the umbrella policy, the internet bills
    // and, for the transfer, the furnace manual from Cabinet drawer 3.
    bool tossAndTransfer()
    {
        // Three papers nobody needs any more.
        const QList<int> toss = {m_filed.at(5), m_filed.at(17), m_filed.at(29)};
        ov::options().ConfirmToss = 0;
        if (ov::TossSelectedRecords(toss) != toss.size())
            return fail(QStringLiteral("could not toss the sample papers"));
        // One paper on its way to the desk box, waiting for confirmation.
        const int t = ov::TransferItem(m_filed.at(41), m_locs.value(QStringLiteral("Desk box")), false, true,
                                       QStringLiteral("1 week"));
        if (t < 0)
            return fail(QStringLiteral("could not make the pending transfer"));
        m_tossed = toss.size();
        return true;
    }

    QHash<QString, int> m_locs;
    QList<int> m_filed;
    int m_tossed = 0;

private:
    QString* m_error;
    // A fixed seed repeats the same rolls on every run; the dates still shift, because most are
    // counted from today.
    QRandomGenerator m_random{20261221};
};

// Reads the first field of the first row. 0 also comes back when the query does not open or has no
// rows.
int count(dao::Database& db, const QString& sql)
{
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs && !rs->EOF_() ? rs->Fields(0).Value().toInt() : 0;
}

} // namespace

// Both pointers may be null. summary is filled only when all steps succeed, and a step that fails
// leaves the part-filled file in place.
bool BuildSampleDatabase(const QString& path, SampleSummary* summary, QString* error)
{
    if (!ov::CreateDatabaseSchema(path) || !ov::InitializeNewDatabase(path)) {
        if (error)
            *error = QStringLiteral("could not make the file: ") + dao::Err().Description;
        return false;
    }
    std::shared_ptr<dao::Database> db =
        dao::Workspaces(0)->OpenDatabase(path, false, false, QStringLiteral(";pwd=") + ov::DatabasePassword());
    if (!db) {
        if (error)
            *error = QStringLiteral("could not open the file: ") + dao::Err().Description;
        return false;
    }
    // The stored queries every open makes sure of: a copy that can only be
    // read (the shared sample of a system install) still opens.
    ov::CreateStoredQueries(*db);
    // Kept for the end. The Builder's filing calls are given no database, so the new one has to be
    // current before they run. The early returns above come before the swap and have nothing to
    // put back.
    const std::shared_ptr<dao::Database> previous = ov::currentDatabase();
    const QString previousPath = ov::CurrentDatabasePath();
    ov::currentDatabase() = db;
    ov::CurrentDatabasePath() = path;

    Builder b(error);
    // The chain stops at the first step that fails, whose reason is then in *error.
    const bool made = b.makePlaces() && b.makeCategories() && b.fileEverything(300) && b.tossAndTransfer();
    if (made && summary) {
        // LocID -50 is the Trash, which the counts of places, items and due papers leave out and
        // the tossed count picks out. The queries run on db, so they have to come before Close.
        summary->locations = count(*db, QStringLiteral("SELECT Count(*) FROM Locations WHERE LocID<>-50"));
        summary->categories = count(*db, QStringLiteral("SELECT Count(*) FROM Categories"));
        summary->items = count(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE LocID<>-50 AND Status<>0"));
        summary->tossed = count(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE LocID=-50 AND Status=1"));
        summary->due = count(*db, QStringLiteral("SELECT Count(*) FROM Items WHERE LocID<>-50 AND Status=1 AND "
                                                 "ActionDate<=#%1#")
                                      .arg(ov::today().toString(QStringLiteral("M/d/yyyy"))));
    }
    db->Close();
    ov::currentDatabase() = previous;
    ov::CurrentDatabasePath() = previousPath;
    return made;
}

} // namespace ovsample
