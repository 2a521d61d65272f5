#!/usr/bin/env bash
# The Windows folder under Wine and Xvfb, as on a Chinese Windows (code page
# 936) with a 1366×768 screen: tesmara.exe is a GUI program (no console
# window); every operation window, filled in, generated and saved, writes the
# same bytes as the Linux build, and its pictures (the part turned, the
# timeline halfway, the variables) are kept in WINDOWS_BUILD_DIR/shots;
# tesmara-cli.exe draws a plot and writes a setup sheet with no window system
# at all; tesmara.exe driven through a hole puts the same bytes in its workspace.
# Usage: smoke.sh ROOT WINDOWS_BUILD_DIR FOLDER QT_PREFIX CACHE
set -euo pipefail

root=$1
dir=$2
folder=$3
qt=$4
cache=$5
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
screen="-screen 0 1366x768x24"

# A Chinese Windows: Wine takes its ANSI code page from the locale.
mkdir -p "$cache/locale"
[ -d "$cache/locale/zh_CN.UTF-8" ] || localedef -i zh_CN -f UTF-8 "$cache/locale/zh_CN.UTF-8"
export LOCPATH=$cache/locale LANG=zh_CN.UTF-8
wineserver -k 2>/dev/null || true

fail() {
    echo "windows smoke test: $*" >&2
    exit 1
}
winpath() {
    local path=${1//\//\\}
    echo "Z:$path"
}

# grep reads to the end: with pipefail, grep -q would fail the pipe by leaving early.
x86_64-w64-mingw32-objdump -p "$folder/tesmara.exe" | grep 'Subsystem.*Windows GUI' >/dev/null ||
    fail "tesmara.exe is not linked as a GUI program"

# The reference: the Linux build's windows, saved.
"$root/dev" build
xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/bin/tesmara-shots" "$work/linux" \
    "$root/tests/golden" >&2

# tesmara-shots.exe runs from a copy of the folder, as tesmara.exe does, with
# Qt's test library beside it, which the folder does not ship.
cp -r "$folder" "$work/app"
cp "$dir/bin/tesmara-shots.exe" "$qt/bin/Qt6Test.dll" "$work/app/"
xvfb-run -a -s "$screen" wine "$work/app/tesmara-shots.exe" \
    "$(winpath "$work/windows")" "$(winpath "$root/tests/golden")" >&2 ||
    fail "tesmara-shots.exe failed under Wine"
rm -rf "$dir/shots"
mkdir -p "$dir/shots"
cp "$work"/windows/*.png "$dir/shots/"
saved=0
for program in "$work"/linux/*.NC; do
    # The program punched back by a control on a pseudo-terminal: a picture
    # the Linux shots alone take, as Wine has no pseudo-terminal to offer.
    [ "$(basename "$program")" = received.NC ] && continue
    cmp "$program" "$work/windows/$(basename "$program")" || fail "$(basename "$program") differs"
    saved=$((saved + 1))
done
[ "$saved" -gt 0 ] || fail "no program was saved"
echo "windows smoke test: $saved saved programs equal to the Linux build's; pictures in $dir/shots" >&2

# tesmara-cli.exe's drawings need no window system: without a display, a
# missing plug-in or any dialog would end the command or hang it, not here.
# A Chinese Windows has its Chinese fonts in C:\Windows\Fonts; Wine's prefix
# gets one there, since the drawings read their fonts from that folder.
wineserver -k 2>/dev/null || true
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$WINEPREFIX/drive_c/windows/Fonts/"
cp "$root/tests/golden/circle-hole/typical.nc" "$work/typical.nc"
(
    unset DISPLAY
    timeout 120 wine "$folder/tesmara-cli.exe" plot "$(winpath "$work/typical.nc")" \
        -o "$(winpath "$work/plot.png")" >&2 || fail "tesmara-cli.exe plot failed"
    timeout 120 wine "$folder/tesmara-cli.exe" sheet "$(winpath "$work/typical.nc")" \
        -o "$(winpath "$work/工艺单.pdf")" >&2 || fail "tesmara-cli.exe sheet failed"
)
# Wine's desktop, started above without a display, would refuse the windows below.
wineserver -k 2>/dev/null || true
head -c 8 "$work/plot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "plot.png is no PNG"
pdftotext "$work/工艺单.pdf" - | grep -q '工艺单' || fail "the setup sheet holds no Chinese text"
cp "$work/plot.png" "$work/工艺单.pdf" "$dir/shots/"
echo "windows smoke test: tesmara-cli.exe drew a plot and a setup sheet without a display" >&2

# The program itself, as the operator uses it: its main window opens
# "单圆铣孔", the typical hole is typed in with real clicks and keys, "多出"
# adds it to the workspace and "汇出" writes the .NC file through the system's
# save dialog: the file holds the bytes of the Linux build's program.
mkdir "$work/workspace"
export TESMARA_WORKSPACE
TESMARA_WORKSPACE=$(winpath "$work/workspace")
xvfb-run -a -s "$screen" bash -c '
    "$1/packaging/windows/drive.sh" "$3" wine "$2/tesmara.exe"
    status=$?
    wineserver -k
    exit $status' smoke "$root" "$folder" "$(winpath "$work/export.NC")" ||
    fail "tesmara.exe did not open its windows"
[ -f "$work/export.NC" ] || fail "汇出 wrote no file"
(printf 'O100\r\n' && sed 's/$/\r/' "$root/tests/golden/circle-hole/typical.nc") >"$work/expected.NC"
start=$(grep -obUa 'O100' "$work/export.NC" | head -1 | cut -d: -f1)
[ -n "$start" ] || fail "the exported file holds no O100"
tail -c +"$((start + 1))" "$work/export.NC" | head -c "$(stat -c %s "$work/expected.NC")" |
    cmp - "$work/expected.NC" || fail "tesmara.exe exported other bytes than the Linux build's program"
cp "$work/export.NC" "$dir/shots/"
echo "windows smoke test: tesmara.exe opened its windows, generated, added and exported the typical hole" >&2
