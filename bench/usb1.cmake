# The USB transport's print path into the device simulator: print throughput
# through the service library's QmxWritePrinter and the plug-in, and through
# the plug-in's print connection alone, beside the same bytes written straight
# into the simulator's pipe (the link's ceiling); and the cost of one empty
# job (open to true end of job) and of one job's connection.
pnqt_benchmark(usb1
  SOURCES usb1_bench.cpp
  LIBS pnqt_usb1 pnqt_sim)
add_dependencies(bench_usb1 PNQTserv PNQTusb1)
