# The center's main window: AIOMainDlg from its building to its first idle,
# beside a plain dialog of its template in the same run.
pnqt_benchmark(center_main
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/center_main_bench.cpp
  LIBS center_app_main_dialog platform_classlib platform_user platform_modules platform_base)
add_dependencies(bench_center_main center_app_resources pnqtjswr wxhdcfg)
