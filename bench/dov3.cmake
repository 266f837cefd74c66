# The DOV3 print road into the simulated network device on loopback: print
# throughput through the print connection (session, NPA layer, DOV3
# protocol, TCP adapter over the ws2_32 binding) beside the same bytes
# written on a plain host TCP socket into the same device's listener, in
# one run.
pnqt_benchmark(dov3
  SOURCES dov3_bench.cpp
  LIBS pnqt_dov3_session pnqt_sim platform_net_testing Threads::Threads)
add_dependencies(bench_dov3 ws2_32)
