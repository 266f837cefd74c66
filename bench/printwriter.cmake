# The Cpd printer's print writer: a print job through the printer object and
# its writer thread into a connection that only counts bytes, in 64 KiB
# writes, beside memcpy of the same bytes in the same run.
pnqt_benchmark(printwriter
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printwriter_bench.cpp
  LIBS pnqt_service_cpd)
