#!/usr/bin/env bash
# Generates the cockpit's 78 sounds into assets/sounds/ (the simulator root
# the host reads them from): voice callouts spoken by espeak-ng, tones,
# horns, bells and mechanical noises synthesised with sox. Mono, 22.05 kHz,
# 16 bit. Every run gives the same bytes (sox runs in repeatable mode without
# dither; espeak-ng has no randomness), so the committed files can be checked
# against a fresh run.
#
#   tools/sounds/generate.sh [OUTPUT_ROOT]
#   tools/sounds/generate.sh --check    regenerates into a scratch folder and
#                                       fails if any committed file differs
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
committed=$(cd "$here/../.." && pwd)/assets/sounds
if [ "${1:-}" = "--check" ]; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  "$0" "$scratch" >/dev/null
  ours=Aircraft/Quenmar/panel.Vexal
  if diff -r "$scratch/$ours" "$committed/$ours" >/dev/null; then
    echo "assets/sounds/$ours matches the generator"
    exit 0
  fi
  echo "generate.sh: assets/sounds/$ours differs from a fresh run:" >&2
  diff -rq "$scratch/$ours" "$committed/$ours" >&2 || true
  exit 1
fi
root=${1:-$committed}
for tool in sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "generate.sh: $tool is needed (apt-get install sox espeak-ng)" >&2; exit 1; }
done

folder="$root/Aircraft/Quenmar/panel.Vexal"
mkdir -p "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rate=22050
fmt=(-r "$rate" -c 1 -b 16 -e signed-integer)

# sox in repeatable mode (fixed random seed), no dither, quiet.
sx() { sox -R -D -V1 "$@"; }

# new NAME LENGTH SYNTH...: a raw synthesised piece in the work folder.
new() { local name=$1 len=$2; shift 2; sx -n "${fmt[@]}" "$work/$name.wav" synth "$len" "$@"; }
# fx NAME EFFECT...: applies effects to a piece in place.
fx() { local name=$1; shift; sx "$work/$name.wav" "${fmt[@]}" "$work/$name.tmp.wav" "$@"; mv "$work/$name.tmp.wav" "$work/$name.wav"; }
# mix OUT IN...: sums pieces (each keeps its level).
mix() { local out=$1; shift; local ins=(); for i in "$@"; do ins+=(-v 1 "$work/$i.wav"); done; sx -m "${ins[@]}" "${fmt[@]}" "$work/$out.wav"; }
# cat OUT IN...: one piece after the other.
join() { local out=$1; shift; local ins=(); for i in "$@"; do ins+=("$work/$i.wav"); done; sx "${ins[@]}" "${fmt[@]}" "$work/$out.wav"; }
# at OUT IN SECONDS: the piece delayed by SECONDS of silence.
at() { sx "$work/$2.wav" "${fmt[@]}" "$work/$1.wav" pad "$3"; }
# gap NAME SECONDS: silence.
gap() { sx -n "${fmt[@]}" "$work/$1.wav" trim 0 "$2"; }
# out FILE NAME [EFFECT...]: writes a finished sound, its peak at $level dB.
level=-3
out() { local file=$1 name=$2; shift 2; sx "$work/$name.wav" "${fmt[@]}" "$folder/Oskel_$file.wav" "$@" gain -n "$level"; }
# loop FILE NAME: writes a looping sound at its own level (its length holds whole cycles).
loop() { sx "$work/$1.wav" "${fmt[@]}" "$folder/Oskel_$1.wav"; }

# say FILE TEXT: a callout, band-limited like a cockpit speaker, silence trimmed.
say() {
  local file=$1 text=$2
  espeak-ng -v en-us -s 165 -p 38 -w "$work/voice.wav" "$text"
  sx "$work/voice.wav" "${fmt[@]}" "$work/voice2.wav" highpass 300 lowpass 3400 \
    silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse
  fx voice2 fade t 0.005 -0 0.01
  out "$file" voice2
}

# ---- building blocks

# click NAME LENGTH CENTRE_HZ WIDTH_HZ: a short filtered noise burst that dies away.
click() { new "$1" "$2" whitenoise; fx "$1" band "$3" "$4" fade p 0 "$2" "$2" gain -n -6; }
# thump NAME LENGTH HZ: a low body knock.
thump() { new "$1" "$2" sine "$3"; fx "$1" fade p 0 "$2" "$2" gain -n -6; }
# clack NAME: the snap of a toggle or a lever in its detent.
clack() { click "$1_c" 0.018 "$2" 1500; thump "$1_t" 0.04 "$3"; mix "$1" "$1_c" "$1_t"; }

# ---- switch and control sounds, quieter than the warnings

level=-12

click rotary_click 0.012 3200 2000;                       out rotary_click rotary_click
click dc1 0.012 3000 2000; gap dc_gap 0.07;                join double_click dc1 dc_gap dc1; out double_click double_click
clack toggle_light 2500 180;                               out toggle_light toggle_light
clack push_button 1800 240;                                out push_button push_button
clack pdcs_button 4200 300;                                out pdcs_button pdcs_button
click guard_open_c 0.03 1200 800; thump guard_open_t 0.08 140; mix guard_open guard_open_c guard_open_t; out guard_open guard_open
click guard_close_c 0.02 2000 1500; thump guard_close_t 0.06 200; gap gc_gap 0.03
join guard_close guard_close_t gc_gap guard_close_c;       out guard_close guard_close
clack ap_click1 2800 220;                                  out ap_click1 ap_click1
clack ap_click2 2200 160;                                  out ap_click2 ap_click2
clack ap_sys 1600 120;                                     out ap_sys ap_sys
clack paddle_on 2000 150;                                  out paddle_on paddle_on
clack paddle_off 1400 110;                                 out paddle_off paddle_off
clack po1 1400 110; gap po_gap 0.05;                       join paddles_off po1 po_gap po1; out paddles_off paddles_off
clack ap_alt_on 2600 200;                                  out ap_alt_on ap_alt_on
clack ap_alt_off 2000 150;                                 out ap_alt_off ap_alt_off
clack ap_hdg 3000 210;                                     out ap_hdg ap_hdg
click ap_mode_right 0.015 3600 1800;                       out ap_mode_right ap_mode_right
click ap_mode_left 0.015 2800 1800;                        out ap_mode_left ap_mode_left
click am1 0.015 3200 1800; gap am_gap 0.04;                join ap_mode_all am1 am_gap am1 am_gap am1; out ap_mode_all ap_mode_all
clack acp_toggle_on 3000 250;                              out acp_toggle_on acp_toggle_on
clack acp_toggle_off 2400 200;                             out acp_toggle_off acp_toggle_off
click acp_selector 0.01 4000 2500;                         out acp_selector acp_selector
clack ptt 1800 260;                                        out ptt ptt
clack cabin_door_switch 2200 170;                          out cabin_door_switch cabin_door_switch
clack stab_brake_release 1200 90;                          out stab_brake_release stab_brake_release
clack starter_pop 1000 80;                                 out starter_pop starter_pop

# Fuel levers and fire handles: a lift, a travel and a heavy detent.
click lift 0.04 1400 1000; thump detent 0.09 90; gap travel 0.08
join fuel_lever_up lift travel detent;                     out fuel_lever_up fuel_lever_up
join fuel_lever_down detent travel lift;                   out fuel_lever_down fuel_lever_down
click pull 0.12 900 700; join fire_in detent pull;         out fire_in fire_in
join fire_out pull detent;                                 out fire_out fire_out

# ---- levers, wheels and machinery

level=-8

# Parking brake: a ratchet of clicks, then the handle latches.
click ratchet 0.01 2600 1600; gap r_gap 0.035
join park_brake_set ratchet r_gap ratchet r_gap ratchet r_gap ratchet r_gap detent; out park_brake_set park_brake_set
join park_brake_release detent r_gap ratchet;              out park_brake_release park_brake_release

# Speed brake lever: through the gate with two detent knocks.
click sb_slide 0.25 700 600; fx sb_slide fade t 0.05 0.25 0.1
join speed_brake_deploy detent sb_slide detent;            out speed_brake_deploy speed_brake_deploy
join speed_brake_retract sb_slide detent;                  out speed_brake_retract speed_brake_retract

# Trim wheel: the spinning wheel clacks ten times a second.
click tw 0.02 1500 1200; gap tw_gap 0.08; join tw_turn tw tw_gap
join trim_up tw_turn tw_turn tw_turn tw_turn tw_turn tw_turn tw_turn tw_turn; out trim_up trim_up
join trim_down tw_turn tw_turn tw_turn tw_turn tw_turn tw_turn tw_turn tw_turn; out trim_down trim_down lowpass 2500
join trim_short tw_turn tw_turn tw_turn;                   out trim_short trim_short

# Gear: the handle, then the hydraulic pump and the rumble of the gear moving.
new pump 2.5 sine 220 sine 440; fx pump remix 1 tremolo 30 20 fade t 0.3 2.5 0.6 gain -12
new rumble 2.5 brownnoise; fx rumble lowpass 300 fade t 0.4 2.5 0.8 gain -8
mix gear_body pump rumble; at gear_tail gear_body 0.1
join gear_up detent gear_tail;                             out gear_up gear_up
new pump_d 2.5 sine 200; fx pump_d tremolo 25 20 fade t 0.3 2.5 0.6 gain -12
mix gear_body_d pump_d rumble; thump lock 0.12 70
join gear_down detent gear_body_d lock;                    out gear_down gear_down

# Thrust reversers: the sleeves unlock and the roar builds, or dies away.
new roar 1.6 pinknoise; fx roar lowpass 1200 fade t 0.6 1.6 0.5
join reverse_on detent roar;                               out reverse_on reverse_on
new roar_off 1.0 pinknoise; fx roar_off lowpass 900 fade t 0.02 1.0 0.9
join reverse_off roar_off detent;                          out reverse_off reverse_off

# Compressor stall: one or two deep bangs.
new bang 0.35 brownnoise; fx bang lowpass 250 fade p 0 0.35 0.33 gain -n -1
out stall1 bang
gap stall_gap 0.12; join stall2 bang stall_gap bang;       out stall2 stall2

# Air conditioning packs: the fan spins up, then runs.
new fan_up 2.0 pinknoise; fx fan_up lowpass 1500 fade t 1.5 2.0 0
new fan_whine 2.0 sine 300-900; fx fan_whine fade t 1.5 2.0 0 gain -24
mix air_cond_start fan_up fan_whine;                      out air_cond_start air_cond_start
new air_cond_run 2.0 pinknoise; fx air_cond_run lowpass 1500 fade t 0.05 2.0 0.05; out air_cond_run air_cond_run

# Landing lights: the motors extend the lights.
new ll_motor 1.5 sawtooth 140; fx ll_motor lowpass 800 tremolo 8 30 fade t 0.05 1.5 0.1 gain -6
join landing detent ll_motor detent;                       out landing landing

# ---- tones, horns and bells (loops are cut from the steady middle of a
# longer piece, so no filter start-up sits at the seam)

level=-3

# 400 Hz avionics tone, a quiet loop of whole cycles.
new 400hz 2 sine 400; fx 400hz gain -24 trim 1 1;                  loop 400hz
# Command bar servos: a soft hum, whole cycles of 120 Hz.
new command_bars 2 sawtooth 120; fx command_bars lowpass 600 gain -26 trim 1 1; loop command_bars
# Gear warning horn: a steady two-tone horn.
new horn_a 2 square 320; new horn_b 2 square 480; mix horn_ab horn_a horn_b; fx horn_ab lowpass 3000 gain -n -9 trim 1 1
cp "$work/horn_ab.wav" "$work/continuous_horn.wav";       loop continuous_horn
fx horn_ab fade t 0.01 1 0.02;                             out horn horn_ab
# Fire bell: a metallic ring struck twenty times a second (whole cycles in one second).
new bell_a 2 sine 850; new bell_b 2 sine 2150; mix fire_bell bell_a bell_b
fx fire_bell tremolo 20 90 gain -n -6 trim 1 1;                     loop fire_bell
# Takeoff configuration warning: an intermittent horn.
new tc_on 0.25 square 500; fx tc_on lowpass 3000 fade t 0.005 0.25 0.01; gap tc_off 0.15
join takeoff_config tc_on tc_off tc_on tc_off;             out takeoff_config takeoff_config
# Altitude alert: a short chord.
new aa_1 0.9 sine 523; new aa_2 0.9 sine 659; new aa_3 0.9 sine 784; mix alt_alert aa_1 aa_2 aa_3
fx alt_alert fade t 0.02 0.9 0.3;                          out alt_alert alt_alert
# Cabin chimes: high-low for the signs, a single high one for the attendant call.
new ch_hi 1.0 sine 784; fx ch_hi fade l 0.005 1.0 0.95
new ch_lo 1.2 sine 622; fx ch_lo fade l 0.005 1.2 1.15
at ch_lo_late ch_lo 0.45; mix chime ch_hi ch_lo_late;      out chime chime
out attend ch_hi
level=-8
# Radio test: a burst of squelch noise.
new comm_test 0.6 whitenoise; fx comm_test highpass 400 lowpass 3000 fade t 0.01 0.6 0.05 gain -8; out comm_test comm_test

# ---- wipers: one sweep out and back per loop, silent at both ends so the loop has no seam

wiper() { # NAME PERIOD_SECONDS
  local name=$1 period=$2 half quarter
  half=$(awk "BEGIN { printf \"%.4f\", $period / 2 }")
  quarter=$(awk "BEGIN { printf \"%.4f\", $period / 4 }")
  new "${name}_s" "$half" pinknoise; fx "${name}_s" band 1800 1600 fade h "$quarter" -0 "$quarter" gain -n -10
  join "$name" "${name}_s" "${name}_s"
  loop "$name"
}
wiper wipers_1 1.6
wiper wipers_2 1.2
wiper wipers_3 0.9
wiper wipers_4 0.6
new wp 0.45 pinknoise; fx wp band 1800 1600 fade h 0.225 -0 0.225 gain -n -10
thump wp_stop 0.08 110; join wipers_park wp wp_stop;       out wipers_park wipers_park

# ---- voices

level=-3

whoop() { new "$1" 0.3 sine 450-1300; fx "$1" fade t 0.02 0.3 0.03 gain -n -6; }
espeak-ng -v en-us -s 165 -p 38 -w "$work/pu.wav" "pull up"
sx "$work/pu.wav" "${fmt[@]}" "$work/pu2.wav" highpass 300 lowpass 3400 silence 1 0.005 0.2% reverse silence 1 0.005 0.2% reverse gain -n -6
fx pu2 fade t 0.005 -0 0.01
whoop wh; gap wh_gap 0.08
join pull_up wh wh_gap wh wh_gap pu2;                      out pull_up pull_up

say glideslope "glideslope"
say windshear "wind shear, wind shear, wind shear"
say 2500 "twenty five hundred"
say 1000 "one thousand"
say 500 "five hundred"
say 100 "one hundred"
say 50 "fifty"
say 40 "forty"
say 30 "thirty"
say 20 "twenty"
say 10 "ten"
say vee_one "vee one"
say rotate "rotate"
say eighty_knots "eighty knots"
say minimums "minimums"
say app_min "approaching minimums"

count=$(find "$folder" -name 'Oskel_*.wav' | wc -l)
echo "generated $count sounds in $folder"
