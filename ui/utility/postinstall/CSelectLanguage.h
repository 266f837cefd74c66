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

  // 1: the page works for a topic of the topic list and offers every
  // language.
  BOOL m_bTopicStart = FALSE;
};
