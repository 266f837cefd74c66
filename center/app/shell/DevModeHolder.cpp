#include "center/app/shell/DevModeHolder.h"

#include "platform/kernel/kernel.h"

#include <cstring>

namespace {
const CString kOptionOn("\x01");
}  // namespace

CDevModeHolder& GetDevModeHolder() {
  static CDevModeHolder holder;
  return holder;
}

CDevModeHolder::~CDevModeHolder() {
  if (m_hFilePreviewImage) GlobalFree(m_hFilePreviewImage);
}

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

BOOL CDevModeHolder::SetFilePreviewImage(HGLOBAL image) {
  if (m_hFilePreviewImage) GlobalFree(m_hFilePreviewImage);
  m_hFilePreviewImage = nullptr;
  return CopyHGlobal(image, &m_hFilePreviewImage);
}

BOOL CDevModeHolder::IsOptionOn(LPCSTR name) { return m_product.CompareSetting(name, kOptionOn); }

BOOL CDevModeHolder::NetworkScanningEdition() { return IsOptionOn("IDO_AIO_NETWORKSCANNING_SUPPORT"); }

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
  m_scanDevice = AIO_SCAN_DEVICE_INFO{};
  // A longer name is cut, never run past the field.
  std::strncpy(m_scanDevice.szDisplayName, name, sizeof m_scanDevice.szDisplayName - 1);
}
