// Names of parameterised test cases built from the values of their row, so
// that a failing case says which row it is: "oil_qty_1_n2_0p5".
#pragma once

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

namespace case_name {

// A number as a name part: 97.4 is "97p4", -1 is "minus1".
inline std::string part(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "minusinf";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::fabs(v));
    std::string s = v < 0 ? "minus" : "";
    for (const char* c = buf; *c; ++c) s += *c == '.' ? 'p' : *c;
    return s;
}

// Text as a name part: letters and digits kept, anything else '_'.
inline std::string part(const char* text) {
    std::string s = text;
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}
inline std::string part(const std::string& text) { return part(text.c_str()); }

template <class T>
    requires std::is_arithmetic_v<T>
std::string part(T v) {
    return part(static_cast<double>(v));
}

// The parts joined by '_'.
template <class First, class... Rest>
std::string of(const First& first, const Rest&... rest) {
    std::string s = part(first);
    ((s += "_" + part(rest)), ...);
    return s;
}

}  // namespace case_name
