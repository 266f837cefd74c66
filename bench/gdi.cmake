# Drawing: BitBlt and StretchBlt of a 2480 x 3508 24-bit page (A4 at 300
# dots per inch) beside memcpy of the same bytes in the same run, and the
# cost of drawing and measuring one line of text.
pnqt_benchmark(gdi
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_bench.cpp
  LIBS platform_gdi)
