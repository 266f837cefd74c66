# The DAZ1 print path into the device simulator: print throughput through
# the session, NPA layer, datagram protocol and UDP adapter, beside a plain
# UDP request/acknowledge loop of the same payload sizes (one datagram in
# flight, as the protocol has): the link's ceiling for that exchange.
pnqt_benchmark(daz1
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/daz1_bench.cpp ${PROJECT_SOURCE_DIR}/sim/testing/NetPeer.cpp
  LIBS pnqt_daz1_session pnqt_sim platform_net_testing Threads::Threads)
add_dependencies(bench_daz1 ws2_32)
