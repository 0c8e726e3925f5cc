# Sanitizer and fuzzing builds.
#
#   CALENDAR_SANITIZE=address   AddressSanitizer + UndefinedBehaviorSanitizer
#   CALENDAR_SANITIZE=thread    ThreadSanitizer
#   CALENDAR_FUZZ=ON            libFuzzer harnesses under fuzz/ (clang only), with ASan + UBSan
#
# CALENDAR_SANITIZER_TEST_ENV holds the run-time options every test gets in such
# a build (suppression files of tests/sanitizers, abort on the first report).

set(CALENDAR_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan+UBSan) or 'thread' (TSan)")
set_property(CACHE CALENDAR_SANITIZE PROPERTY STRINGS "" address thread)
option(CALENDAR_FUZZ "Build the libFuzzer harnesses (clang; implies ASan+UBSan)" OFF)

set(CALENDAR_SANITIZER_DIR ${PROJECT_SOURCE_DIR}/tests/sanitizers)
set(CALENDAR_SANITIZER_TEST_ENV "")

# Sanitizer trees build with -O1 and line tables only: a third of the compile
# time of -O2 -g, and still readable stacks.
set(_calendar_sanitizer_opt -O1 -g1 -fno-omit-frame-pointer)

if(CALENDAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "CALENDAR_FUZZ needs clang (configure with CC=clang CXX=clang++)")
  endif()
  if(NOT CALENDAR_SANITIZE STREQUAL "" AND NOT CALENDAR_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "CALENDAR_FUZZ goes with ASan+UBSan only")
  endif()
  # Everything is instrumented for coverage; only the harnesses get libFuzzer's main.
  add_compile_options(${_calendar_sanitizer_opt} -fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(CALENDAR_SANITIZE STREQUAL "address")
  add_compile_options(${_calendar_sanitizer_opt} -fsanitize=address,undefined -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
  set(CALENDAR_SANITIZER_TEST_ENV
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
      "LSAN_OPTIONS=suppressions=${CALENDAR_SANITIZER_DIR}/lsan.supp:print_suppressions=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=${CALENDAR_SANITIZER_DIR}/ubsan.supp")
elseif(CALENDAR_SANITIZE STREQUAL "thread")
  add_compile_options(${_calendar_sanitizer_opt} -fsanitize=thread)
  add_link_options(-fsanitize=thread)
  # Debian's Qt is not built with ThreadSanitizer: what its own code copies or
  # frees through intercepted calls (memmove of the posted-event queue, the
  # wait condition of QThread) is left out, while its locks and thread
  # start/join still order our code (see tests/sanitizers/tsan.supp).
  set(CALENDAR_SANITIZER_TEST_ENV
      "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=${CALENDAR_SANITIZER_DIR}/tsan.supp")
elseif(NOT CALENDAR_SANITIZE STREQUAL "")
  message(FATAL_ERROR "CALENDAR_SANITIZE must be empty, 'address' or 'thread'")
endif()
