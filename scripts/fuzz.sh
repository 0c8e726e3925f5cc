#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, ASan + UBSan) and runs one of them for
# a set time.
#
# Usage: scripts/fuzz.sh NAME SECONDS [libFuzzer options...]
#        scripts/fuzz.sh list
# NAME is one of: datetext repeatrule accounts profilexml searchfilter icalimport.
#
# The corpus grows in <build>/corpus/NAME (seeded from fuzz/seeds/NAME and the
# merged corpus of earlier runs, fuzz/corpus/NAME); an
# input that breaks a check or crashes lands in <build>/artifacts/NAME/. Copy
# such an input to tests/reliability/fuzz-cases/NAME/ so that the test suite
# replays it. The build directory is build-fuzz unless CALENDAR_FUZZ_BUILD_DIR
# says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
fuzzers=(datetext repeatrule accounts profilexml searchfilter icalimport)

usage() {
  echo "usage: $0 NAME SECONDS [libFuzzer options...]   (NAME: ${fuzzers[*]})" >&2
  exit 2
}
[ $# -ge 1 ] || usage
if [ "$1" = list ]; then
  printf '%s\n' "${fuzzers[@]}"
  exit 0
fi
[ $# -ge 2 ] || usage
name=$1
seconds=$2
shift 2
[[ " ${fuzzers[*]} " == *" $name "* ]] || usage
[[ $seconds =~ ^[0-9]+$ ]] || usage

bash scripts/install-deps.sh
if ! dpkg-query -W -f='${Status}' clang libclang-rt-14-dev 2>/dev/null | grep -q 'install ok installed'; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

build=${CALENDAR_FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build"
# Several harnesses may be started at once: one configures and builds at a time.
(
  flock 9
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALENDAR_FUZZ=ON \
    -DCALENDAR_BUILD_TESTS=OFF -DCALENDAR_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target "fuzz_$name"
) 9>"$build/.build.lock"

root=$PWD
corpus=$root/$build/corpus/$name
artifacts=$root/$build/artifacts/$name
mkdir -p "$corpus" "$artifacts"
cp -n fuzz/seeds/"$name"/* fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
dict=()
[ -f fuzz/dicts/$name.dict ] && dict=(-dict="$root/fuzz/dicts/$name.dict")
# The profile file can be large; the other inputs are short texts.
max_len=4096
[ "$name" = profilexml ] && max_len=65536
[ "$name" = icalimport ] && max_len=16384

cd "$build/bin" # the harnesses find translations and images beside them
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 QT_LOGGING_RULES=${QT_LOGGING_RULES:-calendarui.debug=false}
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/sanitizers/ubsan.supp}
exec "./fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len="$max_len" \
  -print_final_stats=1 -artifact_prefix="$artifacts/" "${dict[@]}" "$@" "$corpus"
