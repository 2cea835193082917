#pragma once
// The engine's error collection: the errors of the last failed operation,
// replaced by the next failure. Every failure also sets the pending error
// dao::Err(). No exception leaves the engine.

#include "base/Err.h"

#include <QList>
#include <QString>

namespace dao {

struct Error {
    int Number = 0;
    QString Description;
    QString Source;
};

class ErrorList {
public:
    int Count() const { return int(m_items.size()); }
    // Index 0 is the first error of the failed operation; out of range gives
    // an empty entry (Number 0).
    Error operator()(int index) const;
    void Clear() { m_items.clear(); }

    // Engine side: replaces the list with one error and sets dao::Err().
    void raise(int number, const QString& description, const QString& source = QStringLiteral("DAO.Engine"));

private:
    QList<Error> m_items;
};

// The one list of the program.
ErrorList& Errors();

} // namespace dao
