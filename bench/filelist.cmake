# The center's file list: a folder of 200 photos from SetCurrentDir to the
# last thumbnail in place, beside decoding and scaling the same files in a
# plain loop in the same run.
pnqt_benchmark(filelist
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/filelist_bench.cpp
  LIBS PNQTactl PNQTautl pnqtutil platform_classlib platform_gdi platform_user platform_files platform_kernel
       platform_base)
add_dependencies(bench_filelist pnqtactr iptk pnqtjswr wxhdcfg)
