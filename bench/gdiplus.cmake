# GDI+: thumbnails of a folder of photos through GdipGetImageThumbnail,
# beside the drawing module's own decode and halftone stretch of the same
# files in the same run.
pnqt_benchmark(gdiplus
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdiplus_bench.cpp
  LIBS platform_gdiplus platform_gdi platform_files)
