# The center's e-mail page, from its button's click to the message in the
# root's outbox: a colour photo of a 4 x 6 inch area of the simulator's glass
# on USB scanned through the e-mail task (the person's attachment name given
# at once) and the scan core into an attachment of a message of the layer's
# mail client; beside the scan core's raw scan of the same area, resolution
# and colour. The framework shows its dialogs from the task dialogs library
# beside itself: in a build with the tests, the scripted double of the
# program folder answers the attachment dialog.
pnqt_benchmark(email_page
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/email_page_bench.cpp
  LIBS center_app_send_pages PNQTafcn PNQTactl pnqt_server_testing pnqt_sim pnqt_common platform_classlib
       platform_user platform_mapi platform_registry platform_files platform_modules platform_kernel)
add_dependencies(bench_email_page center_app_resources pnqtactr pnqtjswr pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms
                 PNQTprox PNQTserv PNQTusb1 PNQTatg pnqtatgr wxhdcfg)
# Without the tests the program folder holds no double: the real task
# dialogs lie beside the framework, as the center's own folder has them.
if(NOT PNQT_TESTS)
  add_custom_command(TARGET bench_email_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink center-dialogs/PNQTatg.so ${CMAKE_BINARY_DIR}/bin/PNQTatg.so
    COMMAND ${CMAKE_COMMAND} -E create_symlink center-dialogs/pnqtatgr.so ${CMAKE_BINARY_DIR}/bin/pnqtatgr.so)
endif()
