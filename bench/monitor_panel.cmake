# The device monitor: a USB panel press from the simulator's report to
# rundll32's call of the task framework's entry, beside the same report
# reaching a client's report callback through the client library and the
# server in the same run.
pnqt_benchmark(monitor_panel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/monitor_panel_bench.cpp
  LIBS pnqt_devmon_testing pnqt_server_testing pnqt_sim pnqt_common platform_com platform_files platform_modules)
add_dependencies(bench_monitor_panel pnqtmon PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1 wxhdcfg rundll32 kernel32)
