// CDevModeHolder: the center's one settings object, shared by every page:
// the printer's DEVMODE (the narrow record of the printing calls) and the
// working copy that jobs and pages fill, the last scan preview and file
// preview images, the current scan device and the option lookup that the
// whole center consults. Only start-up writes the device record and loads
// the printer's DEVMODE.
#pragma once

#include "center/tasks/AIOReturn.h"
#include "platform/classlib/classlib.h"
#include "platform/spooler/spooler.h"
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

  // Reads the DEVMODE of the printer `name` (empty: the current device, then
  // the edition's product name) as the printer DEVMODE; non-zero when it was
  // read. Without one the printer DEVMODE is a zero-filled 156-byte block.
  // The paper size and media type come from it (a paper the center does not
  // print on gives Letter or A4 by the locale's units); the DEVMODE itself
  // is set to one copy, portrait. The working copy of an earlier printer is
  // dropped.
  BOOL LoadPrinterDevMode(const CString& name);
  // The printer DEVMODE (`printer` non-zero) or the working copy, locked;
  // the working copy is made from the printer DEVMODE the first time. Null
  // when there is none and none can be made.
  DEVMODEA* GetDevMode(BOOL printer);
  // Replaces the working copy by a fresh copy of the printer DEVMODE and
  // gives it locked; it holds the public record at least (a shorter printer
  // block is copied whole, the rest zero). Null when there is no printer
  // DEVMODE or memory is short (the old copy is gone then too).
  DEVMODEA* RenewWorkingDevMode();
  // The working copy's size in bytes (0 without one).
  SIZE_T GetWorkingDevModeSize() const;
  // The printer DEVMODE's block (`printer` non-zero) or the working copy's.
  HGLOBAL GetDevModeHandle(BOOL printer) const { return printer ? m_hDevMode : m_hWorkingDevMode; }
  // Takes `block` as the printer DEVMODE (the holder frees it).
  void SetPrinterDevMode(HGLOBAL block);
  // The paper size and media type read at the last load.
  int GetPaperSize() const { return m_nPaperSize; }
  int GetMediaType() const { return m_nMediaType; }

  // From the main dialog's preview command: a copy of the preview's image
  // replaces the last one, with its area, sizes and resolution; 1 when the
  // image was copied and both sizes are above 0.
  BOOL SetPreviewResult(const CAIOReturn& result);
  HGLOBAL GetPreviewImage() const { return m_hScanPreviewImage; }
  CRect GetPreviewArea() const { return m_rcPreviewArea; }
  // The auto-crop rectangle found anew by a processing of the preview.
  void SetPreviewArea(const CRect& area) { m_rcPreviewArea = area; }
  void GetPreviewSize(float& width, float& height) const {
    width = m_fPreviewWidth;
    height = m_fPreviewHeight;
  }
  int GetPreviewResolution() const { return m_nPreviewResolution; }

 private:
  BOOL NetworkScanningEdition();

  HGLOBAL m_hDevMode = nullptr;
  HGLOBAL m_hWorkingDevMode = nullptr;
  int m_nPaperSize = 0;
  int m_nMediaType = 0;
  HGLOBAL m_hScanPreviewImage = nullptr;
  HGLOBAL m_hFilePreviewImage = nullptr;
  CRect m_rcPreviewArea;
  AIO_SCAN_DEVICE_INFO m_scanDevice{};
  QzvProduct m_product;
  float m_fPreviewWidth = 8.5f;
  float m_fPreviewHeight = 11.7f;
  int m_nPreviewResolution = 75;
};

// A fixed block of the source's size holding its bytes in *target: 1; 0
// when the source is null or memory is short (target untouched).
int CopyHGlobal(HGLOBAL source, HGLOBAL* target);

// The process's one holder, made at its first use.
CDevModeHolder& GetDevModeHolder();
