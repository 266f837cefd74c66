# The printer utility library: the utility window from the host's XKUInit
# to its first idle, beside a plain dialog of the same template.
pnqt_benchmark(utility
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/utility_bench.cpp
  LIBS platform_user platform_modules)
add_dependencies(bench_utility pnqtxku pnqtxkur pnqtxkub wxhdcfg pnqtjswr)
