#include "center/app/shell/DevModeHolder.h"

#include <cstring>

namespace {
const CString kOptionOn("\x01");
}  // namespace

CDevModeHolder& GetDevModeHolder() {
  static CDevModeHolder holder;
  return holder;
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
