// The texts the driver asks of the preferences (PPGetStringSize,
// PPLoadString): a string of the resource library with every "&" removed,
// the best-quality text replaced in editions without it, and the custom
// paper size written from the record.
#pragma once

#include "driver/common/TzDevMode.h"
#include "platform/base/base.h"

#include <string>

// The text of string `id` for the record (which may be null).
std::string PreferencesText(UINT id, const TZDEVMODE* record);
// "W x L <unit>" of a custom size in 1/300 inch: whole millimetres for
// units 2, inches with one decimal (".5", "8.5") for any other unit.
std::string CustomSizeText(DWORD width, DWORD length, LONG units, const std::string& unitText);
