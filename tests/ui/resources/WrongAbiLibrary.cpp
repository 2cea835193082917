// A stand-in resource library with another interface version: the loader
// must refuse it rather than call into it.

#include "ui/resources/OvresAbi.h"

extern "C" {
OVRES_API int ovres_abi_version(void)
{
    return OVRES_ABI_VERSION + 1;
}
OVRES_API int ovres_count(void)
{
    return 0;
}
OVRES_API const char* ovres_name(int)
{
    return nullptr;
}
OVRES_API int ovres_find(const char*, const unsigned char**, int*)
{
    return 0;
}
OVRES_API int ovres_find_id(int, const unsigned char**, int*)
{
    return 0;
}
}
