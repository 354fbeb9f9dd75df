#include "host/runtime/platform.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "host/runtime/files.h"

#if defined(_WIN32)
#include <windows.h>
#include <io.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace host::platform {

#if defined(_WIN32)

namespace {

// One bitmap resource's size from its BITMAPINFOHEADER (a negative height is a top-down bitmap).
BOOL CALLBACK add_bitmap(HMODULE module, LPCSTR, LPSTR name, LONG_PTR sizes) {
    if (!IS_INTRESOURCE(name)) return TRUE;   // bitmaps are found by number only
    HRSRC found = FindResourceA(module, name, MAKEINTRESOURCEA(2));   // RT_BITMAP
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || SizeofResource(module, found) < sizeof(BITMAPINFOHEADER)) return TRUE;
    BITMAPINFOHEADER info;
    std::memcpy(&info, data, sizeof info);
    const int32_t width = info.biWidth;
    // Negated in 64 bits: the most negative height would overflow in 32.
    const int64_t rows = info.biHeight < 0 ? -int64_t{info.biHeight} : int64_t{info.biHeight};
    if (rows > INT32_MAX) return TRUE;
    const auto height = static_cast<int32_t>(rows);
    if (info.biSize < sizeof info || bitmap_too_large(width, height)) return TRUE;   // the same limits as the art files
    (*reinterpret_cast<BitmapSizes*>(sizes))[static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name))] = {width, height};
    return TRUE;
}

}  // namespace

void* open_library(const std::string& path, std::string& error) {
    // The module's own folder is searched for the libraries it imports, as the
    // simulator's gauge folder is; the host's folder (FSSound.dll) comes after it.
    // That search needs the whole path, in the system's own separators.
    std::error_code ec;
    const std::string whole = std::filesystem::absolute(path, ec).make_preferred().string();
    HMODULE h = LoadLibraryExA(ec ? path.c_str() : whole.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!h) error = "cannot load the module (error " + std::to_string(GetLastError()) + ")";
    return reinterpret_cast<void*>(h);
}

void* library_symbol(void* handle, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
}

void close_library(void* handle) { FreeLibrary(reinterpret_cast<HMODULE>(handle)); }

bool read_module_bitmaps(void* handle, BitmapSizes& sizes) {
    EnumResourceNamesA(reinterpret_cast<HMODULE>(handle), MAKEINTRESOURCEA(2), add_bitmap, reinterpret_cast<LONG_PTR>(&sizes));
    return true;
}

bool is_terminal(std::FILE* stream) { return _isatty(_fileno(stream)) != 0; }

SimInternalState* internal_module_state(bool present) {
    static HMODULE module = nullptr;
    if (!present) {
        if (module) FreeLibrary(module);
        module = nullptr;
        return nullptr;
    }
    if (!module) module = LoadLibraryA("GLOBAL.DLL");
    auto* linkage = module ? reinterpret_cast<uint8_t*>(GetProcAddress(module, "Linkage")) : nullptr;
    // The state sits right after the module's Linkage record, as the plug-ins read it.
    return linkage ? reinterpret_cast<SimInternalState*>(linkage + sizeof(GAUGESLINKAGE)) : nullptr;
}

#else

void* open_library(const std::string& path, std::string& error) {
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        // The loader's message begins with the path, which the caller names already.
        error = dlerror();
        if (error.rfind(path + ": ", 0) == 0) error.erase(0, path.size() + 2);
    }
    return h;
}

void* library_symbol(void* handle, const char* name) { return dlsym(handle, name); }

void close_library(void* handle) { dlclose(handle); }

bool read_module_bitmaps(void*, BitmapSizes&) { return false; }

bool is_terminal(std::FILE* stream) { return isatty(fileno(stream)) != 0; }

SimInternalState* internal_module_state(bool) { return nullptr; }

#endif

}  // namespace host::platform
