# The scan core: a letter page at 300 dpi in colour from the simulator's
# glass through pnqtSCW into a DIB, and on to a JPEG file through the data
# director, beside the raw Cpd scan of the same bytes through the client
# library in the same run.
pnqt_benchmark(scan
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scan_bench.cpp
  LIBS pnqt_server_testing pnqt_sim pnqt_common platform_com platform_files platform_modules platform_kernel)
add_dependencies(bench_scan pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1)
