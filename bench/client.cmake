# The client library: print throughput of whole jobs through client, server,
# service library and USB plug-in into the simulator, beside the service
# library alone, the simulator's raw pipe and a raw AF_UNIX stream of the
# same bytes; the round trip of a cheap call (and of one client buffer's
# write) beside a raw AF_UNIX ping-pong of the same frame sizes and the same
# call to the service library in this process.
pnqt_benchmark(client
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/client_bench.cpp
  LIBS pnqt_server_testing pnqt_sim pnqt_common platform_com platform_files platform_modules)
add_dependencies(bench_client PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1)
