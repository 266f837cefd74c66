# The center's application list: CreateAppList over the root's fixed drives
# (a drive of 20,000 files in 2,000 folders beside drive C), beside a plain
# walk of the same drives in the same run.
pnqt_benchmark(center
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/center_bench.cpp
  LIBS PNQTautl platform_files platform_kernel platform_base)
add_dependencies(bench_center pnqtjswr wxhdcfg)
