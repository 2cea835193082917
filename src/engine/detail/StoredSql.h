#pragma once
// The form in which stored query texts are kept: a line break (CR LF) in
// place of the blanks before each main clause and after the closing
// semicolon, the rest of the text as written.

#include <QString>

namespace dao::detail {

QString formatStoredSql(const QString& jetText);

} // namespace dao::detail
