// The language page of the post-install wizard and the installer of the
// additional applications. Other pages and the sheet use it without a
// window: its check box then reads as not ticked and every language list
// as empty, so each application takes the user-interface language.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/utility/postinstall/PostInstallPages.h"

class CSelectLanguage : public CPostInstallPage {
 public:
  CSelectLanguage() = default;

  void InstallBundledApplications();
  int AreAppsInstalled();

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

 private:
  int InstallApp(int n);
  int RunVariant(int n, int variant);
  int InstallTextRecognition(const CString& name);
  // Asks for application 1's disc until it is in; false when the user
  // closed the prompt.
  bool AskForApplicationOneDisc();
  // Shows the progress window around the installer and waits for it.
  int RunInstaller(int n, const CString& commandLine, const CString& logText);
  // The page's choices; a page without a window has none: its check box
  // reads as not ticked and its lists as without a selection.
  BOOL IsTicked() const { return FALSE; }
  CString SelectedLanguage(int) const { return CString(); }
};
