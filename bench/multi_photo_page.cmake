# Several photos at once on the center's multi-photo page: from the action
# button's click to the last photo file closed in the folder (the photos of
# the simulator's default page found by a preview and the page's photo
# query), beside the scan core's raw scan of that glass at the page's 200
# dots per inch in colour.
pnqt_benchmark(multi_photo_page
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/multi_photo_page_bench.cpp
  LIBS center_app_photo_pages PNQTafcn PNQTactl PNQTautl pnqtutil pnqt_server_testing pnqt_sim pnqt_common platform_com
       platform_classlib platform_user platform_registry platform_files platform_modules platform_kernel)
add_dependencies(bench_multi_photo_page center_app_resources pnqtactr pnqtjswr wxhdcfg pnqtSCW iptk pnqtDDS PNQTcomc
                 PNQTcoms PNQTprox PNQTserv PNQTusb1)
