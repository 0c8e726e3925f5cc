#!/usr/bin/env bash
# Builds what the program needs (host, plug-in, libraries, language files,
# images), not the tests, and starts the host application with the simulated
# phone. Arguments are passed to the host (for example --lang th).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The same tree as scripts/test.sh, so that neither rebuilds the other's work.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target calendar-host CalendarUIPlugin calendar_resources
exec build/bin/calendar-host "$@"
