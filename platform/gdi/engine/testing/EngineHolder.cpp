// A module that links the drawing engine and nothing more: loaded by name,
// it brings the engine into a process whose program does not link it, as a
// printer driver's module does.
extern "C" int engineHolderVersion() { return 1; }
