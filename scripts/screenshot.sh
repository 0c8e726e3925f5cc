#!/usr/bin/env bash
# Builds the program (not the tests) and takes a screenshot of the host with the calendar page
# under a virtual X display (Xvfb), in one language.
# Usage: scripts/screenshot.sh [en|th|ar] [FILE] [more host arguments...]
set -euo pipefail
lang=${1:-en}
file=${2:-calendar-$lang.png}
shift $(( $# < 2 ? $# : 2 ))
case "$file" in /*) ;; *) file="$PWD/$file" ;; esac
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${CALENDAR_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target calendar-host CalendarUIPlugin calendar_resources
# The host's own platform choice must not win over the X display.
env -u QT_QPA_PLATFORM xvfb-run -a -s "-screen 0 1400x900x24" \
  "$build"/bin/calendar-host --lang "$lang" --screenshot "$file" "$@"
echo "screenshot: $file"
