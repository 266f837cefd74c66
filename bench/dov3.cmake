# The DOV3 print road into the simulated network device on loopback: print
# throughput through the print connection (session, NPA layer, DOV3
# protocol, TCP adapter over the ws2_32 binding) beside the same bytes
# written on a plain host TCP socket into the same device's listener, in
# one run.
pnqt_benchmark(dov3
  SOURCES dov3_bench.cpp ${PROJECT_SOURCE_DIR}/platform/net/testing/RawSocket.cpp
  LIBS pnqt_dov3_session pnqt_sim Threads::Threads)
add_dependencies(bench_dov3 ws2_32)
