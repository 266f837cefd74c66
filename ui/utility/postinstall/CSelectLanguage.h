// The language page of the post-install wizard and the installer of the
// additional applications. On the page the user chooses the language of
// each additional application the media offer (and whether application 1
// is installed at all); Install installs them and moves the wizard on.
// Other pages and the sheet use the class without a window: its check box
// then reads as not ticked and every language list as empty, so each
// application takes the user-interface language.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/utility/wizards/CSkinnedWizardPage.h"

namespace util {
struct ProductProgram;
}

class CSelectLanguage : public CSkinnedWizardPage {
 public:
  DECLARE_DYNAMIC(CSelectLanguage)
  static constexpr UINT kTemplate = 6479;
  CSelectLanguage();
  ~CSelectLanguage() override;

  void InstallBundledApplications();
  int AreAppsInstalled();

  // The page: one list filled from the language folders below `lanDirPath`
  // (the resource language selected when found), every list filled with
  // every language (the topic-start mode), and the Install button enabled
  // once every application that counts has its language.
  void SearchDirectoryAndAddCombo(CComboBox* list, CString lanDirPath, int ocrMode);
  void FillAllLanguages();
  void UpdateInstallButton();

  // The language tables: a display name becomes its folder name in place
  // (other texts stay); a folder's LCID, OCR LCID and OCR language number
  // go to `out`, which a folder without a row leaves as it was.
  void LanguageNameToFolder(CString& text, int ocrMode);
  static void FolderToLcid(CString folder, CString& out);
  static void FolderToOcrLcid(CString folder, CString& out);
  static void FolderToOcrLanguage(CString folder, CString& out);
  // Records the language an application was installed in.
  void WriteLangIDToRegistry(CString languageFolder, CString applicationFolder);

  // The installation of the additional applications.
  int IsCDInstalled(CString fileName);
  void AssignAppsToCDs();
  void InstallAppsOnCD(int mask);
  int InstallApp1() { return InstallApp(1); }
  int InstallApp2() { return InstallApp(2); }
  int InstallApp3() { return InstallApp(3); }
  int InstallApp4() { return InstallApp(4); }
  int InstallApp5() { return InstallApp(5); }

  // 1: the page works for a topic of the topic list and offers every
  // language.
  BOOL m_bTopicStart = FALSE;
  // The slots of disc 1 and disc 2 (bits 4, 8, 16, 32, 64 for slots 1-5).
  int m_nCD1Apps = 0;
  int m_nCD2Apps = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  afx_msg void OnInstallButton();
  afx_msg void OnListChanged();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

  CButton m_chkApp1;
  CGUIButton m_btnInstall;
  CTransStaticBmp m_bmpBanner;
  CTransStaticBmp m_bmpSteps;
  CTransStaticBmp m_bmpFooter;
  CTransStaticBmp m_bmpCorner;
  transbkstatic m_Title;
  transbkstatic m_Instruction;
  transbkstatic m_Label[4];
  CComboBox m_List[4];

 private:
  int InstallApp(int n);
  int RunVariant(int n, int variant);
  int InstallTextRecognition(const CString& name);
  // Asks for application 1's disc until it is in; false when the user
  // closed the prompt.
  bool AskForApplicationOneDisc();
  // Shows the progress window around the installer and waits for it.
  int RunInstaller(int n, const util::ProductProgram& command, const CString& logText);
  // Sets up the list of slot `n` (2 to 4) in the media mode.
  void OfferApplication(int n, int ocrMode);
  // Hides a slot's label and list.
  void HideSlot(int n);
  // The page's choices; a page without a window has none: its check box
  // reads as not ticked and its lists as without a selection.
  BOOL IsTicked() const;
  CString SelectedLanguage(int n) const;
  bool SlotReady(int n) const;
};
