// Radio and instrument settings as the simulator changes them on key events:
// packed-decimal frequencies stepped by whole megahertz and by channel within
// their band, ADF and transponder digits, courses and the altimeter setting.
#pragma once

#include <cstdint>

namespace host {

struct Aircraft;

// A band of the packed-decimal frequencies, which hold the four digits after
// the leading 1 (0x2345 = 123.45 MHz).
struct Band {
    int lowest_mhz, highest_mhz;  // after the leading 1: 18..36 is 118..136 MHz
    int channels;                 // channels in one MHz
};
inline constexpr Band com_band = {18, 36, 40};   // 118.000 .. 136.975, 25 kHz
inline constexpr Band nav_band = {8, 17, 20};    // 108.00 .. 117.95, 50 kHz

// Whole megahertz up (+1) or down (-1), wrapping at the band's ends; the channel stays.
void step_mhz(Aircraft& a, uint32_t token, const Band& band, int direction);
// One channel up or down within the megahertz, wrapping without carrying; from
// between two channels, to the next channel in the step's direction.
void step_channel(Aircraft& a, uint32_t token, const Band& band, int direction);
// Sets a frequency from its packed-decimal value.
void set_frequency(Aircraft& a, uint32_t token, uint32_t bcd);

// Where the digits sit (nibble 0 holds the lowest) and how far they count.
inline constexpr int adf_hundreds = 2, adf_tens = 1, adf_units = 0;  // ADF_FREQUENCY
inline constexpr int adf_tenths = 0, adf_thousands = 2;               // ADF_EXTENDED_FREQUENCY
inline constexpr int code_thousands = 3, code_hundreds = 2, code_tens = 1, code_units = 0;  // TRANSPONDER_CODE
inline constexpr int adf_digit_last = 9;
inline constexpr int code_digit_last = 7;    // transponder digits are octal

// A digit of a packed-decimal value (`nibble` 0 = the lowest) up or down, wrapping 0..last.
void step_digit(Aircraft& a, uint32_t token, int nibble, int last, int direction);

// The ADF's hundreds of kHz up or down, carrying into the thousands digit
// of ADF_EXTENDED_FREQUENCY: 100 to 1700-odd kHz, wrapping at the ends.
inline constexpr int adf_lowest_hundreds = 1, adf_highest_hundreds = 17;
void step_adf_hundreds(Aircraft& a, int direction);

// A course or heading bug: degrees 1..360, 0 read as 360, others wrapped into 1..360.
void set_course(Aircraft& a, uint32_t token, uint32_t degrees);

// The altimeter setting from millibars; both KOHLSMAN variables follow, and
// so does the indicated ALTITUDE (the true altitude stays where it is).
void set_kohlsman(Aircraft& a, uint32_t millibars);

// Feet the altimeter reads above the true altitude at the present setting:
// about 27.3 feet per millibar above the standard 1013.25.
double altimeter_setting_offset_ft(const Aircraft& a);

}  // namespace host
