/*
 * Returns a pointer to a named block of raw data and its size, from the Windows resource calls or
 * a linear search of the built-in table. The bytes stay the module's, so callers must not free
 * them.
 */
#include "quorin_apu/resources.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstring>
#endif

namespace quorin_apu {

#if defined(_WIN32)

// The resource type of raw data (RT_RCDATA), in the ANSI form FindResourceA takes.
const LPCSTR rcdata = MAKEINTRESOURCEA(10);

Resource find_data_resource(void* module, const char* name) {
    const HMODULE m = static_cast<HMODULE>(module);
    HRSRC found = FindResourceA(m, name, rcdata);
    if (!found) return {nullptr, 0};
    HGLOBAL loaded = LoadResource(m, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return {nullptr, 0};
    return {static_cast<const uint8_t*>(data), SizeofResource(m, found)};
}

#else

Resource find_data_resource(void*, const char* name) {
    // The check precedes strcmp, which requires a valid string; names match case-sensitively.
    if (!name) return {nullptr, 0};
    for (uint32_t i = 0; i < embedded_resource_count; ++i)
        if (std::strcmp(embedded_resources[i].name, name) == 0) return {embedded_resources[i].data, embedded_resources[i].size};
    return {nullptr, 0};
}

#endif

}  // namespace quorin_apu
