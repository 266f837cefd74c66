# The copy task from DoTask to the job printed: an area of the simulator's
# glass scanned by the scan core and printed on a printer of the system's
# driver through the spooler process, the port monitor, the client library
# and the server into the same device; beside the scan core's scan of the
# same area and the same number of bytes written raw into the printer's pipe.
pnqt_benchmark(copy
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/copy_bench.cpp
  LIBS PNQTafcn pnqt_driver_testing pnqt_driver_common pnqt_server_testing pnqt_sim pnqt_common platform_gdi_engine
       platform_gdi platform_spooler platform_com platform_files platform_modules platform_kernel)
add_dependencies(bench_copy pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1 PNQTDR5C
                 driver_testing_rvkc wxhdcfg PNQTPCFG PNQTlmpm spoolsv platform_spooler_qemfproc)
