/*
 * Keeps the program's error list at one entry at most: raise replaces the old entry and passes the
 * same number and texts to the pending error.
 */
#include "engine/ErrorList.h"

namespace dao {

Error ErrorList::operator()(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    return m_items.at(index);
}

void ErrorList::raise(int number, const QString& description, const QString& source)
{
    m_items.clear();
    m_items.append(Error{number, description, source});
    Err().Raise(number, description, source);
}

ErrorList& Errors()
{
    static ErrorList list;
    return list;
}

} // namespace dao
