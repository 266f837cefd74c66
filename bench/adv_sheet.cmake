# The center's advanced settings sheet: CAdvPropSheet on both records from
# DoModal to its first idle, beside a plain sheet of its four page templates
# in the same run.
pnqt_benchmark(adv_sheet
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/adv_sheet_bench.cpp
  LIBS center_app_adv_sheet PNQTactl platform_classlib platform_user platform_modules platform_base)
add_dependencies(bench_adv_sheet center_app_resources pnqtactr pnqtjswr wxhdcfg)
