#!/usr/bin/env bash
# Regenerates docs/editor.png: the standalone app's editor at 100 %, captured under a private
# X server with a temporary home folder (your own presets and settings are not touched).
#
# Usage: scripts/make_screenshot.sh [path/to/Standalone/VEXOLOT] [output.png]
# Build the app first (make build, or the VEXOLOT_Standalone target).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
app="${1:-$root/build/VEXOLOT_artefacts/RelWithDebInfo/Standalone/VEXOLOT}"
output="${2:-$root/docs/editor.png}"
source "$root/tests/e2e/standalone_session.sh"

start_session "$app"
shot="$session_dir/window.png"
screenshot "$shot"
area="$(editor_area "$shot")" || fail "could not find the editor in the window"
read -r x y width height <<<"$area"
[ "$width $height" = "1100 864" ] || fail "editor is ${width} x ${height}, expected 1100 x 864 (is the scale 100 %?)"

# Only the editor, without the wrapper's title bar and border; no timestamps, so an unchanged
# editor gives an unchanged file.
mkdir -p "$(dirname "$output")"
convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage -strip "$output"
echo "wrote $output (${width} x ${height})"
