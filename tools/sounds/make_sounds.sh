#!/usr/bin/env bash
# Regenerates the whole sound bank in assets/sound/ from a seed (default 16); run by hand, the
# files are committed, so neither ./play nor ./test needs this.
#   tools/sounds/make_sounds.sh [SEED]
# Needs g++, sox with Ogg Vorbis and espeak-ng: apt-get install g++ sox libsox-fmt-base espeak-ng
set -euo pipefail
seed=${1:-16}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
for tool in g++ sox espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (apt-get install g++ sox libsox-fmt-base espeak-ng)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -Wall -Wextra -o "$work/generate_sounds" "$here"/*.cpp
"$work/generate_sounds" "$seed" "$work/wav"

# The characters' greetings are spoken, then given a little presence and room.
#   name, voice, pitch (0-99), words per minute, words
speak() {
  espeak-ng -v "$2" -p "$3" -s "$4" -w "$work/raw_$1.wav" "$5"
  sox -R "$work/raw_$1.wav" "$work/wav/$1.wav" highpass 100 lowpass 7500 equalizer 2800 1q 3 \
    reverb 18 50 40 pad 0 0.15 norm -1.5 fade 0.01 0 0.08
}
speak helloF1   en+f3 55 150 "Hello, stranger. Looking for something special?"
speak helloM1   en+m3 40 150 "Welcome! Fine guns, fair prices."
speak helloM2   en+m1 30 140 "Hey there. Need a companion for the tombs?"
speak helloM3   en+m2 35 150 "Good to see you back in one piece."
speak helloMUd1 en+m7 20 130 "Hmm? What do you want?"
speak helloF2   en+f2 60 160 "Hi! Be careful down there."

out="$root/assets/sound"
rm -rf "$out"
mkdir -p "$out"
# -R: the same input gives the same file (fixed stream serial); -D: no dither noise added.
find "$work/wav" -name '*.wav' | sort | while read -r wav; do
  rel=${wav#"$work/wav/"}
  ogg="$out/${rel%.wav}.ogg"
  mkdir -p "$(dirname "$ogg")"
  sox -R -D "$wav" -C 3 "$ogg"
  # Lossy coding overshoots the peaks of hard, driven sounds: bring those back under -1 dB.
  peak=$(sox "$ogg" -n stat 2>&1 | awk '/Maximum amplitude/{print $3}')
  if awk -v p="$peak" 'BEGIN{exit !(p > 0.89)}'; then
    sox -R -D "$wav" -C 3 "$ogg" vol "$(awk -v p="$peak" 'BEGIN{print 0.84 / p}')"
  fi
done
echo "sound bank: $(find "$out" -name '*.ogg' | wc -l) clips, $(du -sh "$out" | cut -f1) in $out"
