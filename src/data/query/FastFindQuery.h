#pragma once
// The fast-find search, shared by ovfind's window and ovtool's find command:
// containers outside the trash whose location, keywords, item name or
// category hold a text.

#include "data/query/clsQuery.h"

#include <QString>

namespace ov {

// The apostrophe-doubled substring match over location, keywords, item name
// and category.
QString FastFindMatch(const QString& text);

// The whole search for a text, by location name and container number; with
// a location name, only that location's containers. The statement is built.
clsQuery BuildFastFindQuery(const QString& text, const QString& locationName = QString());

} // namespace ov
