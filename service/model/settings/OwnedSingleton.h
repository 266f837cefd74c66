// A process-wide singleton held by the object that starts and stops it (the
// service core, a transport's main object). Declared as members in start
// order, the holders make their singletons in that order and end them in
// the reverse order, and a start that throws part-way ends exactly what it
// made before the throw.
//
// The singletons keep their own accessors (exports may make them on demand
// without a start); a holder only decides when one ends. A holder made with
// Start::Adopt makes nothing and ends whatever exists when it goes: a library
// unloaded without a start tears the on-demand singletons down through the
// same members, in the same order, as a stop.
#pragma once

#include <utility>

class OwnedSingleton {
 public:
  enum class Start { Make, Adopt };
  using End = void (*)();

  // `make` runs only with Start::Make.
  template <class Make>
  OwnedSingleton(Start start, Make&& make, End end) : end(end) {
    if (start == Start::Make) std::forward<Make>(make)();
  }
  // A singleton made on first use elsewhere, ended here.
  explicit OwnedSingleton(End end) : end(end) {}
  ~OwnedSingleton() { end(); }

  OwnedSingleton(const OwnedSingleton&) = delete;
  OwnedSingleton& operator=(const OwnedSingleton&) = delete;

 private:
  End end;
};
