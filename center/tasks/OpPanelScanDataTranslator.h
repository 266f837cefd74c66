// OpPanelScanDataTranslator: reads the panel request the device monitor
// stored under the center key (and deletes it), checks it, may turn a
// whole-bed area into automatic cropping, and decides which kind of panel
// request it is. The record comes from a device: its number, size, name,
// resolution and area are bounded before anything uses them.
#pragma once

#include "center/tasks/AIOLogger.h"
#include "scan/shared/DevmonRequestData.h"

// What RetriveDeviceMonData answers.
enum PANEL_APP_TYPE : int {
  PANEL_APP_NONE = -1,  // not read, or rejected
  PANEL_APP_FROM_LIST = 0,
  PANEL_APP_FIRST_OF_LIST = 1,
  PANEL_APP_FILE = 2,
  PANEL_APP_FAX = 3,
  PANEL_APP_EMAIL = 4,
  PANEL_APP_SEND_LIST = 6,
  PANEL_APP_NETWORK_FILE = 7,
  PANEL_APP_NO_RECORD = 8,
};

// The highest resolution a request may ask for.
inline constexpr LONG kMaxRequestDpi = 19200;

class OpPanelScanDataTranslator {
 public:
  OpPanelScanDataTranslator();
  virtual ~OpPanelScanDataTranslator();

  // `number`: the text after the entry's name; `record`: the caller's
  // zeroed 312 bytes.
  int RetriveDeviceMonData(const char* number, DEVMON_REQUEST_DATA* record);
  BOOL CheckScanMsgData(DEVMON_REQUEST_DATA* record);

  BOOL ReadScanMsgData(const char* number, DEVMON_REQUEST_DATA* record);
  BOOL QueryDBCSPanel(const char* friendlyName);
  int DecidePanelAppType(DEVMON_REQUEST_DATA* record, BOOL dbcs);

  // 1 to 10 decimal digits, nothing else.
  static bool IsRequestNumber(const char* number);

 private:
  CAIOLogger m_logger;
};
