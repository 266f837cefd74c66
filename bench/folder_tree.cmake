# The file view's folder tree pane: its first show to the filled tree over a
# folder of 2,000 folders, beside a plain walk of the same folders in the
# same run.
pnqt_benchmark(folder_tree
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/folder_tree_bench.cpp
  LIBS center_app_folder_pane PNQTactl PNQTautl pnqtutil platform_classlib platform_shell platform_user
       platform_registry platform_files platform_modules platform_kernel platform_base)
add_dependencies(bench_folder_tree center_app_resources pnqtactr pnqtjswr wxhdcfg)
