// COpenWithOptionsDlg: the small modal dialog that the open-with panel's
// header opens in VSI-only editions (template 206). It leads to the
// application list editor and to the fax printer choice, and ends with 1
// when the editor changed the application list, so that the panel lists
// the applications again.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/transbkstatic.h"

class COpenWithOptionsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 206;
  enum Control : int { kNotice = 208, kEditApplications = 209, kFaxPrinter = 211, kClose = 1010 };

  explicit COpenWithOptionsDlg(CWnd* parent = nullptr);

  transbkstatic m_notice;
  int m_bListChanged = 0;

 protected:
  // The application list editor run modally; `changed` its changed flag.
  virtual INT_PTR RunAppListEditor(int& changed);

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnClose();
  DECLARE_MESSAGE_MAP()

 private:
  void OnEditApplications();
  void OnChooseFaxPrinter();
};
