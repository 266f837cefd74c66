// The file-type chooser of the application dialogs: twelve file types (ten
// in a VSI-only edition) in a list of several selections; OK hands the
// extensions of the selected rows back in twelve slots, the unused ones
// "ENDOF_SELECTION". The entry dialogs own one and run it from their
// file-types button.
#pragma once

#include "platform/classlib/classlib.h"

class CAppEntryPanel : public CDialog {
 public:
  static constexpr UINT kTemplate = 2010;
  static constexpr int kTypeList = 2038, kHelp = 9;
  static constexpr int kSlots = 12;
  static constexpr const char* kNoSelection = "ENDOF_SELECTION";

  CAppEntryPanel();

  // Read by the owner after a result of 1; rewritten only by OK.
  CString m_strTypes[kSlots];

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  void OnOK() override;
  // Cancel and Escape answer 0.
  void OnCancel() override;
  afx_msg void OnListClick(NMHDR*, LRESULT* result);
  afx_msg void OnHelp();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kTitle = 2036, kTypeHeading = 69, kKindHeading = 70;
  static constexpr int kHelpTopic = 203;
  struct TypeRow {
    UINT name, kind;
    const char* extension;
  };
  // The last two are documents, which a VSI-only edition does not offer.
  static constexpr TypeRow kRows[kSlots] = {
      {71, 83, "BMP"}, {72, 83, "TIF"}, {73, 83, "JPG"}, {74, 83, "CMP"}, {75, 83, "PCX"}, {76, 83, "PSD"},
      {77, 83, "PNG"}, {78, 83, "RAS"}, {79, 83, "PCT"}, {80, 83, "PDF"}, {81, 84, "RTF"}, {82, 84, "TXT"}};
  static constexpr int kImageRows = 10;

  CListCtrl m_typeList;
};
