/*
 * Applies the corrections an image record asks for to a bitmap in global memory: geometry first,
 * then tone, colour depth and inversion. Toolkit calls that change the image receive the address
 * of the handle, and after each one the current handle is stored in dib, so the caller holds the
 * right block after a failure too. The first failure ends the chain, with the toolkit's answer
 * translated by codeOfToolkit().
 */
#include "scan/core/ImageChain.h"

#include "scan/core/ScanLog.h"

#include <cmath>
#include <cstring>
#include <string>

namespace scan {

namespace {

// The block's header (width, height, depth), or false.
bool headerOf(HGLOBAL dib, BITMAPINFOHEADER& header) {
  // The size is checked before the copy, so a block shorter than a header is never read. The copy
  // stays usable after the unlock.
  if (!dib || GlobalSize(dib) < sizeof header) return false;
  const void* bytes = GlobalLock(dib);
  if (!bytes) return false;
  std::memcpy(&header, bytes, sizeof header);
  GlobalUnlock(dib);
  return true;
}

}  // namespace

int codeOfToolkit(int answer) {
  switch (answer) {
    case IPTK_SUCCESS:
      return SC_OK;
    case IPTK_ERROR_BAD_IMAGE:
      return SC_ERROR_BAD_DIB;
    case IPTK_ERROR_NO_MEMORY:
      return SC_ERROR_IMAGE_BOUND;
    default:
      return SC_ERROR_ARGUMENT;
  }
}

int processImage(CIptk& toolkit, HGLOBAL& dib, const CImageInfo& info) {
  void* handle = dib;
  const auto step = [&](const char* what, int answer) {
    // The toolkit call is an argument of step(), so it has already run and handle is current. It
    // is stored before the answer is judged.
    dib = handle;
    if (answer != IPTK_SUCCESS)
      scwLog(1, std::string("ProcessImage: ") + what + " failed, toolkit rc=" + std::to_string(answer));
    return codeOfToolkit(answer);
  };
  int code = SC_OK;
  if (info.GetDeskew() && (code = step("deskew", toolkit.Deskew(&handle, nullptr))) != SC_OK) return code;
  if (info.GetAutoCrop() != SC_AUTOCROP_OFF) {
    RECT rect{};
    const int found = toolkit.GetCropRect(handle, info.GetAutoCrop(), &rect);
    // A white page keeps its whole.
    if (found == IPTK_SUCCESS) {
      if ((code = step("crop", toolkit.Crop(&handle, rect.left, rect.top, rect.right, rect.bottom))) != SC_OK)
        return code;
    } else if (found != IPTK_ERROR_NOT_FOUND) {
      return step("crop rectangle", found);
    }
  }
  // Full turns are skipped: 360 and -720 leave 0, while 450 is passed on as it is.
  if (info.GetRotateAngle() % 360 != 0 &&
      (code = step("rotate", toolkit.Rotate(&handle, info.GetRotateAngle(), 0))) != SC_OK)
    return code;
  if (info.GetResizePercent() != 100) {
    BITMAPINFOHEADER header{};
    if (!headerOf(static_cast<HGLOBAL>(handle), header) || info.GetResizePercent() <= 0) return SC_ERROR_ARGUMENT;
    // A negative height marks a bitmap stored top row first. Widening before the negation keeps
    // the smallest 32-bit value from overflowing.
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight) : header.biHeight;
    // Computed in 64 bits and kept at one pixel or more: 2550 at 50 percent gives 1275, and 1 at
    // 50 percent gives 0, raised to 1.
    const long long width = std::max(1LL, header.biWidth * static_cast<long long>(info.GetResizePercent()) / 100);
    const long long tall = std::max(1LL, height * info.GetResizePercent() / 100);
    if (width > 0x7FFFFFFF || tall > 0x7FFFFFFF) return SC_ERROR_IMAGE_BOUND;
    if ((code = step("resize", toolkit.Resize(&handle, static_cast<int>(width), static_cast<int>(tall), 0, 0))) !=
        SC_OK)
      return code;
  }
  if (info.GetBrightness() != 0 &&
      (code = step("brightness", toolkit.AdjustBrightness(&handle, info.GetBrightness()))) != SC_OK)
    return code;
  if (info.GetContrast() != 0 &&
      (code = step("contrast", toolkit.AdjustContrast(&handle, info.GetContrast()))) != SC_OK)
    return code;
  if (info.GetGamma() != 1.0f && (code = step("gamma", toolkit.AdjustGamma(&handle, info.GetGamma()))) != SC_OK)
    return code;
  if (info.GetSharpness() != 0 && (code = step("sharpness", toolkit.Sharpen(&handle, info.GetSharpness()))) != SC_OK)
    return code;
  // Read afresh, because the steps above may have replaced the block.
  BITMAPINFOHEADER header{};
  if (!headerOf(static_cast<HGLOBAL>(handle), header)) return SC_ERROR_BAD_DIB;
  const int mode = info.GetColorMode();
  // Threshold mode converts whatever is not yet 1 bit deep; grayscale converts only above 8 bits,
  // so a 1-bit image stays as it is.
  if ((mode == SC_COLOR_THRESHOLD && header.biBitCount != 1) || (mode == SC_COLOR_GRAYSCALE && header.biBitCount > 8)) {
    if ((code = step("colour mode", toolkit.SetColorMode(&handle, mode, info.GetThreshold()))) != SC_OK) return code;
  }
  // Comes last, so the threshold is applied to the tones before inversion.
  if (info.GetInvert() && (code = step("invert", toolkit.Invert(&handle))) != SC_OK) return code;
  dib = handle;
  return SC_OK;
}

}  // namespace scan
