# The DOV3 print road into the simulated network device on loopback: print
# throughput through the print connection (session, NPA layer, DOV3
# protocol, TCP adapter over the ws2_32 binding) beside the same bytes
# written on a plain host TCP socket into the same device's listener, in
# one run.
pnqt_benchmark(dov3
  SOURCES dov3_bench.cpp
  LIBS pnqt_dov3_session pnqt_sim platform_net_testing Threads::Threads)
add_dependencies(bench_dov3 ws2_32)

# DOV3 discovery of 1, 10, 100 and 250 simulated devices on one subnet of a
# private network namespace: the host-configuration discovery client's pass
# (its answer wait) beside a plain socket that broadcasts the same query and
# stops at the last answer, in one run. Needs root for the namespace.
pnqt_benchmark(dov3discovery
  SOURCES dov3discovery_bench.cpp
  LIBS pnqt_dov3_hostconfig pnqt_sim platform_net_testing Threads::Threads)
add_dependencies(bench_dov3discovery ws2_32)
