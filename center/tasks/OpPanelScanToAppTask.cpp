/*
 * Turns a panel request into a scan sent to an application or the clipboard. TranslateSettings
 * creates the scan objects, applies the request's settings, works out whether the panel shows
 * short names, and then lets SelectApplication and, for such a panel, ConfirmShortName settle
 * m_pAppInfo. SetSendInfo and RaisesResolution read the same pointer, where null means that no
 * application takes the scan. If creation, selection or confirmation fails, the base translation
 * is not reached.
 */
#include "center/tasks/OpPanelScanToAppTask.h"

#include "center/util/AIOLocale.h"
#include "center/util/AppMgr.h"
#include "center/util/AppUtil.h"
#include "center/util/LaunchUtil.h"
#include "center/util/PathRules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

const CString kPanelAppUnit("OpPanelScanToAppTask");
constexpr int kScanUsePanelApp = 5;

}  // namespace

COpPanelScanToAppTask::COpPanelScanToAppTask()
    : OpPanelScanTask("OpPanelScanToAppTask", "Error(s) in COpPanelScanToAppTask::SetScanInfo\n") {
  SetScanUse(kScanUsePanelApp);
}

// m_ownedApp is freed before the base class is destroyed, so the base's pointer is cleared first
// and can't dangle there.
COpPanelScanToAppTask::~COpPanelScanToAppTask() { m_pAppInfo = nullptr; }

bool COpPanelScanToAppTask::RaisesResolution() {
  return m_pAppInfo && WantsTextRecognition(AIO_SCAN_NO_SELECTION);
}

bool COpPanelScanToAppTask::SelectApplication(int dbcs) {
  if (!m_pCapability) {
    GetAIOCapability(nullptr);
    if (!m_pCapability) return false;
  }
  if (m_pRequest->AppIndex == CAppUtil::GetClipboardIndex(dbcs)) {
    m_pAppInfo = nullptr;
    m_ownedApp.reset();
    return true;
  }
  if (m_pAppInfo) return true;
  std::unique_ptr<tagVIEWAPPINFO> record(new (std::nothrow) tagVIEWAPPINFO{});
  if (!record) return false;
  CAppMgr applications;
  // Only an entry of the configured list: beyond it nothing is chosen.
  if (!applications.GetAppInfoFromPanelIndex(record.get(), dbcs, m_pRequest->AppIndex)) return false;
  // The members are set only after the lookup succeeded, so a failed one leaves m_pAppInfo null
  // and no half-filled record.
  m_ownedApp = std::move(record);
  m_pAppInfo = m_ownedApp.get();
  return true;
}

bool COpPanelScanToAppTask::ConfirmShortName() {
  bool matched = false;
  try {
    CRegistry registry;
    registry.InitMode(CRegistry::MODE_PRODUCT);
    if (!registry.Open(nullptr, center::util::kCenterKeyName, 0, KEY_READ)) return false;
    DWORD count = 0;
    DWORD size = sizeof count;
    registry.Read(reinterpret_cast<BYTE*>(&count), &size, nullptr, "AppListSize");
    // The count is only a claim: the entries present bound the loop (a
    // missing one ends it as a read error).
    for (DWORD index = 0; index < count; ++index) {
      char name[32] = {};
      std::snprintf(name, sizeof name, "AppInfo%lu", static_cast<unsigned long>(index));
      tagVIEWAPPINFO saved{};
      DWORD length = sizeof saved;
      registry.Read(reinterpret_cast<BYTE*>(&saved), &length, nullptr, name);
      // The compare is bounded by the field's size, so it may run before the terminators are set.
      // No break follows a match: with Editor, Other, Editor saved, the third entry replaces the
      // first.
      if (std::strncmp(saved.szShortName, m_pAppInfo->szShortName, sizeof saved.szShortName) != 0) continue;
      saved.szShortName[sizeof saved.szShortName - 1] = '\0';
      saved.szAppPath[sizeof saved.szAppPath - 1] = '\0';
      *m_pAppInfo = saved;
      matched = true;
    }
  } catch (CRegistryException* error) {
    error->Delete();
    return false;
  }
  if (!matched) CLaunchUtil::LaunchInterface(PROCESS_EDIT_SCAN, 0, 1);
  return matched;
}

BOOL COpPanelScanToAppTask::TranslateSettings() {
  const BOOL made = CreateScanObjects(AIO_CREATE_SCAN_INFO);
  SetScanInfo();
  const int dbcs = CAIOLocale::IsAsianCountry() || CAIOLocale::IsDriverLangMismatch() ||
                           (m_pScanCore && m_pScanCore->IsDBCS(m_pScanInfo))
                       ? 1
                       : 0;
  // Stays true for a task without a request, which keeps the application it already holds.
  bool selected = true;
  if (m_pRequest && made) selected = SelectApplication(dbcs);
  if (made && selected && m_pAppInfo && dbcs && !ConfirmShortName()) {
    m_logger.OutputData("COpPanelScanToAppTask::TranslateSettings() DBCS OP panel no short friendly name matches",
                        kPanelAppUnit, 0);
    return FALSE;
  }
  if (!made || !selected) return FALSE;
  return ScanToAppTask::TranslateSettings();
}

void COpPanelScanToAppTask::SetSendInfo() {
  if (!m_pSendInfo) return;
  SetAppSendInfo();
  // The same test as RaisesResolution, so recognition and the raise to 300 go together; for the
  // clipboard m_pAppInfo is null and recognition stays off.
  m_pSendInfo->SetDoOCR(m_pAppInfo && WantsTextRecognition(AIO_SCAN_NO_SELECTION) ? TRUE : FALSE);
  AddPhotoEditorSwitch();
}
