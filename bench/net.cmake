# The net layer on loopback: TCP stream throughput through the layer's send
# and recv (ws2_32.so loaded by name) beside plain host sockets, and the
# round trip of a UDP request and its reply the same two ways.
pnqt_benchmark(net
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/net_bench.cpp ${PROJECT_SOURCE_DIR}/platform/net/testing/RawSocket.cpp
  LIBS platform_modules platform_base Threads::Threads)
add_dependencies(bench_net ws2_32)
