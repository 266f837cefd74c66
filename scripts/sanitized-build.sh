# The sanitizer builds of scripts/test and scripts/fuzz (sourced): clang,
# which compiles this tree with sanitizers in about two thirds of GCC's time
# and builds the libFuzzer targets beside the tests, so the fuzz run needs no
# build of its own. The same options in both scripts keep the one build
# folder's objects valid.
#   pnqt_configure_sanitized <build folder> address|thread [cmake arguments ...]
# address: AddressSanitizer and UndefinedBehaviorSanitizer; thread:
# ThreadSanitizer.
pnqt_configure_sanitized() {
  local build=$1
  local sanitizer=(-DPNQT_SANITIZE=ON -DPNQT_TSAN=OFF)
  [ "$2" = thread ] && sanitizer=(-DPNQT_SANITIZE=OFF -DPNQT_TSAN=ON)
  shift 2
  # Line tables are all that sanitizer reports need; full debug information
  # makes the instrumented builds about a third slower to compile.
  cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    "${sanitizer[@]}" -DPNQT_TESTS=ON "$@" >/dev/null
}
# Exported: a timed stage (scripts/stage.sh) runs it in a shell of its own.
export -f pnqt_configure_sanitized
