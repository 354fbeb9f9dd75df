/*
 * Steps and sets the radio frequencies, courses and altimeter setting held in the aircraft's
 * variables. Packed-decimal values are split into digits, stepped as plain integers, wrapped into
 * their range and packed again before they are stored. Nothing is kept here between calls: each
 * function reads the present value from the aircraft and writes the new one back. The altimeter
 * setting also moves the indicated altitude, so its old offset has to be read before the new
 * setting is stored.
 */
#include "host/aircraft/radios.h"

#include "host/aircraft/aircraft.h"

namespace host {

namespace {

constexpr uint32_t nibble_bits = 4, nibble_mask = 0xF, frequency_mask = 0xFFFF;
constexpr int hundredths_per_mhz = 100;
constexpr double inches_per_millibar = 29.92 / 1013.25;
constexpr int full_circle = 360;
constexpr double standard_millibars = 1013.25;
constexpr double feet_per_millibar = 27.3;

uint32_t bcd(const Aircraft& a, uint32_t token) { return static_cast<uint32_t>(a.get(token)); }

int digit(uint32_t value, int nibble) { return static_cast<int>((value >> (nibble * nibble_bits)) & nibble_mask); }

// Both ends are included. The second addition of span is for values below low, where C++'s % gives
// a negative remainder: in 8..17, 7 becomes 17 and 18 becomes 8.
int wrap(int value, int low, int high) {
    const int span = high - low + 1;
    return low + ((value - low) % span + span) % span;
}

// The frequency as whole MHz after the leading 1 (nibbles 3 and 2) and
// hundredths of a MHz (nibbles 1 and 0).
constexpr int ten = 10;
void split(uint32_t v, int& mhz, int& hundredths) {
    mhz = digit(v, 3) * ten + digit(v, 2);
    hundredths = digit(v, 1) * ten + digit(v, 0);
}

uint32_t join(int mhz, int hundredths) {
    auto nibble = [](int d, int n) { return static_cast<uint32_t>(d) << (n * nibble_bits); };
    return nibble(mhz / ten, 3) | nibble(mhz % ten, 2) | nibble(hundredths / ten, 1) | nibble(hundredths % ten, 0);
}

// The two decimals a channel shows (25 kHz channels show .00 .02 .05 .07).
int hundredths_of(int channel, const Band& band) { return channel * hundredths_per_mhz / band.channels; }

// The channel a step starts from: the one shown, or for decimals between
// channels (set by other means) the channel on the far side of the step, so
// that one step up from .93 reaches .95 and one step down from .02 reaches .00.
int channel_of(int hundredths, const Band& band, int direction) {
    // Upward, the last channel at or below the decimals: with 40 channels, .93 lies past channel
    // 37 (.92), and the caller's +1 gives 38 (.95).
    if (direction > 0) {
        int channel = 0;
        while (channel + 1 < band.channels && hundredths_of(channel + 1, band) <= hundredths) ++channel;
        return channel;
    }
    // Downward, the first channel at or above the decimals. It may be band.channels itself, one
    // past the last: .99 starts at 40 and the caller's -1 gives 39 (.97).
    int channel = band.channels;
    while (channel > 0 && hundredths_of(channel - 1, band) >= hundredths) --channel;
    return channel;
}

}  // namespace

void step_mhz(Aircraft& a, uint32_t token, const Band& band, int direction) {
    int mhz = 0, hundredths = 0;
    split(bcd(a, token), mhz, hundredths);
    mhz = wrap(mhz + direction, band.lowest_mhz, band.highest_mhz);
    a.set(token, join(mhz, hundredths));
}

void step_channel(Aircraft& a, uint32_t token, const Band& band, int direction) {
    int mhz = 0, hundredths = 0;
    split(bcd(a, token), mhz, hundredths);
    // With 40 channels, one step up from .97 is channel 40, which wraps to 0 (.00) while the
    // megahertz stay.
    const int channel = wrap(channel_of(hundredths, band, direction) + direction, 0, band.channels - 1);
    a.set(token, join(mhz, hundredths_of(channel, band)));
}

void set_frequency(Aircraft& a, uint32_t token, uint32_t value) { a.set(token, value & frequency_mask); }

void step_digit(Aircraft& a, uint32_t token, int nibble, int last, int direction) {
    const uint32_t v = bcd(a, token);
    const uint32_t shift = static_cast<uint32_t>(nibble) * nibble_bits;
    // Only this nibble is replaced, so a wrap never carries into its neighbour.
    const uint32_t d = static_cast<uint32_t>(wrap(digit(v, nibble) + direction, 0, last));
    a.set(token, (v & ~(nibble_mask << shift)) | d << shift);
}

void step_adf_hundreds(Aircraft& a, int direction) {
    const uint32_t frequency = bcd(a, ADF_FREQUENCY), extended = bcd(a, ADF_EXTENDED_FREQUENCY);
    // Thousands and hundreds count as one number, so 9 steps up to 10, and 17 wraps to 1 with the
    // thousands digit back at 0.
    const int hundreds = wrap(digit(extended, adf_thousands) * ten + digit(frequency, adf_hundreds) + direction,
                              adf_lowest_hundreds, adf_highest_hundreds);
    auto with_digit = [](uint32_t v, int nibble, int d) {
        const uint32_t shift = static_cast<uint32_t>(nibble) * nibble_bits;
        return (v & ~(nibble_mask << shift)) | static_cast<uint32_t>(d) << shift;
    };
    a.set(ADF_FREQUENCY, with_digit(frequency, adf_hundreds, hundreds % ten));
    a.set(ADF_EXTENDED_FREQUENCY, with_digit(extended, adf_thousands, hundreds / ten));
}

void set_course(Aircraft& a, uint32_t token, uint32_t degrees) {
    // A multiple of 360 leaves remainder 0, which wrap turns into 360; 725 gives 5.
    a.set(token, wrap(static_cast<int>(degrees % full_circle), 1, full_circle));
}

void set_kohlsman(Aircraft& a, uint32_t millibars) {
    // Read before the setting changes, since the offset is computed from KOHLSMAN_SETTING_MB.
    // Going from 1013 to 1023 raises ALTITUDE by 273 feet.
    const double before = altimeter_setting_offset_ft(a);
    a.set(KOHLSMAN_SETTING_MB, millibars);
    a.set(KOHLSMAN_SETTING_HG, millibars * inches_per_millibar);
    a.set(ALTITUDE, a.get(ALTITUDE) + altimeter_setting_offset_ft(a) - before);
}

double altimeter_setting_offset_ft(const Aircraft& a) {
    return (a.get(KOHLSMAN_SETTING_MB) - standard_millibars) * feet_per_millibar;
}

}  // namespace host
