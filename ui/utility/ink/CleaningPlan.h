// What a cleaning pass sends for the cartridges in the carrier: the
// cleaning file the host prints, the usage records it leaves, and the
// picture of the cartridges the wizard's later pages show.
#pragma once

#include "platform/base/base.h"

#include <string>

struct CleaningPlan {
  // The file's name after the product prefix; null for a carrier whose
  // cartridges have no cleaning (nothing may be sent for it).
  const char* suffix;
  // Usage records in the order they are written; 0 ends the list.
  WORD usage[2];
};

CleaningPlan CleaningPlanFor(int carrierState);
// The bare file name the host receives ("pnqtcln.out"); empty when the
// carrier has no cleaning.
std::string CleaningFileFor(int carrierState);
// The cartridge picture of the second and third pages.
UINT CleaningPictureFor(int carrierState, DWORD inkStyle);
