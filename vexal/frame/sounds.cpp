/*
 * Plays the module's wave sounds through the sound library from one table indexed by Sound.
 * load_sound fills an entry's identifier and status, play_sound starts it and reloads it once if
 * the library refuses, and stop_sound and unload_sound act on an identifier the module still
 * holds. Two states are kept per entry: loaded holds the result of the last load and survives an
 * unload, while live tells whether the identifier may be used. An entry has to be loaded once
 * before play_sound does anything with it.
 */
#include "vexal/frame/sounds.h"

#include "sim/sound_library.h"
#include "vexal/frame/shared_state.h"

namespace vexal {

// Entries 53 to 77 spell the folder in lower case; the library matches names
// case-insensitively.
SoundRecord sounds[sound_count] = {
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_400hz.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_command_bars.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_rotary_click.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_double_click.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_toggle_light.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_pull_up.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_glideslope.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_trim_up.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_trim_down.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_trim_short.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_takeoff_config.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_horn.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_park_brake_set.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_park_brake_release.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_reverse_on.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_reverse_off.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_continuous_horn.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_air_cond_start.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_air_cond_run.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_stall1.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_stall2.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_gear_up.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_gear_down.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_speed_brake_deploy.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_speed_brake_retract.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_sys.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_click1.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_click2.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_paddle_on.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_paddles_off.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_paddle_off.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_alt_on.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_alt_off.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_hdg.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_mode_right.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_mode_left.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ap_mode_all.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_windshear.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_alt_alert.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_landing.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_starter_pop.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_cabin_door_switch.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_stab_brake_release.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_acp_toggle_on.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_acp_toggle_off.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_ptt.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_acp_selector.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_comm_test.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_fuel_lever_up.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_fuel_lever_down.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_fire_bell.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_fire_in.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.Vexal\\Oskel_fire_out.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_2500.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_1000.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_500.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_100.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_50.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_40.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_30.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_20.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_10.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_vee_one.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_rotate.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_eighty_knots.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_minimums.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_app_min.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_pdcs_button.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_attend.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_chime.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_guard_open.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_guard_close.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_push_button.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_wipers_park.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_wipers_1.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_wipers_2.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_wipers_3.wav"},
    {0, 0, "Aircraft\\Quenmar\\panel.vexal\\Oskel_wipers_4.wav"},
};

namespace {

// Whether the entry's sound_id names a sound this module holds in the
// library: set by a successful load, cleared when the module releases it.
// Without it, entries shared between gauges would leak the identifiers of
// earlier loads, release one identifier once per gauge, and play identifiers
// already released.
bool live[sound_count] = {};

}  // namespace

// The one identifier of an entry belongs to the module, not to the caller. If two gauges load the
// same entry, the second call releases the first identifier and stores a new one; the first
// unload_sound then releases that one, and the second finds live false and does nothing.
void load_sound(Sound entry) {
    SoundRecord& s = sounds[entry];
    // Has to come before the load, which writes the new identifier into the same field.
    if (live[entry]) sound_unload(&s.sound_id);
    s.loaded = sound_load(&s.sound_id, s.path);
    // After a result other than 1 the entry is not live, so stop_sound and unload_sound leave its
    // identifier alone.
    live[entry] = s.loaded == 1;
}

void play_sound(Sound entry, int32_t loop) {
    SoundRecord& s = sounds[entry];
    // Zero means that the entry was never loaded or that its last load returned 0. Such a sound is
    // not retried at each play; it takes another load_sound call.
    if (!s.loaded) return;
    // A zero from sound_play is taken as a refusal and leads to the reload below. So does an entry
    // that another gauge has unloaded, where loaded is still 1 but live is false: the sound comes
    // back at the next play.
    if (live[entry] && sound_play(s.sound_id, loop) != 0) return;
    load_sound(entry);
    // The result of this second attempt is ignored, so one call makes at most two play attempts
    // and one load.
    if (s.loaded == 1) sound_play(s.sound_id, loop);
}

void stop_sound(Sound entry) {
    SoundRecord& s = sounds[entry];
    // Testing loaded alone is not enough, as it stays set after unload_sound has released the
    // identifier; live is tested first so that such an identifier does not reach the library.
    if (s.loaded && live[entry] && sound_is_playing(s.sound_id)) sound_stop(s.sound_id);
}

void unload_sound(Sound entry) {
    if (!live[entry]) return;
    sound_unload(&sounds[entry].sound_id);
    // loaded is left as it is, which lets a later play_sound load the file again.
    live[entry] = false;
}

// The sound setting is read at the moment of the call; with sound_enabled at 0 nothing is started,
// but a sound already playing is not stopped here.
void play_when_enabled(Sound entry) {
    if (shared.sound_enabled) play_sound(entry, 0);
}

}  // namespace vexal
