#pragma once
/* The C interface of the resource library ovres, the separate library in the
 * program folder that holds the wizard step pictures. A plain C interface
 * keeps the library free of any C++ or Qt ABI, so it can be replaced on its
 * own.
 *
 * Each entry is a picture file (PNG data) under a name such as
 * "ni_name.bmp" and a fixed number. The data lives inside the library: the
 * pointers are valid until the library is unloaded, and must not be freed.
 */

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define OVRES_API __declspec(dllexport)
#else
#define OVRES_API __attribute__((visibility("default")))
#endif

/* Version of this interface; a loader refuses a library with another one. */
#define OVRES_ABI_VERSION 1
OVRES_API int ovres_abi_version(void);

/* Number of entries, and the name of entry index (0 .. count-1; NULL
 * outside). */
OVRES_API int ovres_count(void);
OVRES_API const char* ovres_name(int index);

/* Looks a picture up by name, without regard to ASCII case. Returns 1 and
 * sets *data and *size when found; returns 0 (and leaves them alone) when
 * not, or when an argument is NULL. */
OVRES_API int ovres_find(const char* name, const unsigned char** data, int* size);

/* The same by number. */
OVRES_API int ovres_find_id(int id, const unsigned char** data, int* size);

/* Symbol names, for loaders that resolve them by hand. */
#define OVRES_SYM_ABI_VERSION "ovres_abi_version"
#define OVRES_SYM_COUNT "ovres_count"
#define OVRES_SYM_NAME "ovres_name"
#define OVRES_SYM_FIND "ovres_find"
#define OVRES_SYM_FIND_ID "ovres_find_id"

#ifdef __cplusplus
}
#endif
