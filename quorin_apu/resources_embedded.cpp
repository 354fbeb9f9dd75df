// The six WAV files, assembled into the module's read-only data. The symbols
// are hidden: the module exports nothing but its descriptor and import table.
#include <cstdint>

#include "quorin_apu/resources.h"

// Assembles one file's bytes between two labels, symbol_begin and symbol_end, and declares both to
// C++ as arrays of unknown length. The alignment comes before the first label, and nothing
// separates the last byte from the end label, so their distance is the exact file size. extern "C"
// keeps the C++ names equal to the labels, and popsection returns the assembler to the section it
// was in. APU_SOUND_DIR must be a string literal, since it is joined to its neighbours.
#define APU_EMBED(symbol, file)                                                              \
    __asm__(".pushsection .rodata\n"                                                         \
            ".balign 4\n"                                                                    \
            ".global " #symbol "_begin\n.hidden " #symbol "_begin\n" #symbol "_begin:\n"     \
            ".incbin \"" APU_SOUND_DIR "/" file "\"\n"                                       \
            ".global " #symbol "_end\n.hidden " #symbol "_end\n" #symbol "_end:\n"           \
            ".popsection\n");                                                                \
    extern "C" const uint8_t symbol##_begin[];                                               \
    extern "C" const uint8_t symbol##_end[];

APU_EMBED(quorin_apu_gpucrash, "GPUCRASH.wav")
APU_EMBED(quorin_apu_damprop, "DAMPROP.wav")
APU_EMBED(quorin_apu_master, "MASTER.wav")
APU_EMBED(quorin_apu_apu_up, "APU_UP.wav")
APU_EMBED(quorin_apu_apu_const, "APU_CONST.wav")
APU_EMBED(quorin_apu_apu_dn, "APU_DN.wav")

namespace quorin_apu {

namespace {

uint64_t bytes_between(const uint8_t* begin, const uint8_t* end) { return static_cast<uint64_t>(end - begin); }

}  // namespace

// The names must equal those in sound_table, or the lookup fails and that sound stays silent.
EmbeddedResource embedded_resources[] = {
    {"GPUCRASH", quorin_apu_gpucrash_begin, bytes_between(quorin_apu_gpucrash_begin, quorin_apu_gpucrash_end)},
    {"DAMPROP", quorin_apu_damprop_begin, bytes_between(quorin_apu_damprop_begin, quorin_apu_damprop_end)},
    {"MASTER", quorin_apu_master_begin, bytes_between(quorin_apu_master_begin, quorin_apu_master_end)},
    {"APU_UP", quorin_apu_apu_up_begin, bytes_between(quorin_apu_apu_up_begin, quorin_apu_apu_up_end)},
    {"APU_CONST", quorin_apu_apu_const_begin, bytes_between(quorin_apu_apu_const_begin, quorin_apu_apu_const_end)},
    {"APU_DN", quorin_apu_apu_dn_begin, bytes_between(quorin_apu_apu_dn_begin, quorin_apu_apu_dn_end)},
};
// The extern declaration in the header gives this const external linkage; without it the count
// would be local to this file.
const uint32_t embedded_resource_count = sizeof embedded_resources / sizeof embedded_resources[0];

}  // namespace quorin_apu
