# Registry value reads and writes through the Win32 calls, beside raw SQLite
# prepared statements on a comparable table.
pnqt_benchmark(registry
  SOURCES registry_bench.cpp
  LIBS platform_registry PkgConfig::SQLITE3)
