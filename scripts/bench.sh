#!/usr/bin/env bash
# Builds the benchmarks in a Release tree and runs them: one "NAME: VALUE
# (target <= T)" line per figure on standard output, remarks on standard error.
# Arguments go to both programs (for example --runs 5, or --only load,search;
# calendar-bench: sort, paint; calendar-bench-host: memory, load, search,
# delete). Fails when a figure misses its target or a benchmark's check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
build=build-release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCALENDAR_BUILD_TESTS=OFF >/dev/null
# Build output goes to standard error, so that standard output holds the figures only.
cmake --build "$build" -j"$(nproc)" --target calendar-bench calendar-bench-host >&2
# Qt's offscreen platform chatters on standard error; the figures are on standard output.
status=0
QT_QPA_PLATFORM=offscreen "$build/bin/calendar-bench" "$@" 2> >(grep -v -e 'does not support' -e 'XDG_RUNTIME_DIR' >&2) || status=1
QT_QPA_PLATFORM=offscreen "$build/bin/calendar-bench-host" "$@" 2> >(grep -v -e 'does not support' -e 'XDG_RUNTIME_DIR' >&2) || status=1
exit "$status"
