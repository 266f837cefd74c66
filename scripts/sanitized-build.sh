# The sanitizer build that scripts/test and scripts/fuzz share (sourced):
# clang, which compiles this tree in about two thirds of GCC's time and
# builds the libFuzzer targets, so the fuzz run needs no build of its own.
# The same options in both keep the one build folder's objects valid.
#   pnqt_configure_sanitized <build folder> [cmake arguments ...]
pnqt_configure_sanitized() {
  local build=$1
  shift
  # Line tables are all that sanitizer reports need; full debug information
  # makes the instrumented builds about a third slower to compile.
  cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DPNQT_SANITIZE=ON -DPNQT_TSAN=OFF -DPNQT_TESTS=ON "$@" >/dev/null
}
