# Object-store messages: writing and reading a typical create-scan-job
# request and a request that carries a 1 MiB byte block, beside expat's raw
# parse of the same texts (no handlers) in the same run.
find_package(EXPAT REQUIRED)
pnqt_benchmark(objectstore
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/objectstore_bench.cpp
  LIBS pnqt_objectstore EXPAT::EXPAT)
