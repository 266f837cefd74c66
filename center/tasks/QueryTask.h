// CQueryTask: answers one question about the device without scanning a
// page: the rectangles of the photos on a scanned image, the device
// status, the memory a scan takes, which scan device to use, a network
// device's information, or whether its panel shows double-byte text.
// What the device reports (counts, sizes) is bounded before it is used.
#pragma once

#include "center/tasks/AIOBaseTask.h"

enum AIO_QUERY_KIND : int {
  AIO_QUERY_RECT_ARRAY = 1,
  AIO_QUERY_DEVICE_STATUS = 2,
  AIO_QUERY_MEMORY_SIZE = 3,
  AIO_QUERY_SCAN_DEVICE = 4,
  AIO_QUERY_NETWORK_INFO = 5,
  AIO_QUERY_DBCS_PANEL = 6,
};

// The rectangles a photo query asks for at most.
inline constexpr int kMaxQueryRects = 20;
// The scan devices a device query takes at most.
inline constexpr int kMaxScanDevices = 64;
// The longest network information text taken.
inline constexpr int kMaxNetworkInfo = 4096;

class CQueryTask : public CAIOBaseTask {
 public:
  CQueryTask();
  ~CQueryTask() override;

  // "Query Get Rect Array!"
  int SetTaskParams(HGLOBAL image, int queryKind) override;
  // "Query Scanner Status!"
  int SetTaskParams(int queryKind) override;
  // "Query Is DBCS OP Panel!"
  int SetTaskParams(int queryKind, const char* deviceName) override;
  // The memory query: colour kind, area, resolution.
  int SetTaskParams(int colorKind, AIO_SCAN_AREA area, int resolution, int queryKind) override;
  BOOL TranslateSettings() override;
  int DoTask(CAIOReturn* result) override;

  int QueryOneTypeNetworkDeviceInfo(int type, CString& text, CAIOReturn* result);

 private:
  int QueryRects(CAIOReturn* result);
  int QueryDeviceStatus(CAIOReturn* result);
  int QueryMemorySize(CAIOReturn* result);
  int QueryScanDevice(CAIOReturn* result);
  int QueryNetworkInfo(CAIOReturn* result);
  int QueryDBCSPanel(CAIOReturn* result);

  HGLOBAL m_hImage = nullptr;
  int m_nQueryKind = -1;
  int m_nColorKind = 3;
  AIO_SCAN_AREA m_area{0, 0, 0, 0, 0};
  int m_nResolution = 0;
};
