# The foundation runtime: the cost of a log call whose level is disabled (on
# every hot path) and of an enabled line beside raw appends of the same line.
pnqt_benchmark(common
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/common_bench.cpp
  LIBS pnqt_common)
