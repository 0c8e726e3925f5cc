#!/usr/bin/env bash
# Builds the Debian package calendar-host_<version>_<arch>.deb in
# build-package/ (a tree without tests or benchmarks) and prints its path.
# Install it with: sudo apt install ./build-package/calendar-host_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh >&2
build=${CALENDAR_PACKAGE_BUILD_DIR:-build-package}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALENDAR_BUILD_TESTS=OFF -DCALENDAR_BUILD_BENCH=OFF >/dev/null
# Build output goes to standard error: standard output is the package's path.
cmake --build "$build" -j"$(nproc)" --target package >&2
ls -t "$PWD/$build"/calendar-host_*.deb | head -n 1
