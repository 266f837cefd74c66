# Kernel objects: an uncontended named mutex, and the signal-to-wake latency
# of events between two threads and between two processes (the test peer of
# the kernel module answers the pings of the second process).
pnqt_benchmark(kernel
  SOURCES kernel_bench.cpp
  LIBS platform_kernel)
add_dependencies(bench_kernel kernel_test_peer)
