// The device record's life and its validity test.
#include "driver/render/Device.h"

#include "driver/render/Gate.h"
#include "driver/render/UsageCounters.h"
#include "driver/render/journal/JournalState.h"

namespace driver {

DEVICE::DEVICE() = default;
DEVICE::~DEVICE() = default;

bool IsValidDevice(const DEVICE* device) {
  return device && (device->wOrientTag == kPortraitTag || device->wOrientTag == kLandscapeTag);
}

}  // namespace driver
