# The printer driver: an A4 page at 600 dots per inch drawn by an
# application, rendered band by band by PNQTDR5C into the print engine
# double, beside drawing the same page once into one bitmap.
pnqt_benchmark(driver
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/driver_bench.cpp
  LIBS pnqt_driver_testing pnqt_driver_common platform_gdi_engine platform_gdi platform_spooler platform_modules
       platform_files)
add_dependencies(bench_driver PNQTDR5C driver_testing_rvkc wxhdcfg PNQTPCFG spoolsv)
