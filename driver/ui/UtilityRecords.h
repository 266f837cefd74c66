// Records of the utility library that the interface library fills for the
// printing preferences: the printer's port and its ink cartridges.
#pragma once

#include "platform/base/base.h"

namespace driver::ui {

// The interface library fills iPortType, iBidiLevel (always 2) and
// SerialNumber and leaves iRes 0.
struct PORTINFO {
  INT iPortType;
  INT iBidiLevel;
  char SerialNumber[32];
  INT iRes;
};
static_assert(sizeof(PORTINFO) == 44);

// The interface library fills only the logical cartridge ids (defaults 80
// and 48) and leaves the rest 0.
struct INKINFO {
  INT InkStyle;
  INT InkPercent1;
  INT InkPercent2;
  INT InkPercent3;
  INT InkPercent4;
  INT InkPercent5;
  INT InkPercent6;
  INT InkPercent7;
  INT InkPercent8;
  INT InkPercent9;
  INT InkPercent10;
  INT iChangedCartCount1;
  INT iChangedCartCount2;
  INT iLogCartID1;
  INT iLogCartID2;
  INT iPhysCartID1;
  INT iPhysCartID2;
  INT iSavedCartID1;
  INT iSavedCartID2;
  INT iCart1AlignRequired;
  INT iCart2AlignRequired;
};
static_assert(sizeof(INKINFO) == 21 * 4);

inline constexpr INT kDefaultCartridge1 = 80;
inline constexpr INT kDefaultCartridge2 = 48;

}  // namespace driver::ui
