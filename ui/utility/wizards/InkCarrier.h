// What sits in the print-head carrier, named from the two cartridge ids of
// an ink record: the pages choose their pictures, texts and alignment
// pages by it.
#pragma once

#include "ui/util/HostRecords.h"

enum CarrierState : int {
  DUALHEAD_MISSING_AND_MISSING = 0,
  DUALHEAD_INVALID_AND_INVALID = 1,
  DUALHEAD_INVALID_AND_K = 2,
  DUALHEAD_INVALID_AND_MISSING = 3,
  DUALHEAD_INVALID_AND_COLOR = 4,
  DUALHEAD_K_AND_INVALID = 5,
  DUALHEAD_COLOR_AND_INVALID = 6,
  DUALHEAD_MISSING_AND_INVALID = 7,
  DUALHEAD_CMY_AND_K = 8,
  DUALHEAD_K_AND_CMY = 9,
  DUALHEAD_CMY_AND_KCM = 10,
  DUALHEAD_K_ONLY = 11,
  DUALHEAD_CMY_ONLY = 12,
  DUALHEAD_INVALID_ONLY = 13,
  DUALHEAD_MISSING_AND_K = 14,
  DUALHEAD_MISSING_AND_CMY = 15,
  DUALHEAD_K_AND_MISSING = 16,
  DUALHEAD_CMY_AND_MISSING = 17,
  SINGLEHEAD_K = 18,
  SINGLEHEAD_CMY = 19,
  SINGLEHEAD_MISSING = 20,
  SINGLEHEAD_INVALID = 21,
  UNKNOWN = 22,
};

// The state of `ink`'s carrier; `printStyle` and `headFormat` are the
// numeric values of "IDO_PRINTSTYLE" and "IDO_PRINTHEADFORMAT".
CarrierState CarrierStateFor(const INKINFO& ink, DWORD printStyle, DWORD headFormat);
const char* CarrierStateName(int state);

class InkCarrier {
 public:
  InkCarrier() = default;
  virtual ~InkCarrier() = default;
  // Classifies `ink` with the edition's options and logs the result.
  void GetCarrierState(INKINFO ink);
  int m_CarrierState = UNKNOWN;
};
