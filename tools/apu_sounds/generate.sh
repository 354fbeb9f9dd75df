#!/usr/bin/env bash
# Generates the APU module's six sounds into assets/sounds/apu/, in the
# formats the module's resources hold, named after their resources. The
# module builds them into itself. Every run gives the same bytes (sox runs in
# repeatable mode without dither), so the committed files can be checked
# against a fresh run.
#
#   tools/apu_sounds/generate.sh [OUTPUT_FOLDER]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
folder=${1:-$here/../../assets/sounds/apu}
command -v sox >/dev/null || { echo "generate.sh: sox is needed (apt-get install sox)" >&2; exit 1; }
mkdir -p "$folder"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mono16=(-r 22050 -c 1 -b 16 -e signed-integer)
stereo16=(-r 44100 -c 2 -b 16 -e signed-integer)
mono8=(-r 22050 -c 1 -b 8 -e unsigned-integer)

# sox in repeatable mode (fixed random seed), no dither, quiet.
sx() { sox -R -D -V1 "$@"; }

# APU_UP, 8.7 s: the turbine whine climbs from a growl to its running pitch
# while the intake roar grows; it ends at the pitch and level of APU_CONST.
sx -n "${mono16[@]}" "$work/whine_up.wav" synth 8.7 sine 180:1900 synth 8.7 sine mix 95:950 fade q 2.5 8.7 0
sx -n "${mono16[@]}" "$work/roar_up.wav" synth 8.7 brownnoise fade t 6 8.7 0 lowpass 900
sx -m -v 0.55 "$work/whine_up.wav" -v 0.45 "$work/roar_up.wav" "${mono16[@]}" "$folder/APU_UP.wav" gain -n -4

# APU_CONST, 1.9 s, looping: the steady whine over the roar. 1900 Hz and
# 950 Hz fit the length in whole cycles, so the loop has no seam; the roar's
# noise is faded a little at both ends.
sx -n "${mono16[@]}" "$work/whine.wav" synth 1.9 sine 1900 synth 1.9 sine mix 950
sx -n "${mono16[@]}" "$work/roar.wav" synth 1.9 brownnoise lowpass 900 fade q 0.05 1.9 0.05
sx -m -v 0.55 "$work/whine.wav" -v 0.45 "$work/roar.wav" "${mono16[@]}" "$folder/APU_CONST.wav" gain -n -4

# APU_DN, 8.7 s: the whine falls from its running pitch and dies away.
sx -n "${mono16[@]}" "$work/whine_dn.wav" synth 8.7 sine 1900:120 synth 8.7 sine mix 950:60 fade q 0 8.7 7.5
sx -n "${mono16[@]}" "$work/roar_dn.wav" synth 8.7 brownnoise lowpass 900 fade t 0 8.7 6
sx -m -v 0.55 "$work/whine_dn.wav" -v 0.45 "$work/roar_dn.wav" "${mono16[@]}" "$folder/APU_DN.wav" gain -n -4

# MASTER: a switch click, 40 ms: 882 samples, an even count, so the 8-bit
# data needs no pad byte.
sx -n "${mono8[@]}" "$work/click.wav" synth 0.04 whitenoise band 2500 1200 fade p 0 0.04 0.036
sx "$work/click.wav" "${mono8[@]}" "$folder/MASTER.wav" gain -n -3

# GPUCRASH, 1.6 s: a heavy knock, scraping metal and falling debris.
sx -n "${mono16[@]}" "$work/knock.wav" synth 1.6 sine 70:35 fade p 0 1.6 1.5
sx -n "${mono16[@]}" "$work/scrape.wav" synth 1.6 pinknoise band 1800 900 tremolo 23 80 fade p 0.01 1.6 1.2
sx -n "${mono16[@]}" "$work/debris.wav" synth 1.6 whitenoise band 4000 2500 tremolo 9 95 fade t 0.2 1.6 0.9
sx -m -v 0.6 "$work/knock.wav" -v 0.5 "$work/scrape.wav" -v 0.35 "$work/debris.wav" "${mono16[@]}" "$folder/GPUCRASH.wav" gain -n -2

# DAMPROP, 1 s, stereo, looping: a bent propeller thrashing at 12 beats a
# second (whole beats in the loop), left and right slightly apart.
sx -n "${stereo16[@]}" "$work/prop.wav" synth 1 sawtooth 96 sawtooth 98 synth 1 brownnoise mix brownnoise mix \
  tremolo 12 90 lowpass 1200
sx "$work/prop.wav" "${stereo16[@]}" "$folder/DAMPROP.wav" gain -n -4
