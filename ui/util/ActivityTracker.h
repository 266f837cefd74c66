// Records the user's actions as usage events (a dialog opened, a help topic
// shown, a web link followed) through the edition's portal and recorder
// libraries, when the edition supports it ("IDO_DATA_REC_SUPPORTED" = 1).
// The libraries are loaded for each event and unloaded after it; every
// failure gives FALSE and nothing else. The portal and recorder files are
// bare names from options, loaded only from the utility library's folder.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CSpy.h"
#include "ui/util/QzvProduct.h"
#include "ui/util/UsageData.h"

class ActivityTracker {
 public:
  ActivityTracker();
  virtual ~ActivityTracker();
  ActivityTracker(const ActivityTracker&) = delete;
  ActivityTracker& operator=(const ActivityTracker&) = delete;

  BOOL WriteData(WORD id, char* serialNumber);
  BOOL WriteData(WORD id, int count, char* serialNumber);
  BOOL WriteData(WORD id, int count, DWORD value, char* serialNumber);
  BOOL WriteData(WORD id, char* text, DWORD value, char* serialNumber);

 private:
  BOOL IsDataRecSupported();
  CString GetFarrowgateFileName();
  CString GetDataRecFileName();
  BOOL LoadDataRecorder();
  void UnloadDataRecorder();
  BOOL SetSerialNumber();
  BOOL PrepareToWriteData();
  void WriteDateStamp();
  // The item that receives a date stamp with this event, or 0.
  static WORD CheckForDatedItemID(WORD id);
  // Steps 3 to 8 of a write: `write` writes the event itself.
  template <class Write>
  BOOL Record(Write write);

  HMODULE m_hPortalDLL = nullptr;
  BOOL m_bRecorderLoaded = FALSE;
  CString m_strDataRecFile;
  char* m_pszSerialNumber = nullptr;
  WORD m_wItemID = 0;
  CString m_strPortalFile;
  UsagePortal* m_pPortal = nullptr;
  GetFarrowgatePortalFunction m_pfnGetPortal = nullptr;
  LONG m_lResult = 0;
  UsageRecorder* m_pRecorder = nullptr;
  CSpy m_Spy;
  CString m_strLogLine;
  QzvProduct m_Product;
};
