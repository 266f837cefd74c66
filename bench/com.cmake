# COM calls between processes: the round trip of a cheap Qmx call through
# proxy, the communication server and stub, beside a raw AF_UNIX ping-pong
# of the same sizes between two processes, and the calls per second of 32
# client threads.
pnqt_benchmark(com
  SOURCES com_bench.cpp
  LIBS pnqt_server_testing platform_com)
add_dependencies(bench_com PNQTcoms PNQTprox PNQTserv)
