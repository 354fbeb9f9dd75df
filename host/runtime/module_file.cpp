/*
 * Decides whether a byte buffer or file is a complete ELF or PE image before it is mapped. The
 * leading bytes choose the format; that format's checker then walks from the fixed header to the
 * tables it points at, and from those to the data ranges they describe. Each range is tested
 * against the file size before anything in it is read, so the order of the checks matters. The
 * first failure sets the error text and ends the check; on success the text is left as it was.
 */
#include "host/runtime/module_file.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace host {

namespace {

// Builds the value from its highest byte down, so bytes 34 12 (hex) give 0x1234 whatever the
// host's own byte order or alignment. At most 8 bytes fit.
uint64_t read_le(const uint8_t* p, size_t bytes) {
    uint64_t v = 0;
    for (size_t i = bytes; i-- > 0;) v = (v << 8) | p[i];
    return v;
}

// [offset, offset + length) inside a file of `size` bytes, without overflow.
bool inside(uint64_t offset, uint64_t length, size_t size) { return offset <= size && length <= size - offset; }

// Expects the caller to have matched the ELF magic already. The failing returns use the comma
// operator: the message is assigned, then false is returned.
bool complete_elf(const uint8_t* b, size_t size, std::string& error) {
    constexpr size_t ident_bytes = 16;
    constexpr uint8_t elf_class_32 = 1, elf_class_64 = 2, little_endian = 1;
    constexpr uint32_t pt_load = 1;
    if (size < ident_bytes) return error = "the file ends inside its ELF header", false;
    const bool wide = b[4] == elf_class_64;
    if ((b[4] != elf_class_32 && !wide) || b[5] != little_endian)
        return error = "not a little-endian 32- or 64-bit ELF file", false;
    const size_t header_bytes = wide ? 64 : 52;
    if (size < header_bytes) return error = "the file ends inside its ELF header", false;
    // The 32- and 64-bit headers hold the same fields at different offsets, and file offsets are 4
    // or 8 bytes wide accordingly.
    const uint64_t ph_offset = read_le(b + (wide ? 32 : 28), wide ? 8 : 4);
    const uint64_t sh_offset = read_le(b + (wide ? 40 : 32), wide ? 8 : 4);
    const uint64_t ph_size = read_le(b + (wide ? 54 : 42), 2), ph_count = read_le(b + (wide ? 56 : 44), 2);
    const uint64_t sh_size = read_le(b + (wide ? 58 : 46), 2), sh_count = read_le(b + (wide ? 60 : 48), 2);
    const size_t min_ph_size = wide ? 56 : 32;
    // Both factors are 16-bit, so the 64-bit product cannot overflow. The minimum entry size keeps
    // the field reads in the loop below inside their entry.
    if (ph_count == 0 || ph_size < min_ph_size || !inside(ph_offset, ph_size * ph_count, size))
        return error = "its program headers lie outside the file", false;
    if (sh_count > 0 && !inside(sh_offset, sh_size * sh_count, size))
        return error = "the file is truncated: its section headers lie past its end", false;
    for (uint64_t i = 0; i < ph_count; ++i) {
        const uint8_t* ph = b + ph_offset + i * ph_size;
        // Loadable segments alone are checked. Their size in the file counts, not their size in
        // memory, which may be larger for zero-filled data.
        if (read_le(ph, 4) != pt_load) continue;
        const uint64_t offset = read_le(ph + (wide ? 8 : 4), wide ? 8 : 4);
        const uint64_t file_size = read_le(ph + (wide ? 32 : 16), wide ? 8 : 4);
        if (!inside(offset, file_size, size)) return error = "the file is truncated: a segment lies past its end", false;
    }
    return true;
}

bool complete_pe(const uint8_t* b, size_t size, std::string& error) {
    constexpr size_t dos_header_bytes = 64, new_header_at = 0x3C, file_header_bytes = 20, section_bytes = 40;
    if (size < dos_header_bytes) return error = "the file ends inside its DOS header", false;
    const uint64_t pe = read_le(b + new_header_at, 4);
    // The range test must come first, as it guards the signature comparison and the file header
    // reads that follow.
    if (!inside(pe, 4 + file_header_bytes, size) || std::memcmp(b + pe, "PE\0\0", 4) != 0)
        return error = "no PE header inside the file", false;
    const uint8_t* file_header = b + pe + 4;
    const uint64_t sections = read_le(file_header + 2, 2), optional_bytes = read_le(file_header + 16, 2);
    // With the PE header at 128 and an optional header of 240 bytes, the section table starts at
    // 128 + 4 + 20 + 240 = 392; five sections then need 592 bytes.
    const uint64_t table = pe + 4 + file_header_bytes + optional_bytes;
    if (!inside(table, sections * section_bytes, size))
        return error = "the file is truncated: its section table lies past its end", false;
    for (uint64_t i = 0; i < sections; ++i) {
        const uint8_t* sec = b + table + i * section_bytes;
        const uint64_t raw_size = read_le(sec + 16, 4), raw_offset = read_le(sec + 20, 4);
        // A section with no raw data, such as uninitialised memory, takes nothing from the file,
        // so its offset is not tested.
        if (raw_size > 0 && !inside(raw_offset, raw_size, size))
            return error = "the file is truncated: a section lies past its end", false;
    }
    return true;
}

}  // namespace

bool complete_module_image(const uint8_t* bytes, size_t size, std::string& error) {
    // The literal is split because E is a hex digit and would otherwise be read as part of the \x
    // escape.
    if (size >= 4 && std::memcmp(bytes, "\x7F" "ELF", 4) == 0) return complete_elf(bytes, size, error);
    if (size >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') return complete_pe(bytes, size, error);
    error = "not a module (neither an ELF nor a PE file)";
    return false;
}

bool complete_module_file(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open the file";
        return false;
    }
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives size 0 and ends as "not a module".
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return complete_module_image(bytes.data(), bytes.size(), error);
}

}  // namespace host
