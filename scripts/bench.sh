#!/usr/bin/env bash
# Builds the benchmark in a Release tree and runs it: one "NAME: VALUE" line
# per figure on standard output. Arguments go to calendar-bench (for example
# --runs 9, or --only load,search) and, with --runs, to calendar-bench-host
# (deleting through the real host window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_BUILD_TESTS=OFF >/dev/null
# Build output goes to standard error, so that standard output holds the figures only.
cmake --build "$build" -j"$(nproc)" --target calendar-bench calendar-bench-host >&2
# Qt's offscreen platform chatters on standard error; the figures are on standard output.
QT_QPA_PLATFORM=offscreen "$build/bin/calendar-bench" "$@" 2> >(grep -v -e 'does not support' -e 'XDG_RUNTIME_DIR' >&2)
QT_QPA_PLATFORM=offscreen "$build/bin/calendar-bench-host" "$@" 2> >(grep -v -e 'does not support' -e 'XDG_RUNTIME_DIR' >&2)
