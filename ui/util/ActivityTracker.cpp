#include "ui/util/ActivityTracker.h"

#include "platform/modules/modules.h"
#include "ui/util/CompanionLibrary.h"

ActivityTracker::ActivityTracker() = default;

ActivityTracker::~ActivityTracker() { UnloadDataRecorder(); }

BOOL ActivityTracker::WriteData(WORD id, char* serialNumber) { return WriteData(id, 1, serialNumber); }

BOOL ActivityTracker::WriteData(WORD id, int count, char* serialNumber) {
  return WriteData(id, count, 1, serialNumber);
}

BOOL ActivityTracker::WriteData(WORD id, int count, DWORD value, char* serialNumber) {
  m_strLogLine.Format("ActivityTracker::WriteData(%d, %d, %d, %s)", id, count, static_cast<LONG>(value),
                      serialNumber ? serialNumber : "(null)");
  m_Spy.OutputData(m_strLogLine);
  m_wItemID = id;
  m_pszSerialNumber = serialNumber;
  return Record([&] { return m_pRecorder->WriteNumber(id, count, value); });
}

BOOL ActivityTracker::WriteData(WORD id, char* text, DWORD value, char* serialNumber) {
  m_strLogLine.Format("ActivityTracker::WriteData(%d, %s, %d, %s)", id, text ? text : "(null)",
                      static_cast<LONG>(value), serialNumber ? serialNumber : "(null)");
  m_Spy.OutputData(m_strLogLine);
  m_wItemID = id;
  m_pszSerialNumber = serialNumber;
  return Record([&] { return m_pRecorder->WriteText(id, text, value); });
}

template <class Write>
BOOL ActivityTracker::Record(Write write) {
  if (!PrepareToWriteData()) return FALSE;
  BOOL written = SetSerialNumber();
  if (written) {
    m_lResult = write();
    written = m_lResult == 0;
  }
  if (written) {
    WriteDateStamp();
    m_lResult = m_pRecorder->Commit();
    written = m_lResult == 0;
  }
  UnloadDataRecorder();
  return written;
}

BOOL ActivityTracker::IsDataRecSupported() { return m_Product.CompareSetting("IDO_DATA_REC_SUPPORTED", 1); }

CString ActivityTracker::GetFarrowgateFileName() {
  m_Product.GetSetting("IDO_FARROWGATE_DLL", m_strPortalFile);
  return m_strPortalFile;
}

CString ActivityTracker::GetDataRecFileName() {
  m_Product.GetSetting("IDO_DATA_RECORDER_DLL", m_strDataRecFile);
  return m_strDataRecFile;
}

BOOL ActivityTracker::PrepareToWriteData() {
  if (m_bRecorderLoaded) return TRUE;
  if (!IsDataRecSupported()) return FALSE;
  GetFarrowgateFileName();
  GetDataRecFileName();
  return LoadDataRecorder();
}

BOOL ActivityTracker::LoadDataRecorder() {
  const CString portalPath = util::companionPath(m_strPortalFile);
  m_Spy.OutputData(portalPath);
  bool loaded = false;
  m_hPortalDLL = portalPath.IsEmpty() ? nullptr : LoadLibraryA(portalPath);
  if (m_hPortalDLL) {
    m_pfnGetPortal = reinterpret_cast<GetFarrowgatePortalFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(m_hPortalDLL, "GetFarrowgatePortal")));
  }
  if (m_pfnGetPortal) {
    m_lResult = m_pfnGetPortal(&m_pPortal);
    if (m_lResult == 0 && m_pPortal) {
      const CString recorderPath = util::companionPath(m_strDataRecFile);
      m_Spy.OutputData(recorderPath);
      if (!recorderPath.IsEmpty()) {
        m_lResult = m_pPortal->AttachRecorderFile(recorderPath);
        if (m_lResult == 0) {
          m_lResult = m_pPortal->CreateRecorder(6, 3, 0x2003, &m_pRecorder);
          loaded = m_lResult == 0 && m_pRecorder;
        }
      }
    }
  }
  m_bRecorderLoaded = loaded;
  if (!loaded) UnloadDataRecorder();
  return m_bRecorderLoaded;
}

void ActivityTracker::UnloadDataRecorder() {
  if (m_pRecorder) m_pRecorder->Release();
  m_pRecorder = nullptr;
  if (m_pPortal) m_pPortal->Release();
  m_pPortal = nullptr;
  m_pfnGetPortal = nullptr;
  if (m_hPortalDLL) FreeLibrary(m_hPortalDLL);
  m_hPortalDLL = nullptr;
  m_bRecorderLoaded = FALSE;
}

BOOL ActivityTracker::SetSerialNumber() {
  m_lResult = m_pRecorder->SetSerialNumber(m_pszSerialNumber);
  return TRUE;
}

void ActivityTracker::WriteDateStamp() {
  if (const WORD dated = CheckForDatedItemID(m_wItemID)) m_pRecorder->WriteDateStamp(dated, 0, 0);
}

WORD ActivityTracker::CheckForDatedItemID(WORD id) {
  if (id == 0x1005) return 0x1006;
  if ((id >= 0x6020 && id <= 0x6031) || (id >= 0x6033 && id <= 0x6039)) return static_cast<WORD>(id + 0x30);
  return 0;
}
