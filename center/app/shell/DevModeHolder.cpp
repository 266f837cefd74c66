/*
 * Holds the scan device, the printer's DEVMODE, a working copy of it and the preview images for
 * the whole program. The printer's block is loaded or handed in, and the working copy is made from
 * it when first asked for. The holder owns its global memory blocks and frees the old one before
 * it takes another, so pointers into a replaced block are no longer valid.
 */
#include "center/app/shell/DevModeHolder.h"

#include "center/util/AIOLocale.h"
#include "center/util/AIOTypes.h"
#include "center/util/ConfigDLLInterface.h"
#include "platform/kernel/kernel.h"
#include "ui/util/CPrinterData.h"

#include <algorithm>
#include <cstring>

namespace {

// One byte of value 1, not the digit "1".
const CString kOptionOn("\x01");

// The papers the center prints on; another keeps the DEVMODE's own code
// while the holder takes the locale's paper.
constexpr short kKnownPapers[] = {1, 5, 6, 7, 9, 11, 13, 257, 258, 266, 294, 295, 300};

// Unlocks a block however often it was locked, frees it and forgets it.
void release(HGLOBAL& block) {
  if (!block) return;
  while (GlobalUnlock(block)) {
  }
  GlobalFree(block);
  block = nullptr;
}

}  // namespace

CDevModeHolder& GetDevModeHolder() {
  static CDevModeHolder holder;
  return holder;
}

CDevModeHolder::~CDevModeHolder() {
  release(m_hDevMode);
  release(m_hScanPreviewImage);
  release(m_hFilePreviewImage);
  release(m_hWorkingDevMode);
}

// Tries the given name, then the scan device's name, then the configured product name. FALSE means
// that no usable DEVMODE was read; a zeroed one is then allocated in its place, so callers can
// still work with the record.
BOOL CDevModeHolder::LoadPrinterDevMode(const CString& name) {
  release(m_hDevMode);
  release(m_hWorkingDevMode);
  CString printer = name;
  if (printer.IsEmpty()) printer = m_scanDevice.szDisplayName;
  if (printer.IsEmpty()) CConfigDLLInterface().GetProductName(printer);
  BOOL read = FALSE;
  if (!printer.IsEmpty()) {
    read = CPrinterData().GetPrinterDevMode(printer.GetBuffer(), &m_hDevMode, nullptr) && m_hDevMode;
    printer.ReleaseBuffer();
  }
  // A block too small for the public record is none: the fields below are
  // read and written in it.
  if (read && GlobalSize(m_hDevMode) < sizeof(DEVMODEA)) {
    release(m_hDevMode);
    read = FALSE;
  }
  if (!read) {
    release(m_hDevMode);
    m_hDevMode = GlobalAlloc(GHND, sizeof(DEVMODEA));
  }
  // Cleared first, so that a block that cannot be locked ends up with the locale's paper below.
  m_nPaperSize = 0;
  m_nMediaType = 0;
  if (auto* devmode = static_cast<DEVMODEA*>(GlobalLock(m_hDevMode))) {
    m_nMediaType = static_cast<int>(devmode->dmMediaType);
    m_nPaperSize = devmode->dmPaperSize;
    devmode->dmCopies = 1;
    devmode->dmOrientation = 1;
    GlobalUnlock(m_hDevMode);
  }
  // Paper 9 is in the list and stays; 8, or the 0 of a zeroed block, becomes Letter where the
  // default units are 1 and A4 elsewhere.
  if (std::find(std::begin(kKnownPapers), std::end(kKnownPapers), m_nPaperSize) == std::end(kKnownPapers))
    m_nPaperSize = CAIOLocale::GetDefaultUnits() == 1 ? AIO_PAPER_LETTER : AIO_PAPER_A4;
  return read;
}

// The block stays locked for the caller, and each call adds a lock; release undoes them all. Null
// means there is no block or it could not be locked.
DEVMODEA* CDevModeHolder::GetDevMode(BOOL printer) {
  if (printer) return m_hDevMode ? static_cast<DEVMODEA*>(GlobalLock(m_hDevMode)) : nullptr;
  if (!m_hWorkingDevMode) return RenewWorkingDevMode();
  return static_cast<DEVMODEA*>(GlobalLock(m_hWorkingDevMode));
}

DEVMODEA* CDevModeHolder::RenewWorkingDevMode() {
  release(m_hWorkingDevMode);
  if (!m_hDevMode) return nullptr;
  const SIZE_T size = GlobalSize(m_hDevMode);
  const void* source = GlobalLock(m_hDevMode);
  if (!source) return nullptr;
  // Readers take the public record whole: a shorter block is copied as far
  // as it goes and the rest is zero.
  m_hWorkingDevMode = GlobalAlloc(GHND, std::max<SIZE_T>(size, sizeof(DEVMODEA)));
  void* target = m_hWorkingDevMode ? GlobalLock(m_hWorkingDevMode) : nullptr;
  // The full size is copied, so driver data behind the public record comes along.
  if (target) std::memcpy(target, source, size);
  GlobalUnlock(m_hDevMode);
  if (!target) release(m_hWorkingDevMode);
  return static_cast<DEVMODEA*>(target);
}

SIZE_T CDevModeHolder::GetWorkingDevModeSize() const { return m_hWorkingDevMode ? GlobalSize(m_hWorkingDevMode) : 0; }

// Takes ownership of the block. An existing working copy keeps its old content until
// RenewWorkingDevMode is called.
void CDevModeHolder::SetPrinterDevMode(HGLOBAL block) {
  release(m_hDevMode);
  m_hDevMode = block;
}

// Area, resolution and dimensions are stored even when the answer is FALSE. TRUE needs a copied
// image and a width and height above zero.
BOOL CDevModeHolder::SetPreviewResult(const CAIOReturn& result) {
  release(m_hScanPreviewImage);
  m_rcPreviewArea = result.GetAutoCropRect();
  m_nPreviewResolution = result.GetPreviewResolution();
  result.GetImageDimensions(m_fPreviewWidth, m_fPreviewHeight);
  const BOOL copied = CopyHGlobal(static_cast<HGLOBAL>(result.GetDIB()), &m_hScanPreviewImage);
  return copied && m_fPreviewWidth > 0 && m_fPreviewHeight > 0;
}

// The target is written only on success and its old value is not freed, so callers release it
// first. A fixed block's handle is its address, which is why the copy needs no lock.
int CopyHGlobal(HGLOBAL source, HGLOBAL* target) {
  if (!source || !target) return 0;
  const SIZE_T size = GlobalSize(source);
  const void* from = GlobalLock(source);
  if (!from) return 0;
  HGLOBAL copy = GlobalAlloc(GMEM_FIXED, size);
  if (!copy) {
    GlobalUnlock(source);
    return 0;
  }
  std::memcpy(copy, from, size);
  GlobalUnlock(source);
  *target = copy;
  return 1;
}

// A null image clears the preview and gives 0.
BOOL CDevModeHolder::SetFilePreviewImage(HGLOBAL image) {
  release(m_hFilePreviewImage);
  return CopyHGlobal(image, &m_hFilePreviewImage);
}

BOOL CDevModeHolder::IsOptionOn(LPCSTR name) { return m_product.CompareSetting(name, kOptionOn); }

BOOL CDevModeHolder::NetworkScanningEdition() { return IsOptionOn("IDO_AIO_NETWORKSCANNING_SUPPORT"); }

// A title "Center" and a device "Office" give "Center - <Office>"; a title that did not load stays
// empty.
void CDevModeHolder::FormatTitle(CString& title, BOOL withDevice) {
  title.LoadString(65);
  CString name;
  if (withDevice && GetNetworkDeviceName(name) && !title.IsEmpty()) title += " - <" + name + ">";
}

BOOL CDevModeHolder::GetNetworkDeviceName(CString& name) {
  name.Empty();
  if (NetworkScanningEdition()) name = m_scanDevice.szDisplayName;
  return !name.IsEmpty();
}

BOOL CDevModeHolder::IsNetworkDevice() { return NetworkScanningEdition() && m_scanDevice.bNetwork != 0; }

void CDevModeHolder::SetScanDeviceName(const CString& name) {
  // Resetting the whole record also clears bNetwork and leaves the name's last byte zero, which
  // ends a cut name.
  m_scanDevice = AIO_SCAN_DEVICE_INFO{};
  // A longer name is cut, never run past the field.
  std::strncpy(m_scanDevice.szDisplayName, name, sizeof m_scanDevice.szDisplayName - 1);
}
