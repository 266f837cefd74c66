# Copy Now on the center's copy panel, from the button's click to the job's
# last byte at the device: the copy task's scan of a 4 x 6 inch original of
# the simulator's glass printed on a printer of the system's driver through
# the spooler process, the port monitor, the client library and the server
# into the same device; beside the scan core's scan of the same area and the
# same number of bytes written raw into the printer's pipe.
pnqt_benchmark(copy_panel
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/copy_panel_bench.cpp
  LIBS center_app_panels PNQTafcn PNQTactl pnqt_driver_testing pnqt_driver_common pnqt_server_testing pnqt_sim
       pnqt_common platform_gdi_engine platform_gdi platform_spooler platform_com platform_classlib platform_user
       platform_files platform_modules platform_kernel)
add_dependencies(bench_copy_panel center_app_resources pnqtactr pnqtjswr pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms
                 PNQTprox PNQTserv PNQTusb1 PNQTDR5C driver_testing_rvkc wxhdcfg PNQTPCFG PNQTlmpm spoolsv
                 platform_spooler_qemfproc)
