#!/usr/bin/env bash
# Makes the wizards' commentary clips, assets/sound/*.wav: two phrasings for each step that
# speaks, read by a British voice in the manner of a racecourse commentator, band-limited
# like a course public-address system, trimmed, normalised and stored as 16-bit PCM mono
# at 22050 Hz. The clips are committed, so building the program never needs this script.
#
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --sounds

out=assets/sound
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | words
clips=(
  "racetime1|And what time is the off?"
  "racetime2|Now then, the race time, please."
  "runners1|How many runners are going to post?"
  "runners2|And how many are running today?"
  "topweight1|Now, the top weight in this race."
  "topweight2|And what is the top weight?"
  "form1|Let's have a look at the form!"
  "form2|And how has this one been running?"
  "age1|How old is this one?"
  "age2|And the age of the horse?"
  "weight1|What weight is it carrying?"
  "weight2|And the weight carried, please."
  "posbet1|Where is it in the betting?"
  "posbet2|And finally, the betting position!"
)

for clip in "${clips[@]}"; do
  name=${clip%%|*}
  words=${clip#*|}
  # Received Pronunciation, a little quicker and brighter than the default reading.
  espeak-ng -v en-gb-x-rp -s 168 -p 58 -a 180 -w "$work/$name.wav" "$words"
  # -D: no dither, so the same words always give the same file.
  sox -D "$work/$name.wav" -r 22050 -c 1 -b 16 -e signed-integer "$out/$name.wav" \
    gain -6 highpass 180 lowpass 5000 \
    silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse \
    pad 0.05 0.1 \
    gain -n -1
  printf '%-12s %5.2f s  %s\n' "$name.wav" "$(soxi -D "$out/$name.wav")" "$words"
done
