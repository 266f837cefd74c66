// The post-install wizard: the sheet that finishes a printer installation.
// Its constructor finds the installation media and the additional
// applications and builds the page list the topic, the options and the
// cartridges call for; its window marks the installation as running (a
// named mutex beside the registry value "Install Running") and opens on the
// topic's page; ExitInstallBackendWizard ends it, places the desktop icons
// and starts the center application or the launch pad.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CDataRetriever.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CWizardSheet.h"

#include <functional>

class CAreYouSure;
class CInstallBackendAutoAlignPage2;
class CInstallBackendCartPage2;
class CInstallBackendCongratsPage;
class CInstallBackendPage1;
class CInstallBackendPage2;
class CInstallBackendPage3;
class CInstallBackendPage4;
class CInstallBackendPage5;
class CInstallBackendPage5Connect;
class CInstallBackendPhotoCartPage2;
class CInstallBackendSingleCartPage2;
class CSelectLanguage;

class CInstallBackendWizardSheet : public CWizardSheet {
 public:
  // The page kinds in the order of the sheet's page pointers.
  enum PageKind {
    kFirstPage,
    kAlignmentPage,
    kCartPage,
    kPhotoCartPage,
    kClosingPage,
    kTestPrintPage,
    kRegistrationPage,
    kParticipationPage,
    kAreYouSurePage,
    kLanguagePage,
    kSingleCartPage,
    kAutoAlignPage,
    kCongratsPage,
  };

  CInstallBackendWizardSheet(int topic, CWnd* parent);
  ~CInstallBackendWizardSheet() override;

  BOOL OnInitDialog() override;
  void AddLanguagePage();

  // The utility window's hooks: the slot that names the wizard, a modeless
  // window (hidden for a suppressed wizard) and the closing page's finish.
  template <class T>
  void Track(T*& slot) {
    m_forget = [&slot] { slot = nullptr; };
  }
  BOOL CreateModeless(bool visible = true);
  void OnCheckChanged();

  // Installation media (the file tests of the whole wizard).
  static BOOL SearchDirectory(CString name, CString folder);
  // 1 with the media root set to the first drive holding the file, else 0
  // with the media root empty.
  static int FindInstallMedia(CString fileName);
  static int FindInstallMediaFixedBuffer(CString fileName);
  // The root of the first drive holding `name`, or an empty text; the media
  // root is left alone.
  static CString FindMediaRootOf(CString name);
  static int CheckPreloadedApplication(CString keyName, CString installerFolder);

  // The exit and the programs it starts.
  void ExitInstallBackendWizard(BOOL bPlaceIcon, BOOL bLaunchApp, BOOL bLastPage);
  BOOL IsCenterInstalled();
  BOOL IsLaunchPadInstalled();
  static BOOL FileExists(CString path);
  CString GetProgramFilesDir();
  CString GetCenterPath();
  CString GetLaunchPadPath();
  void PlaceDesktopIcons(BOOL center, BOOL launchPad);
  // Starts a program (see ProgramLaunch.h): -1 when it could not be
  // started or, without waiting, once it runs; nonzero after a waited
  // program ended, 0 when the wait was cancelled or outlived its bound.
  static int LaunchProgram(const char* commandLine, BOOL wait);
  static int LaunchProgramFile(CString commandLine, BOOL wait);
  static int LaunchApplication(CString commandLine);

  // The user guide and the printer utility's shortcuts.
  void InstallOwnUserGuide();
  void CreateUserGuideShortcut();
  void CopyUserGuideToSystemFolder();
  void CreateUtilityShortcut();
  void CreateUtilityDesktopIcon();

  // The page list as built, in order, and the position the window opened on.
  const std::vector<PageKind>& PageKinds() const { return m_pageKinds; }
  int StartPosition() const { return m_nStartPosition; }

  CInstallBackendPage1* m_pPage1 = nullptr;
  CInstallBackendPage2* m_pPage2 = nullptr;
  CInstallBackendCartPage2* m_pCartPage2 = nullptr;
  CInstallBackendPhotoCartPage2* m_pPhotoCartPage2 = nullptr;
  CInstallBackendPage3* m_pPage3 = nullptr;
  CInstallBackendPage4* m_pPage4 = nullptr;
  CInstallBackendPage5* m_pPage5 = nullptr;
  CInstallBackendPage5Connect* m_pPage5Connect = nullptr;
  CAreYouSure* m_pAreYouSure = nullptr;
  CSelectLanguage* m_pSelectLanguage = nullptr;
  CInstallBackendSingleCartPage2* m_pSingleCartPage2 = nullptr;
  CInstallBackendAutoAlignPage2* m_pAutoAlignPage2 = nullptr;
  CInstallBackendCongratsPage* m_pCongratsPage = nullptr;
  BOOL m_bTopicPass = FALSE;
  CPalette256 m_Palette;
  int m_nTopic;
  CDataRetriever m_DataRetriever;
  CRegistry m_Registry;
  HANDLE m_hInstallMutex = nullptr;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnSysColorChange();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The additional applications' records, flags and skip values.
  static void FindApplications(BOOL mediaFound);
  void AddAlignmentPages();
  void AddClosingPages();
  template <class Page>
  void Add(Page*& slot, PageKind kind);
  int ChooseStartPosition();
  void WriteInstallRunning(DWORD value);
  void RealizePalette();
  // The preload answer of the key the option `keyOption` names: TRUE for
  // yes or absent.
  BOOL PreloadAllows(LPCSTR keyOption);

  // The printer whose "Install Running" the wizard marks: the destructor
  // may run after the utility window has let go of the session.
  CString m_sPrinterName;
  std::vector<PageKind> m_pageKinds;
  int m_nStartPosition = 0;
  std::function<void()> m_forget;
};
