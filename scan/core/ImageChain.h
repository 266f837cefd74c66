// The image record's processing, through the imaging toolkit, in this
// order: straightening (deskew), automatic cropping, rotation, resizing,
// then brightness, contrast, gamma and sharpness, then the colour mode
// (grey, or black and white by the threshold; a colour mode never adds
// colour to a grey scan), then inversion. Settings at their new record's
// values change nothing. The hue, saturation, white point, dither,
// descreen and text-edge settings have no operation of the toolkit and
// are kept for the logger only.
#pragma once

#include "scan/core/ScanCore.h"
#include "scan/toolkit/Iptk.h"

namespace scan {

// Processes the block in place (the toolkit replaces it): SC_OK, or
// SC_ERROR_BAD_DIB, SC_ERROR_IMAGE_BOUND, SC_ERROR_ARGUMENT for a setting
// the toolkit does not take. On failure `dib` is a block still to free.
int processImage(CIptk& toolkit, HGLOBAL& dib, const CImageInfo& info);

// The scan core's code of a toolkit answer.
int codeOfToolkit(int answer);

}  // namespace scan
