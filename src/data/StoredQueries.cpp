#include "data/StoredQueries.h"

namespace ov::schema {
namespace {

const StoredQueryText kAll[] = {
    Q_CountLocIDStatuses, Q_LocationStatusCross, Q_CountOpenFolders, Q_GetLocationID, Q_CountViewableLocations,
};

const StoredQueryText kAtCreation[] = {
    Q_CountLocIDStatuses,
    Q_CountOpenFolders,
    Q_LocationStatusCross,
};

} // namespace

std::span<const StoredQueryText> storedQueries()
{
    return kAll;
}

std::span<const StoredQueryText> creationQueries()
{
    return kAtCreation;
}

const StoredQueryText* findStoredQuery(const QString& name)
{
    for (const StoredQueryText& q : kAll) {
        if (name == QLatin1String(q.name))
            return &q;
    }
    return nullptr;
}

QString normalizedQueryText(const QString& sql)
{
    QString text = sql;
    // Two characters replace two: A CR LF B becomes A, two blanks, B, while a lone CR or LF
    // between words stays.
    text.replace(QLatin1String("\r\n"), QLatin1String("  "));
    return text.trimmed();
}

} // namespace ov::schema
