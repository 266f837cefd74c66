# The printing preferences: PPStart to its window's first idle, beside a
# plain dialog of the same template.
pnqt_benchmark(prefs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/prefs_bench.cpp
  LIBS platform_user platform_modules)
add_dependencies(bench_prefs pnqtprp pnqtprpr pnqtprpb wxhdcfg pnqtjswr)
