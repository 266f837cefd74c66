# The job status library: a progress update from the host's call to the
# window's first idle beside a bare repaint of the same window, and the
# window from JSWInit to its first idle beside a plain dialog of the same
# template.
pnqt_benchmark(jobstatus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/jobstatus_bench.cpp
  LIBS platform_user platform_modules)
add_dependencies(bench_jobstatus pnqtjsw pnqtjswr pnqtjswb pnqtjsw_skins wxhdcfg)
