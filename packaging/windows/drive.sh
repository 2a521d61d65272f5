#!/usr/bin/env bash
# Runs inside Xvfb: PROGRAM... is started, "单圆铣孔" opened from its main window,
# the typical hole typed in with real clicks and keys, both check boxes ticked,
# "生成程序" and "多出" pressed; then "汇出" in the main window, its save
# dialog answered with the Windows path EXPORT and its thanks with Return.
# Usage: drive.sh EXPORT PROGRAM...
set -u
export_path=$1
shift
"$@" &
program=$!
main=$(timeout 120 xdotool search --sync --onlyvisible --name '^Tesmara$' | head -1)
[ -n "$main" ] || exit 1
sleep 2
xdotool mousemove --window "$main" 40 24 click 1
op=$(timeout 60 xdotool search --sync --onlyvisible --name '^单圆铣孔$' | head -1)
[ -n "$op" ] || exit 2
sleep 2
at() { xdotool mousemove --window "$op" "$1" "$2" click 1; sleep 0.3; }
for field in "80 34 100" "80 66 -50.5" "96 100 3" "96 132 1" "96 164 6" "96 196 2" \
    "96 228 20" "96 260 1200" "96 292 300"; do
    set -- $field
    at "$1" "$2"
    xdotool type --delay 30 -- "$3"
done
at 80 332
at 80 412
at 32 328
sleep 2
at 32 408
sleep 2
# "汇出" lies at 88, 176 (80 × 32) in the main window.
xdotool mousemove --window "$main" 128 192 click 1
sleep 5
xdotool type --delay 30 -- "$export_path"
xdotool key Return
sleep 5
xdotool key Return
sleep 2
kill "$program" 2>/dev/null
wait "$program" 2>/dev/null
exit 0
