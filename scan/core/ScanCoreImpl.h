// The scan session object as the library makes it (CreateSCObject kind 0):
// the scanner access of this object, the band scan in progress, and the
// operations of CScanCore on them.
#pragma once

#include "scan/core/Companions.h"
#include "scan/core/DeviceScan.h"
#include "scan/core/ScanCore.h"
#include "scan/core/ScannerAccess.h"

#include <memory>
#include <string>

namespace scan {

class ScanCore final : public CScanCore {
 public:
  explicit ScanCore(HMODULE module);
  ~ScanCore();

  int AcquireImage(HGLOBAL* dib, CScanInfo* scan, CImageInfo* image, int flag) override;
  int AcquireImageByBand(HGLOBAL* band, unsigned* more, int bandHeight, CScanInfo* scan) override;
  int AcquireSegmentedImage(CScanInfo* scan, int count, const SC_FRECT* rectangles, char (*names)[MAX_PATH],
                            SC_STATUS_CALLBACK progress) override;
  int MaxRectangleCount() override { return SC_MAX_SEGMENTS; }
  BOOL CanEmail() override;
  int ComputeSegmentation(HGLOBAL dib, int* count, RECT* rectangles, int minimumSize, int backgroundLevel) override;
  int EndScanSession(const char* deviceName) override;
  int EnumScannerDevices(CScanInfo* scan, void* records, int* count) override;
  int GetAIOCapabilities(CScanInfo* scan, AIO_CAPABILITIES* capabilities) override;
  int GetCropRect(HGLOBAL dib, int tolerance, RECT* rectangle) override;
  _WSCAN_DEVICE_STATUS* GetDeviceStatus(_WSCAN_DEVICE_STATUS* status, CScanInfo* scan) override;
  int GetNetworkDeviceInfo(int* infoType, char* buffer, int* size) override;
  int GetScanMemSize(unsigned long long* bytes, CScanInfo* scan) override;
  int IsDBCS(CScanInfo* scan) override;
  int ProcessImage(HGLOBAL dib, HGLOBAL* processed, CImageInfo* image) override;
  int SendAppList(CScanInfo* scan, unsigned codePage, unsigned char* list) override;
  int SendImage(HGLOBAL* dib, CScanInfo* scan, CImageInfo* image, CSCSendInfo* send) override;

 private:
  // The device of the record (its name; none: the current device).
  int findDevice(const CScanInfo* scan, ScanDevice& device);
  // A whole scan of the record's window into `dib`.
  int scanPage(CScanInfo& scan, HGLOBAL& dib);
  // Settings of the record for the device, checked against the memory.
  int prepare(const CScanInfo& scan, const ScanDevice& device, ScanSettings& settings);
  // A processed copy of a DIB of ours (checked first).
  int processCopy(HGLOBAL dib, HGLOBAL& processed, const CImageInfo& image);
  // The send record's settings to the director's record.
  static void copySettings(const CSCSendInfo& from, CSendInfo& to);
  int sendPage(HGLOBAL page, CSCSendInfo& send, CSendInfo& record);
  // Files with processing to e-mail: one message of every processed file.
  int mailProcessedFiles(CIptk& toolkit, const CImageInfo& image, CSCSendInfo& send, CSendInfo& record);

  ScannerAccess access_;
  ToolkitLink toolkit_;
  DirectorLink director_;
  // The scan AcquireImageByBand hands out band by band, and the next row.
  std::unique_ptr<DeviceScan> bandScan_;
  long long bandRow_ = 0;
};

// Whether `bytes` of memory can be had: SC_OK, or the shortage
// (SC_ERROR_IMAGE_BOUND past the image bound, then the address space, the
// page file, the physical memory).
int memoryFor(unsigned long long bytes);

}  // namespace scan
