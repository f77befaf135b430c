#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a scratch prefix and checks what a desktop and a software centre will read from it.
#   check-install-layout.sh <build folder> <module folder, relative to the prefix>
set -euo pipefail

build=${1:?usage: check-install-layout.sh <build folder> <module folder>}
module_folder=${2:?usage: check-install-layout.sh <build folder> <module folder>}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

id=app.restova.Restova
binary=$prefix/bin/restova
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
hicolor=$prefix/share/icons/hicolor

[ -f "$binary" ] && [ -x "$binary" ] || fail "bin/restova is missing or not executable"

# desktop-file-validate exits 0 on warnings and hints, so anything it prints counts as a failure.
if [ -f "$desktop" ]; then
    if ! report=$(desktop-file-validate "$desktop" 2>&1) || [ -n "$report" ]; then
        fail "desktop entry does not validate: $report"
    fi
    exec_line=$(sed -n 's/^Exec=//p' "$desktop")
    [ -x "$prefix/bin/${exec_line%% *}" ] || fail "desktop entry runs '$exec_line', which is not in bin/"
    grep -qx "Icon=$id" "$desktop" || fail "desktop entry does not name the icon $id"
else
    fail "share/applications/$id.desktop is missing"
fi

# --strict fails on warnings and on infos too; only pedantic hints pass.
if [ -f "$metainfo" ]; then
    if ! report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then
        fail "metainfo does not validate: $report"
    fi
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" \
        || fail "metainfo does not launch $id.desktop"
else
    fail "share/metainfo/$id.metainfo.xml is missing"
fi

pngs=("$hicolor"/*/apps/"$id".png)
[ -e "${pngs[0]}" ] || fail "no hicolor PNG icons installed"
for png in "${pngs[@]}"; do
    [ -e "$png" ] || continue
    folder=$(basename "$(dirname "$(dirname "$png")")")
    actual=$(identify -format '%wx%h\n' "$png" 2>&1) || true
    [ "$actual" = "$folder" ] || fail "${png#"$prefix"/} is $actual, its folder says $folder"
done

# The modules the program loads as it needs them (playback at the first cue, the interface at the first
# window): where the program looks, complete, with their entries.
check_module() {
    local module=$prefix/$module_folder/$1.so
    if [ -f "$module" ]; then
        missing=$(ldd "$module" | grep 'not found' || true)
        [ -z "$missing" ] || fail "$1 lacks libraries: $missing"
        nm -D --defined-only "$module" | grep -qw "$2" || fail "$1 exports no $2"
    else
        fail "$module_folder/$1.so is missing"
    fi
}
check_module restova_audio_output restovaCreateAudioOutput
check_module restova_interface restovaCreateWindowMaker
# The program and its modules share the core library installed beside the modules.
if [ -x "$binary" ]; then
    missing=$(ldd "$binary" | grep 'not found' || true)
    [ -z "$missing" ] || fail "bin/restova lacks libraries: $missing"
fi

svg=$hicolor/scalable/apps/$id.svg
[ -s "$svg" ] && grep -q '<svg' "$svg" || fail "share/icons/hicolor/scalable/apps/$id.svg is missing or not an SVG"

if [ "$failures" -gt 0 ]; then
    echo "$failures install layout check(s) failed" >&2
    exit 1
fi
echo "install layout: binary, its modules, desktop entry, metainfo, ${#pngs[@]} PNG icons and the SVG icon are in place"
