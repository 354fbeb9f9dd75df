// What the fuzzers check with: a broken promise aborts, so the fuzzer keeps
// the input that did it.
#pragma once

#include <cstdlib>
#include <string_view>

namespace fuzz {

inline void require(bool ok) {
    if (!ok) std::abort();
}

// The number of lines of a text (a line error may name any of them).
inline int line_count(std::string_view text) {
    int lines = 1;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace fuzz
