# The task dialogs: the one-page question from the task's call to its first
# idle, beside a plain dialog of the same template.
pnqt_benchmark(dialogs
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/dialogs_bench.cpp
  LIBS platform_user platform_modules)
add_dependencies(bench_dialogs PNQTatg pnqtatgr pnqtjswr wxhdcfg)
