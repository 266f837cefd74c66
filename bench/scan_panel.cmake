# Scan on the center's scan panel to a file, from the button's click to the
# file closed: a 4 x 6 inch area of the simulator's glass on USB in colour at
# 300 dpi through the scan-to-file task (the save dialog answered at once)
# and the scan core into a JPEG; beside the scan core's raw scan of the same
# area, resolution and colour.
pnqt_benchmark(scan_panel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/scan_panel_bench.cpp
  LIBS center_app_panels PNQTafcn PNQTactl pnqt_server_testing pnqt_sim pnqt_common platform_classlib platform_user
       platform_files platform_modules platform_kernel)
add_dependencies(bench_scan_panel center_app_resources pnqtactr pnqtjswr pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms
                 PNQTprox PNQTserv PNQTusb1 wxhdcfg)
