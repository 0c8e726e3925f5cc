#!/usr/bin/env bash
# Builds everything and runs the whole test suite three ways: the normal build,
# then under AddressSanitizer + UndefinedBehaviorSanitizer, then the suites that
# run the worker thread under ThreadSanitizer. Installs missing Debian packages
# first. Every stage runs even when an earlier one failed; the exit status is
# non-zero when any of them did.
#
# CALENDAR_TEST_STAGES picks stages (default "normal asan tsan").
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
jobs=$(nproc)
stages=${CALENDAR_TEST_STAGES:-normal asan tsan}
# Suites that start the worker thread: the data service, the list panel, the
# whole page, the host with the page, the scenarios and the reliability suites;
# and the calendar files', whose transfers read and write on two threads.
thread_suites='^(data|listpanel|page|host_page|scenario|rel|ical)_'
thread_targets='^((data|listpanel|page|scenario|rel|ical)_[a-z0-9_]+|host_page)$'
failed=()

stamp() { date +%s; }
run_stage() {
  local name=$1 start
  shift
  start=$(stamp)
  echo "=== $name: start"
  if "$@"; then
    echo "=== $name: passed in $(($(stamp) - start)) s"
  else
    echo "=== $name: FAILED after $(($(stamp) - start)) s"
    failed+=("$name")
  fi
}

configure() { # dir, extra cmake arguments
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# Test executables whose suites match a CTest name pattern, as build targets.
suite_targets() { # dir, pattern
  ninja -C "$1" -t targets all | sed -n 's/^\([A-Za-z0-9_]*\): phony$/\1/p' |
    grep -Ev '_autogen(_timestamp_deps)?$' | grep -E "$2" || true
}

normal() {
  configure build &&
    cmake --build build -j"$jobs" &&
    ctest --test-dir build --output-on-failure -j"$jobs"
}

asan() {
  configure build-asan -DCALENDAR_SANITIZE=address -DCALENDAR_BUILD_BENCH=OFF &&
    cmake --build build-asan -j"$jobs" &&
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
}

tsan() {
  configure build-tsan -DCALENDAR_SANITIZE=thread -DCALENDAR_BUILD_BENCH=OFF || return 1
  local targets
  targets=$(suite_targets build-tsan "$thread_targets")
  [ -n "$targets" ] || { echo "no thread suites found"; return 1; }
  # shellcheck disable=SC2086 # one target per word
  cmake --build build-tsan -j"$jobs" --target $targets &&
    ctest --test-dir build-tsan --output-on-failure -j"$jobs" -R "$thread_suites"
}

for s in $stages; do
  case $s in
    normal | asan | tsan) run_stage "$s" "$s" ;;
    *) echo "unknown stage: $s" >&2; failed+=("$s") ;;
  esac
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "FAILED stages: ${failed[*]}"
  exit 1
fi
echo "all stages passed: $stages"
