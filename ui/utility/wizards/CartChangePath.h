// The decision made before a cartridge wizard is shown: from the ink
// record and the port, which positions are offered as new cartridges,
// whether the verification sheet is shown and whether an alignment is
// offered. Unusable cartridge ids are corrected in the record in place.
#pragma once

#include "ui/util/HostRecords.h"

struct CartChangePath {
  BOOL promptNewCart1 = 0;
  BOOL promptNewCart2 = 0;
  BOOL promptCartVerify = 0;
  BOOL promptAlignment = 0;
  // Per position: the position would need an alignment, or is to be
  // installed or verified.
  BOOL alignCart1 = 0;
  BOOL alignCart2 = 0;
  BOOL installCart1 = 0;
  BOOL installCart2 = 0;
};

// `printStyle` and `headFormat` are the numeric values of the options
// "IDO_PRINTSTYLE" and "IDO_PRINTHEADFORMAT" (0 when undefined).
CartChangePath DecideCartChangePath(INKINFO& ink, DWORD portType, BOOL fromPostInstall, DWORD printStyle,
                                    DWORD headFormat);

// CartChangePathDetermination() (declared with the utility window's
// neighbours) runs the decision on the window's own records and leaves the
// result in its prompt flags.
