// The module-wide sound table and the four operations every gauge uses on it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vexal {

struct SoundRecord {
    int32_t loaded;     // result of the last load: 1 loaded, 0 not; 0 at load
    uint32_t sound_id;  // the library's identifier, written by the load
    const char* path;   // WAV file, relative to the simulator's root folder
};

// Entries of the sound table, by name.
enum Sound : int {
    tone_400hz = 0,  // looping
    command_bars = 1,  // looping
    rotary_click = 2,
    double_click = 3,
    toggle_light = 4,
    pull_up = 5,
    glideslope = 6,
    trim_up = 7,
    trim_down = 8,
    trim_short = 9,
    takeoff_config = 10,
    horn = 11,
    park_brake_set = 12,
    park_brake_release = 13,
    reverse_on = 14,
    reverse_off = 15,
    continuous_horn = 16,  // looping
    air_cond_start = 17,
    air_cond_run = 18,
    stall1 = 19,
    stall2 = 20,
    gear_up = 21,
    gear_down = 22,
    speed_brake_deploy = 23,
    speed_brake_retract = 24,
    ap_sys = 25,
    ap_click1 = 26,
    ap_click2 = 27,
    paddle_on = 28,
    paddles_off = 29,
    paddle_off = 30,
    ap_alt_on = 31,
    ap_alt_off = 32,
    ap_hdg = 33,
    ap_mode_right = 34,
    ap_mode_left = 35,
    ap_mode_all = 36,
    windshear = 37,
    alt_alert = 38,
    landing = 39,
    starter_pop = 40,
    cabin_door_switch = 41,
    stab_brake_release = 42,
    acp_toggle_on = 43,
    acp_toggle_off = 44,
    ptt = 45,
    acp_selector = 46,
    comm_test = 47,
    fuel_lever_up = 48,
    fuel_lever_down = 49,
    fire_bell = 50,  // looping
    fire_in = 51,
    fire_out = 52,
    callout_2500 = 53,
    callout_1000 = 54,
    callout_500 = 55,
    callout_100 = 56,
    callout_50 = 57,
    callout_40 = 58,
    callout_30 = 59,
    callout_20 = 60,
    callout_10 = 61,
    vee_one = 62,
    rotate = 63,
    eighty_knots = 64,
    minimums = 65,
    app_min = 66,
    pdcs_button = 67,
    attend = 68,
    chime = 69,
    guard_open = 70,
    guard_close = 71,
    push_button = 72,
    wipers_park = 73,
    wipers_1 = 74,  // looping
    wipers_2 = 75,  // looping
    wipers_3 = 76,  // looping
    wipers_4 = 77,  // looping
    sound_count = 78,
};

extern SoundRecord sounds[sound_count];

// Loads the entry's file, releasing the sound it still holds first; `loaded`
// becomes the result.
void load_sound(Sound entry);
// Plays the entry if it is loaded. A failed play, or an entry whose sound
// another gauge released, reloads the file once and plays it once more.
void play_sound(Sound entry, int32_t loop);
// Stops the entry if it is loaded, still held and playing.
void stop_sound(Sound entry);
// Releases the entry's sound if the module still holds it; `loaded` is left
// as it is, so the next play reloads the file.
void unload_sound(Sound entry);

// Plays the entry once while aircraft sounds are enabled (sound_enabled).
void play_when_enabled(Sound entry);

// Loads at install, and releases at kill, every entry a gauge uses.
template <size_t N>
void load_sounds(const Sound (&entries)[N]) {
    for (Sound s : entries) load_sound(s);
}
template <size_t N>
void unload_sounds(const Sound (&entries)[N]) {
    for (Sound s : entries) unload_sound(s);
}

}  // namespace vexal
