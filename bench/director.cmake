# The data director: a letter page at 300 dots per inch in colour sent to a
# JPEG file through the loaded library, beside the layer's own JPEG encoding
# and whole-file write of the same page in the same run.
pnqt_benchmark(director
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/director_bench.cpp
  LIBS pnqt_scan_support platform_gdi platform_files platform_modules platform_kernel)
add_dependencies(bench_director pnqtDDS)
