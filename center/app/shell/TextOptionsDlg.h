// The file preview page's new-folder name dialog: the folder it is made in
// shown above the name, the name bounded so that folder and name stay
// within 246 characters (180 at most). OK refuses a name holding a
// character no folder name may hold, or one that exists in the folder,
// with a message, and stays open for the name to be corrected.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/transbkstatic.h"

class CTextOptionsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 2089;
  static constexpr int kFolderLabel = 2004, kFolder = 2005, kNameLabel = 2006, kName = 2007;

  CTextOptionsDlg();

  void SetFolder(const CString& folder) { m_strFolder = folder; }
  void SetFolderLength(int length) { m_nFolderLength = length; }
  // The name typed, after OK.
  CString GetName() const { return m_strName; }
  // The most characters the name may hold (set when the dialog starts).
  int GetMaxNameLength() const { return m_nMaxNameLength; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  void OnOK() override;

 private:
  static constexpr UINT kDefaultName = 35, kBadNameText = 3891, kBadNameCaption = 2181, kExistsText = 2224,
                        kExistsCaption = 65;
  static constexpr int kLongestPath = 246, kLongestName = 180;

  void FocusName(bool selectAll);

  CString m_strName;
  int m_nMaxNameLength = 0;
  CString m_strFolder;
  int m_nFolderLength = 0;
  CFileFind m_finder;
  transbkstatic m_folderLabel, m_folder, m_nameLabel;
};
