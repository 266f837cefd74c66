# Files: opening and closing a file through the layer, the hot path of every
# log line, profile read and spool file.
pnqt_benchmark(files
  SOURCES files_bench.cpp
  LIBS platform_files)
