// The gauges an ink display holds, for both generations: up to four host
// controls, how many are in use, and the count that the ink record's style
// asks for (1 four gauges, 2 two, anything else one; the others hidden).
#pragma once

#include "ui/util/HostRecords.h"

namespace ui::util {

template <class Tank>
struct InkTankSet {
  Tank* tanks[4] = {};
  int count = 1;

  // Takes the first `given` gauges (the rest of the set emptied), each with
  // its picture set.
  template <class BmpType>
  void take(int given, Tank* const (&from)[4], const BmpType (&types)[4]) {
    for (int i = 0; i < 4; ++i) {
      tanks[i] = i < given ? from[i] : nullptr;
      if (tanks[i]) tanks[i]->SetBmpType(types[i]);
    }
    count = given;
  }
  // All four, counted by the record's style; those not in use are hidden.
  template <class BmpType>
  void takeByStyle(Tank* const (&from)[4], const BmpType (&types)[4], const INKINFO* ink) {
    take(4, from, types);
    const DWORD style = ink ? ink->InkStyle : 0;
    count = style == 1 ? 4 : style == 2 ? 2 : 1;
    for (int i = count; i < 4; ++i)
      if (tanks[i] && tanks[i]->m_hWnd) tanks[i]->ShowWindow(SW_HIDE);
  }
  template <class BmpType>
  int setBmpType(BmpType type) {
    for (int i = 0; i < count; ++i)
      if (tanks[i]) tanks[i]->SetBmpType(type);
    return count;
  }
  Tank* at(int index) const { return index >= 0 && index < 4 ? tanks[index] : nullptr; }
};

}  // namespace ui::util
