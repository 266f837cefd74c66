# The task framework: a letter page at 300 dpi in colour scanned into a JPEG
# file by a task on the scan-task base through DoTask (the task made, the
# scan core loaded beside PNQTafcn, the settings translated, the device's
# status and the memory checked, the page sent, the task destroyed), beside
# the scan core's SendImage of the same page in the same run; and the same
# page through the scan-to-file task (the save dialog answered at once); and
# a panel press from its stored request through the request entry to the
# clipboard, beside the scan core's SendImage to the clipboard; and Scan
# pressed on the device's panel through the device monitor and rundll32 to
# the application (the tests' double) started with its file, beside a raw
# scan job of the same bytes.
pnqt_benchmark(tasks
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tasks_bench.cpp
  LIBS center_tasks_testing PNQTafcn pnqtutil pnqt_devmon_testing pnqt_server_testing pnqt_sim pnqt_common platform_com
       platform_files platform_modules platform_kernel)
add_dependencies(bench_tasks pnqtSCW iptk pnqtDDS PNQTcomc PNQTcoms PNQTprox PNQTserv PNQTusb1 pnqtaior pnqtjswr
                 pnqtmon rundll32 wxhdcfg kernel32 scan_monitor_program_double scan_director_application_double)
