// The module's own data resources, found by name. On Windows they are the
// DLL's RCDATA resources; elsewhere they are built into the module and found
// the same way.
#pragma once

#include <cstdint>

namespace quorin_apu {

struct Resource {
    const uint8_t* data;   // null: no such resource
    uint64_t size;
};

// The RCDATA resource `name` of the module whose resource handle the panel
// system passed to install.
Resource find_data_resource(void* module, const char* name);

#if !defined(_WIN32)
// The resources built into the module, by name.
struct EmbeddedResource {
    const char* name;
    const uint8_t* data;
    uint64_t size;
};
extern EmbeddedResource embedded_resources[];
extern const uint32_t embedded_resource_count;
#endif

}  // namespace quorin_apu
