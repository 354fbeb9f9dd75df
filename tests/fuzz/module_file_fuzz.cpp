// Feeds arbitrary bytes to the check made before a module is handed to the
// system loader; it must never read outside them, and what it accepts must
// at least begin like an ELF or PE file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/runtime/module_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly `size` bytes, so that any read past them is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    std::string error;
    if (host::complete_module_image(bytes.data(), bytes.size(), error)) {
        const bool elf = size >= 4 && std::memcmp(bytes.data(), "\x7F" "ELF", 4) == 0;
        const bool pe = size >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
        if (!elf && !pe) std::abort();
    } else if (error.empty()) {
        std::abort();   // a refusal always says why
    }
    return 0;
}
