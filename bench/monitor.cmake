# The print monitor end to end: a file printed with the print command
# through the spooler process, PNQTlmpm, the client library, the server,
# the service library and the USB plug-in into the simulator, beside the
# simulator's raw pipe; the time to a one-page job's first byte, and from the
# command to the job printed beside the same page written raw.
pnqt_benchmark(monitor
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/monitor_bench.cpp
  LIBS pnqt_server_testing pnqt_sim pnqt_common platform_spooler platform_kernel)
add_dependencies(bench_monitor PNQTlmpm PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1 spoolsv pnqtprint)
