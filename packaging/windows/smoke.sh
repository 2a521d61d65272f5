#!/usr/bin/env bash
# The Windows folder under Wine and Xvfb: tesmara.exe is a GUI program (no
# console window), every operation window, filled in, generated and saved,
# writes the same bytes as the Linux build, and tesmara.exe driven through a
# hole puts the same bytes in its workspace.
# Usage: smoke.sh ROOT WINDOWS_BUILD_DIR FOLDER QT_PREFIX
set -euo pipefail

root=$1
dir=$2
folder=$3
qt=$4
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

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
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$work/app/tesmara-shots.exe" \
    "$(winpath "$work/windows")" "$(winpath "$root/tests/golden")" >&2 ||
    fail "tesmara-shots.exe failed under Wine"
saved=0
for program in "$work"/linux/*.NC; do
    cmp "$program" "$work/windows/$(basename "$program")" || fail "$(basename "$program") differs"
    saved=$((saved + 1))
done
[ "$saved" -gt 0 ] || fail "no program was saved"
echo "windows smoke test: $saved saved programs equal to the Linux build's" >&2

# The program itself, as the operator uses it: its main window opens
# "单圆铣孔", the typical hole is typed in with real clicks and keys, and
# "多出" puts the same bytes in the workspace as the Linux build's program.
mkdir "$work/workspace"
export TESMARA_WORKSPACE
TESMARA_WORKSPACE=$(winpath "$work/workspace")
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    "$1/packaging/windows/drive.sh" wine "$2/tesmara.exe"
    status=$?
    wineserver -k
    exit $status' smoke "$root" "$folder" || fail "tesmara.exe did not open its windows"
(printf 'O100\r\n' && sed 's/$/\r/' "$root/tests/golden/circle-hole/typical.nc") |
    cmp - "$work/workspace/临时.NC" || fail "tesmara.exe put other bytes in the workspace"
echo "windows smoke test: tesmara.exe opened its windows, generated and added the typical hole" >&2
