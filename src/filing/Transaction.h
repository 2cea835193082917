#pragma once
// One transaction of the default workspace for the length of a scope: begun
// at construction, rolled back at destruction unless committed. Inside
// another transaction it is a nested one, whose rollback undoes only its own
// work.

namespace ov {

class FilingTransaction {
public:
    FilingTransaction();
    ~FilingTransaction();
    FilingTransaction(const FilingTransaction&) = delete;
    FilingTransaction& operator=(const FilingTransaction&) = delete;

    bool isActive() const { return m_active; }
    // True when the work landed (in the parent, for a nested transaction).
    bool commit();
    void rollback();

private:
    bool m_active = false;
};

} // namespace ov
