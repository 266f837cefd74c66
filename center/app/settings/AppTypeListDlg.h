// What the dialogs that edit one entry of the application list share: the
// name and program fields, the file-type list whose entry 0 is the default
// type (marked with string 85, which holds a hyphen), the chooser that adds
// types, browsing for the program and the check that it exists before the
// record is written. The add dialog (2011) and the entry dialogs 2009,
// 2111 and 2112 are this with their own controls and rules.
#pragma once

#include "center/app/settings/AppEntryPanel.h"
#include "center/util/AppInfo.h"
#include "platform/classlib/classlib.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

class CAppTypeListDlg : public CDialog {
 public:
  static constexpr UINT kDefaultMark = 85;
  static constexpr int kPanelNameList = 4007;
  static constexpr int kBrowse = 2015, kAddTypes = 2018, kRemoveType = 2028, kSetDefaultType = 2029, kHelp = 9;

  // The record stays the caller's; null writes nothing (OK still checks
  // the program and ends with 1).
  void SetAppInfo(tagVIEWAPPINFO* record) { m_pAppInfo = record; }

  // The list's types as the record stores them: entry 0 without its mark
  // first, joined by ",".
  CString JoinedTypes() const;

 protected:
  struct Rules {
    int nameId, pathId, listId;
    int nameLimit;
    // Entry 0 takes the mark again when a removal left it without one,
    // and an emptied list sends the focus to Cancel.
    bool remarkAfterRemove;
    // Browsing that ends without a file still updates OK.
    bool updateAfterBrowseCancel;
    // Browsing fills the name with the file's title only while the name is
    // empty; otherwise the name becomes the file's name with its extension.
    bool browseTitleIntoEmptyName;
  };

  CAppTypeListDlg(UINT templateId, const Rules& rules);

  BOOL OnInitDialog() override;
  void OnOK() override;
  // Cancel and Escape answer 0.
  void OnCancel() override;

  // The record's file types into the list (entry 0 marked).
  void ReadTypes(const char* types);
  // The record's name, program and file types into the fields, then OK
  // and the type buttons as the fields leave them.
  void ShowRecord();
  // Where each dialog differs at OK: written before the path is checked,
  // and after it was found.
  virtual void WriteBeforeCheck(tagVIEWAPPINFO&) {}
  virtual void WriteAfterCheck(tagVIEWAPPINFO&) {}
  virtual void ShowHelp() = 0;

  afx_msg void UpdateOkButton();
  afx_msg void OnAddTypes();
  afx_msg void OnRemoveType();
  afx_msg void OnSetDefaultType();
  afx_msg void OnBrowse();
  afx_msg void OnHelp();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 protected:
  // At most the field's size less its terminator.
  template <std::size_t Size>
  static void StoreText(char (&field)[Size], const CString& text) {
    const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(text.GetLength()), Size - 1);
    std::memcpy(field, text.GetString(), length);
    field[length] = '\0';
  }
  void EnableTypeButtons(BOOL enable);
  // The twelve names a panel can show an application under (entry 0 the
  // name of none), into the panel dialogs' list 4007.
  void FillPanelNames(CComboBox& list);
  CString FieldText(int id) const;

  static constexpr UINT kProgramsFilterName = 2213, kAllFilesFilterName = 2222;
  // A field of the record takes at most its size less the terminator.
  static constexpr int kNameLength = 99, kPathLength = 259;

  Rules m_rules;
  tagVIEWAPPINFO* m_pAppInfo = nullptr;
  CAppEntryPanel m_typeChooser;
  CListBox m_typeList;
  CString m_strMark;
};
