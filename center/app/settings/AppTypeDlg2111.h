// The entry dialog that adds an application to the list of a panel that
// shows double-byte names: a name, a program, file types and the name the
// panel shows it under. The application editor runs it for Add in its
// panel mode; the screen tester can open its panel name list by itself.
#pragma once

#include "center/app/settings/AppTypeListDlg.h"

class CAppTypeDlg2111 : public CAppTypeListDlg {
 public:
  static constexpr UINT kTemplate = 2111;
  static constexpr int kName = 2040, kPath = 2041, kTypeList = 2043;
  static constexpr UINT kNoneName = 3787;

  CAppTypeDlg2111();

  // The screen tester's hook: on screen 183 the panel name list drops down
  // once the dialog shows.
  void SetScreenTest(int screen) {
    m_bScreenTest = 1;
    m_nScreen = screen;
  }

  BOOL OnInitDialog() override;

 protected:
  // The chosen panel name; that of none unless one of entries 1-11 is.
  void WriteAfterCheck(tagVIEWAPPINFO& record) override;
  void ShowHelp() override;
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr int kHelpTopic = 202;
  static constexpr UINT_PTR kScreenTestTimer = 1;
  static constexpr UINT kScreenTestDelay = 750;
  static constexpr int kDropDownScreen = 183;
  CComboBox m_panelNames;
  int m_bScreenTest = 0;
  int m_nScreen = 0;
};
