#!/usr/bin/env bash
# A session in a window under Xvfb, driven by xdotool as a person at the mouse and keys would
# (the settings opened, the sound switch flipped, back out, PLAY, a map), recorded with --record,
# then replayed headless: the replay must pass the recording's closing expectations.
#   window_record.sh GAME OUT.scn
set -euo pipefail
game=$1
scn=$2
for tool in xvfb-run xdotool; do
  command -v "$tool" > /dev/null || { echo "window_record: $tool is missing (tools/setup.sh installs it)"; exit 1; }
done
rm -f "$scn"
cat > "$scn.drive" << 'DRIVE'
set -euo pipefail
# No frame limit: under Xvfb nothing paces a window (no vsync), so a fixed number of frames could
# end the session before the clicks; the session ends when the person is done, as a window closes.
"$GAME" --record "$SCN" --store "" --size 1280x720 > "$SCN.log" 2>&1 &
pid=$!
win=$(xdotool search --sync --onlyvisible --pid "$pid" 2> /dev/null | head -1)
# Window coordinates run from the top left; the game's from the bottom left of its 720 rows.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.3; }
sleep 1
click 470 445   # SETTINGS
click 720 400   # the sound switch
xdotool key --window "$win" Escape
sleep 0.3
click 470 330   # PLAY
click 345 395   # DESERT
sleep 1
kill -TERM "$pid"   # the game finishes its frame, closes the recording and exits
wait "$pid"
DRIVE
# Under the sanitizers the window's session is not checked for leaks: the X, D-Bus and GL
# libraries behind a real window keep allocations until exit, some from libraries already unloaded
# by then (which no suppression can name). The headless replay below is checked as every run is.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  GAME=$game SCN=$scn xvfb-run -a -s "-screen 0 1280x720x24" bash "$scn.drive"
rm -f "$scn.drive"
lines=$(grep -c -E '^(mouse|pointer move|hold|release|finger)' "$scn" || true)
if [ "$lines" -lt 4 ]; then
  echo "window_record: the recording holds $lines input lines; the clicks did not reach the game"
  cat "$scn.log"
  exit 1
fi
"$game" --scenario "$scn" --store ""
