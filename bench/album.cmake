# The center's album: NextPage to a stored page of four full-size photos
# until it is painted, beside decoding and scaling the same four files.
pnqt_benchmark(album
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/album_bench.cpp
  LIBS PNQTactl PNQTautl pnqtutil platform_classlib platform_gdi platform_user platform_files platform_kernel
       platform_base)
add_dependencies(bench_album pnqtactr iptk pnqtjswr wxhdcfg)
