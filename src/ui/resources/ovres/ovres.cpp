// The resource library: the wizard step pictures behind a small C interface.

#include "ui/resources/OvresAbi.h"

namespace {

// One row of the table ovres_entries, which the lookups below search. It must be declared before
// the data is included.
struct OvresEntry {
    int id;
    const char* name;
    const unsigned char* data;
    unsigned long size;
};

#include "ovres_data.inc"

// Taken from the table itself, so a new entry is counted without a change here.
constexpr int kCount = int(sizeof ovres_entries / sizeof ovres_entries[0]);

// Changes ASCII letters only and does not depend on the locale.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool sameName(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    // The loop stops at the end of the shorter name, so the names match only if both end here:
    // "ab" against "abc" compares the terminator with 'c' and fails.
    return *a == *b;
}

// Returns 1 so that both lookups can pass its result on. They have already checked the pointers.
int give(const OvresEntry& e, const unsigned char** data, int* size)
{
    *data = e.data;
    *size = int(e.size);
    return 1;
}

} // namespace

extern "C" {

OVRES_API int ovres_abi_version(void)
{
    return OVRES_ABI_VERSION;
}

OVRES_API int ovres_count(void)
{
    return kCount;
}

OVRES_API const char* ovres_name(int index)
{
    return (index >= 0 && index < kCount) ? ovres_entries[index].name : nullptr;
}

OVRES_API int ovres_find(const char* name, const unsigned char** data, int* size)
{
    if (!name || !data || !size)
        return 0;
    for (const OvresEntry& e : ovres_entries)
        if (sameName(e.name, name))
            return give(e, data, size);
    return 0;
}

OVRES_API int ovres_find_id(int id, const unsigned char** data, int* size)
{
    if (!data || !size)
        return 0;
    // The first entry with the number wins if it occurs twice.
    for (const OvresEntry& e : ovres_entries)
        if (e.id == id)
            return give(e, data, size);
    return 0;
}

} // extern "C"
