# The multi-photo scan to file: the four photos of the simulator's default
# page from DoTask (the task made, the scan core loaded beside PNQTafcn, one
# scan of the bed cut into four JPEG files, each moved into the folder by
# the shell) to the last file closed, beside the scan core's cut of the same
# four rectangles alone and one raw scan job of the bed's bytes at the same
# resolution through the client library.
pnqt_benchmark(multiphoto
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/multiphoto_bench.cpp
  LIBS PNQTafcn pnqtutil pnqt_server_testing pnqt_sim pnqt_common platform_com platform_files platform_modules
       platform_kernel)
add_dependencies(bench_multiphoto pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1 pnqtaior pnqtjswr
                 wxhdcfg)
