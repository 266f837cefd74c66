// The interface library's devmode operations: the printer's devmode (or
// defaults), a caller's devmode merged into it, validation against the
// model, and the page geometry of the result.
#pragma once

#include "driver/common/DriverDevmode.h"

namespace driver::ui {

// Flag of GetPrinterDevmode: merge the input devmode into the result.
inline constexpr DWORD kMergeInput = 8;

// The printer's own devmode when it has a valid one of this driver, else
// the defaults (with any stored devmode merged in); with kMergeInput and an
// input, the input merged into that. False when the printer's information
// cannot be read.
bool GetPrinterDevmode(HANDLE printer, DriverDevmode& output, const WCHAR* printerName, const DEVMODEW* input,
                       DWORD flags);

// Takes the caller's settings that the record knows (each only when both
// records have its dmFields bit), clamped to the model; then validates and
// computes the page geometry. `input` is read no further than its own
// dmSize, and its private part only when it is a valid driver devmode; the
// fields a job takes of that part are checked (CheckDevmodeFields).
void MergeDevmode(DriverDevmode& record, const DEVMODEW& input);

// Paper, source and media type brought to values the model has.
void ValidateDevmode(DriverDevmode& record);

// Selects entry `index` of the quality lists.
void TakeQuality(DriverDevmode& record, int index);

}  // namespace driver::ui
