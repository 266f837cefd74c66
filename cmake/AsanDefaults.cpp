// Linked into every program and test program of an AddressSanitizer build:
// the tool reads these defaults before the environment's ASAN_OPTIONS, which
// can still override them.
//
// The runtime of GCC 12 keeps its own record of each thread's dynamic TLS
// blocks (the TLS of libraries loaded at run time), guessing a block's extent
// from a header older C libraries put before it. Today's C library puts no
// such header there: a block that happens to start 16 bytes past a page
// boundary has the allocator's own chunk header read as an address, and the
// leak check's tracer then faults scanning it ("Tracer caught signal 11")
// and fails the program at exit. Without the record the leak check still
// sees those blocks: the dynamic linker allocates them, and the tool treats
// what the linker allocates as reachable and scans it.
extern "C" const char *__asan_default_options() {
  return "intercept_tls_get_addr=0";
}
