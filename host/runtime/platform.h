// What differs between the systems the host runs on, and nothing else: loading
// a module and finding its exports, where a module's bitmaps are (its own
// resources on Windows, the generated art files elsewhere), and whether a
// stream goes to a terminal.
#pragma once

#include <cstdio>
#include <string>

#include "host/runtime/elements.h"
#include "sim/internal_state.h"

namespace host::platform {

// The module at `path`, loaded; null with `error` saying why.
void* open_library(const std::string& path, std::string& error);
void* library_symbol(void* handle, const char* name);
void close_library(void* handle);

// True where a module carries its bitmaps itself; then `sizes` receives the
// size of every bitmap resource of the module (one whose header is missing,
// broken or too large is left out, so it draws nothing). False where the
// bitmaps are files beside the host (assets/art), `sizes` untouched.
bool read_module_bitmaps(void* handle, BitmapSizes& sizes);

bool is_terminal(std::FILE* stream);

// Where the plug-ins read the simulator's internal state when it lives in a
// module of its own (Windows: GLOBAL.DLL beside the host, loaded while
// `present`, released when not, so that the plug-ins find it or do not);
// null when absent, and always elsewhere, where the host exports the state.
SimInternalState* internal_module_state(bool present);

}  // namespace host::platform
