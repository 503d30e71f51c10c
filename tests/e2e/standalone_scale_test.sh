#!/usr/bin/env bash
# End-to-end test of the standalone app under a private X server, driven with real X input:
# the window opens with the editor at 100 % (1100 x 864); a right-click on the editor's
# background opens the scale menu; choosing "75%" shrinks the editor to 825 x 648 and writes
# uiScale 0.75 to the settings file. Runs with a temporary home folder; exits non-zero on failure.
#
# Usage: tests/e2e/standalone_scale_test.sh [path/to/Standalone/VEXOLOT] [folder for screenshots]
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
app="${1:-$here/../../build/VEXOLOT_artefacts/RelWithDebInfo/Standalone/VEXOLOT}"
shots="${2:-${TMPDIR:-/tmp}}"
source "$here/standalone_session.sh"

start_session "$app"
settings="$XDG_CONFIG_HOME/Orvane Audio/VEXOLOT/settings.xml"

# --- 100 %: the editor fills its 1100 x 864 canvas ----------------------------------------------
mkdir -p "$shots"
screenshot "$shots/vexolot-e2e-100.png"
area="$(editor_area "$shots/vexolot-e2e-100.png")" || fail "no editor in the window at 100 %"
read -r x y width height <<<"$area"
[ "$width $height" = "1100 864" ] || fail "editor at 100 % is ${width} x ${height}, expected 1100 x 864"
read -r window_width window_height <<<"$(window_size)"
frame_width=$(( window_width - width ))
frame_height=$(( window_height - height ))
echo "100 %: editor ${width} x ${height} at ($x, $y) in a ${window_width} x ${window_height} window"

# --- Right-click between the sections (editor point 5, 300) and pick "75%" -----------------------
xdotool mousemove --window "$app_window" $(( x + 5 )) $(( y + 300 ))
xdotool click 3
find_menu() { menu="$(xdotool search --onlyvisible --name '^menu$' 2>/dev/null | head -n 1)"; [ -n "$menu" ]; }
wait_until 10 find_menu || fail "the right-click opened no menu"
read -r menu_width menu_height <<<"$(xwininfo -id "$menu" | awk '/^ +Width:/ { w = $2 } /^ +Height:/ { h = $2 } END { print w, h }')"
# Three equal items: "75%", "85%", "100%". Click the middle of the first.
xdotool mousemove --window "$menu" $(( menu_width / 2 )) $(( menu_height / 6 ))
sleep 0.3
xdotool click 1

expected_size="$(( 825 + frame_width )) $(( 648 + frame_height ))"
window_is_smaller() { [ "$(window_size)" = "$expected_size" ]; }
wait_until 10 window_is_smaller || fail "window is $(window_size) after choosing 75%, expected $expected_size"
sleep 1

screenshot "$shots/vexolot-e2e-75.png"
area="$(editor_area "$shots/vexolot-e2e-75.png")" || fail "no editor in the window at 75 %"
read -r x y width height <<<"$area"
[ "$width $height" = "825 648" ] || fail "editor at 75 % is ${width} x ${height}, expected 825 x 648"
echo "75 %: editor ${width} x ${height} at ($x, $y) in a $(window_size | tr ' ' x) window"

# --- The settings file remembers the choice ------------------------------------------------------
[ -f "$settings" ] || fail "no settings file at $settings"
scale="$(sed -n 's/.*uiScale="\([^"]*\)".*/\1/p' "$settings" | head -n 1)"
awk -v s="$scale" 'BEGIN { exit !(s != "" && s - 0.75 < 0.01 && 0.75 - s < 0.01) }' \
    || fail "settings file says uiScale=\"$scale\", expected 0.75: $(cat "$settings")"
echo "settings file: uiScale=\"$scale\""
echo "PASS (screenshots in $shots)"
