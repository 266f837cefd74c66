# The service library's exports in one process, against the fake transport
# plug-in: the calls per second of a cheap export on an open printer, and
# print throughput in 64 KiB pieces beside memcpy of the same pieces.
pnqt_benchmark(service
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/service_bench.cpp
  LIBS pnqt_service_api)
add_dependencies(bench_service FakeTransport)
