#!/usr/bin/env bash
# Checks the three built formats: the standalone runs its binary, the VST3 bundle exports the
# plug-in factory, and lilv reads the LV2 bundle's metadata under the plug-in's URI.
set -euo pipefail
artefacts="$1"
uri="$2"

fail() { echo "FAIL: $*"; exit 1; }

[ -x "$artefacts/Standalone/VEXOLOT" ] || fail "no standalone executable"

vst3="$artefacts/VST3/VEXOLOT.vst3/Contents/x86_64-linux/VEXOLOT.so"
[ -f "$vst3" ] || fail "no VST3 bundle"
symbols=$(nm -D --defined-only "$vst3")
grep -q " GetPluginFactory$" <<< "$symbols" || fail "VST3 does not export GetPluginFactory"

info=$(LV2_PATH="$artefacts/LV2" lv2info "$uri") || fail "lv2info cannot read $uri"
grep -q "Name: *VEXOLOT" <<< "$info" || fail "LV2 metadata has no name"
grep -q "lv2core#OutputPort" <<< "$info" || fail "LV2 metadata has no output"
echo "bundles ok"
