#!/usr/bin/env bash
# Builds the project and starts the host application with the simulated phone.
# Arguments are passed to the host (for example --screenshot page.png).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec build/bin/calendar-host "$@"
