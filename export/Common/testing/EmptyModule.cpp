// A module with nothing in it but its file name: the tests load it to get a
// module of another edition (GNctst.so: the "gn" brand).
extern "C" __attribute__((visibility("default"))) int TestModuleMarker() { return 1; }
