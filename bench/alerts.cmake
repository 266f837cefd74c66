# The status alert library: an alert from the host's call to its window's
# first idle, beside a plain dialog of the same template.
pnqt_benchmark(alerts
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/alerts_bench.cpp
  LIBS platform_user platform_modules)
add_dependencies(bench_alerts pnqtpsw pnqtpswr pnqtpswb wxhdcfg pnqtjswr)
