// The list of applications a scan can be sent to. Built once from
// "QCTR_APP.INI" beside the running program and a search of the fixed
// drives, kept in the center key ("AppListSize", "AppInfo<n>",
// "DefaultApp"), answered to the application controls and the tasks; gives
// the operator panel its packed list of names and maps a panel choice back
// to an application. It also lists the programs Windows knows under "App
// Paths".
//
// Input limits: the INI file is read as AppListIni.h states; the drive walk
// stays on its drive (links are not followed), keeps at most 500 pending
// folders of fewer than 260 characters, and lists at most 100 records;
// registered paths are expanded within 260 characters; stored records are
// read only when they are exactly 2,592 bytes, and their texts are
// terminated before use.
#pragma once

#include "center/util/AIOFileList.h"
#include "center/util/AppInfo.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CRegistry.h"

#include <memory>
#include <string>

class CAppMgr : public CObject {
  DECLARE_DYNCREATE(CAppMgr)

 public:
  CAppMgr();
  ~CAppMgr() override;
  CAppMgr(const CAppMgr&) = delete;
  CAppMgr& operator=(const CAppMgr&) = delete;

  // "AppListSize" (creating the list when it is missing), plus the panel's
  // fixed entries when `withDefaults` is nonzero.
  int GetAppListCount(int withDefaults);
  int CreateAppList(int clearShortNames);
  // `iniName` is a file name in the running program's folder; `drives` the
  // letters to search (null: every fixed drive). The array is the caller's
  // (delete[]); 0 records when the file is missing or truncated.
  int FindINIApp(tagVIEWAPPINFO** list, char* iniName, char* drives);
  int UpdateAppList(CList<tagVIEWAPPINFO*>& list, int clearShortNames);
  int GetAppInfo(tagVIEWAPPINFO* record, int index);
  int GetAppList(tagVIEWAPPINFO* records, int count, int* defaultIndex);
  int GetDefaultAppInfo(tagVIEWAPPINFO* record);
  int SetDefaultAppInfo(tagVIEWAPPINFO* record);
  int GetRegistryAppListCount();
  int GetRegistryAppList(tagVIEWAPPINFO* records, int count, int* got);
  // The panel's packed list, owned by this object; null when none.
  BYTE* GetAppList(int dbcs, int count);
  int MapAppIndex(int dbcs, int panelIndex);
  int GetAppInfoFromPanelIndex(tagVIEWAPPINFO* record, int dbcs, int panelIndex);

  // Statuses of EnumAppInfosFromRegistry.
  static constexpr int kKeyNotOpened = 65027;
  static constexpr int kEnumerationFailed = 65028;
  static constexpr int kValueUnreadable = 65029;
  static constexpr int kNoRecord = 32769;

 private:
  struct NoDuplicate {
    char name[260];
    int accepted;
  };

  int IsValidOpPanelIndex(int dbcs, int panelIndex);
  void FindPath(tagVIEWAPPINFO* records, int& count, const char* drives);
  void FindFileInFolder(const std::string& root, tagVIEWAPPINFO* records, int kept, int& count);
  int FileInList(const char* name, tagVIEWAPPINFO* records, int count);
  int CheckDuplicate(const char* path, const char* name);
  void ReadAppPathFromRegistry(char* out, const char* name);
  int EnumAppInfosFromRegistry(int index, tagVIEWAPPINFO* record, int& status);
  void GetFileDisplayName(const char* path, char* name);
  void DeleteAppList();
  // Opens (or makes) the center key with all access, for a write-back.
  void openForWriting();
  int SetDefaultApp();
  int GetAppListFromReg();
  void InitAppShortNameList(int dbcs);
  int readListSize();

  int m_nNoDuplicates = 0;
  CRegistry m_Registry;
  std::unique_ptr<NoDuplicate[]> m_pNoDuplicates;
  CAIOFileList m_ShortNames;
};
