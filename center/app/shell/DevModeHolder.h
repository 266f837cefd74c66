// CDevModeHolder: the center's one settings object, shared by every page:
// the current scan device and the option lookup that the whole center
// consults. Only start-up writes the device record.
#pragma once

#include "center/tasks/AIOReturn.h"
#include "platform/classlib/classlib.h"
#include "ui/util/QzvProduct.h"

class CDevModeHolder : public CObject {
 public:
  CDevModeHolder() = default;
  ~CDevModeHolder() override;
  CDevModeHolder(const CDevModeHolder&) = delete;
  CDevModeHolder& operator=(const CDevModeHolder&) = delete;

  // The main window's title: string 65, and with `withDevice` the network
  // device's name as " - <name>" when there is one and the title is not empty.
  void FormatTitle(CString& title, BOOL withDevice);
  // The current device name on a network-scanning edition; non-zero when filled.
  BOOL GetNetworkDeviceName(CString& name);
  // 1 on a network-scanning edition whose current device is a network device.
  BOOL IsNetworkDevice();

  // A local device of that name: network flag 0, every other byte zero.
  void SetScanDeviceName(const CString& name);
  void SetScanDeviceInfo(const AIO_SCAN_DEVICE_INFO& info) { m_scanDevice = info; }
  const AIO_SCAN_DEVICE_INFO& GetScanDeviceInfo() const { return m_scanDevice; }
  QzvProduct& GetProduct() { return m_product; }
  // A copy of the file preview's image replaces the last one; the copy's success.
  BOOL SetFilePreviewImage(HGLOBAL image);
  HGLOBAL GetFilePreviewImage() const { return m_hFilePreviewImage; }

  // An on/off option of the edition: on when its text is the one character of code 1.
  BOOL IsOptionOn(LPCSTR name);

 private:
  BOOL NetworkScanningEdition();

  HGLOBAL m_hFilePreviewImage = nullptr;
  AIO_SCAN_DEVICE_INFO m_scanDevice{};
  QzvProduct m_product;
};

// A fixed block of the source's size holding its bytes in *target: 1; 0
// when the source is null or memory is short (target untouched).
int CopyHGlobal(HGLOBAL source, HGLOBAL* target);

// The process's one holder, made at its first use.
CDevModeHolder& GetDevModeHolder();
