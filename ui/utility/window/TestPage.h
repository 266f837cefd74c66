// Functions the pages, the window and the wizards share: the test page
// printed through the printer's own driver, the picture of a cartridge and
// the printer's sound switch.
#pragma once

#include "platform/classlib/classlib.h"

// Prints the standard test page (or the installation medium's alternate
// page when the edition asks for it) on the printer `printerName`.
void PrintTestPage(CString printerName);
// The bitmap resource of a logical cartridge id's picture.
UINT CartIdToBitmapId(int id);
// The printer's "Sound" setting; 1 (on) when it cannot be read.
DWORD GetSoundSetting(CString printerName);

// Where a page bitmap of `bitmapWidth` x `bitmapHeight` lands on a page
// whose physical size and offsets are given; empty when nothing can be
// drawn (no bitmap, no printable height).
struct TestPagePlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool drawn = false;
};
TestPagePlacement PlaceTestPage(int bitmapWidth, int bitmapHeight, int physicalWidth, int physicalHeight, int offsetX,
                                int offsetY);
