// CAIOReturn: the record in which a task reports what it did. Every
// DoTask takes one; the caller reads the produced file, image, device state
// or query answer from it afterwards. Callers in other programs read the
// fields through inline accessors, so their order and types are part of
// the interface.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "platform/classlib/classlib.h"
#include "scan/core/ScanCore.h"

// The scan device as the query task describes it (524 bytes).
struct AIO_SCAN_DEVICE_INFO {
  LONG bNetwork;
  char szDisplayName[260];
  char szSecondName[260];
};
static_assert(sizeof(AIO_SCAN_DEVICE_INFO) == 524);

// A network device's two texts (address, name), as the query task reads them.
struct AIO_NETWORK_DEVICE_INFO {
  CString strFirst;
  CString strSecond;
};

inline constexpr DWORD AIO_DEVICE_STATUS_FEEDER = 0x80;

class CAIOReturn {
 public:
  CAIOReturn();
  virtual ~CAIOReturn();
  CAIOReturn(const CAIOReturn&) = delete;
  CAIOReturn& operator=(const CAIOReturn&) = delete;

  // Frees the held DIB first; the record owns the new one.
  void SetDIB(void* dib);
  void* GetDIB() const { return m_hDIB; }
  void SetHResult(long result) { m_hResult = result; }
  long GetHResult() const { return m_hResult; }
  void SetTaskType(AIO_TASK_TYPE type) { m_taskType = type; }
  AIO_TASK_TYPE GetTaskType() const { return m_taskType; }
  void SetFilePath(CString path) { m_strFilePath = path; }
  CString GetFilePath() const { return m_strFilePath; }
  // The path's base name without folder and extension; empty without an extension.
  CString GetFileName() const;
  CString GetFileDirectory() const;
  // The base name's verdict of CFileUtilFunc::IsValidName (0 without a
  // base name); for a valid verdict `path` gets the stored path.
  BOOL GetFullPath(CString& path) const;
  void SetAutoCropRect(CRect rect) { m_rcAutoCrop = rect; }
  CRect GetAutoCropRect() const { return m_rcAutoCrop; }
  // The array stays the reader's to free (a global allocation of the query task).
  void SetRectArrayInfo(int count, RECT* rects) {
    m_nRects = count;
    m_pRects = rects;
  }
  void GetRectArrayInfo(int& count, RECT*& rects) const {
    count = m_nRects;
    rects = m_pRects;
  }
  void SetDeviceStatus(DWORD status) { m_dwDeviceStatus = status; }
  DWORD GetDeviceStatus() const { return m_dwDeviceStatus; }
  void SetStatusTimeLeft(DWORD seconds) { m_dwStatusTimeLeft = seconds; }
  DWORD GetStatusTimeLeft() const { return m_dwStatusTimeLeft; }
  void SetDeviceStatusStruct(_WSCAN_DEVICE_STATUS status) {
    m_dwDeviceStatus = status.dwStatus;
    m_dwStatusTimeLeft = status.dwTimeLeft;
  }
  _WSCAN_DEVICE_STATUS GetDeviceStatusStruct() const { return {m_dwDeviceStatus, m_dwStatusTimeLeft}; }
  DWORD IsScanSourceADF() const { return m_dwDeviceStatus & AIO_DEVICE_STATUS_FEEDER; }
  // Deletes the held bitmap first.
  void SetHBmp(HBITMAP bitmap);
  HBITMAP GetHBmp() const { return m_hBmp; }
  void SetImageDimensions(float width, float height) {
    m_fImageWidth = width;
    m_fImageHeight = height;
  }
  void GetImageDimensions(float& width, float& height) const {
    width = m_fImageWidth;
    height = m_fImageHeight;
  }
  void SetPreviewResolution(int dpi) { m_nPreviewResolution = dpi; }
  int GetPreviewResolution() const { return m_nPreviewResolution; }
  void SetOPPanelMode(int mode) { m_nOPPanelMode = mode; }
  int IsDBCSOPPanel() const { return m_nOPPanelMode; }
  // The scan core's memory status, translated into a task result.
  void SetMemoryStatus(long status);
  AIO_TASK_RESULT GetMemoryStatus() const { return m_memoryStatus; }
  void SetMemorySize(unsigned long long bytes) { m_memorySize = bytes; }
  unsigned long long GetMemorySize() const { return m_memorySize; }
  void SetScanDeviceInfo(const AIO_SCAN_DEVICE_INFO& info) { m_scanDeviceInfo = info; }
  const AIO_SCAN_DEVICE_INFO* GetScanDeviceInfo() const { return &m_scanDeviceInfo; }
  void SetNetworkDeviceInfo(const AIO_NETWORK_DEVICE_INFO& info) {
    m_networkDeviceInfo.strFirst = info.strFirst;
    m_networkDeviceInfo.strSecond = info.strSecond;
  }
  const AIO_NETWORK_DEVICE_INFO* GetNetworkDeviceInfo() const { return &m_networkDeviceInfo; }
  // Replaces the held names with the list's.
  void SetFileList(CStringList* files);
  // Replaces the caller's names with the held ones.
  void GetFileList(CStringList& files) const;
  void WriteDataToFile(const char*) {}

 private:
  void FreeDIB();
  void DeleteHBmp();

  void* m_hDIB = nullptr;
  long m_hResult = -1;
  AIO_TASK_TYPE m_taskType = AIO_TASK_NONE;
  CString m_strFilePath;
  CRect m_rcAutoCrop;
  int m_nRects = 0;
  RECT* m_pRects = nullptr;
  DWORD m_dwDeviceStatus = 4;
  DWORD m_dwStatusTimeLeft = 0;
  HBITMAP m_hBmp = nullptr;
  float m_fImageWidth = 0;
  float m_fImageHeight = 0;
  int m_nPreviewResolution = 75;
  int m_nOPPanelMode = 0;
  AIO_TASK_RESULT m_memoryStatus = AIO_TASK_FAILURE;
  unsigned long long m_memorySize = 0;
  AIO_SCAN_DEVICE_INFO m_scanDeviceInfo{};
  AIO_NETWORK_DEVICE_INFO m_networkDeviceInfo;
  CStringList m_fileList;
};
