// Checks a module file before the system loader maps it: a truncated or
// mangled library can crash the loader itself (a bus error on a mapped page
// past the end of the file), so it is refused first, with its name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace host {

// True when `bytes` is a whole ELF or PE image: its headers, program segments
// or sections all lie inside it. Otherwise false with `error` saying what is wrong.
bool complete_module_image(const uint8_t* bytes, size_t size, std::string& error);

// The same for a file; false with `error` when it cannot be read too.
bool complete_module_file(const std::string& path, std::string& error);

}  // namespace host
