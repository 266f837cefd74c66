# The center's thumbnails: CThumbNail over a folder of 200 photos, beside
# decoding and scaling the same files with the layer's codecs alone in the
# same run.
pnqt_benchmark(center_thumbnails
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/center_thumbnails_bench.cpp
  LIBS PNQTautl platform_gdi platform_user platform_files platform_kernel platform_base)
add_dependencies(bench_center_thumbnails iptk pnqtjswr)
