// The network side of the printer, opened from the advanced page: whether
// network errors are shown, peer-to-peer printing, the network
// configuration program and the install helper (for the PC name and PIN),
// and help. OK stores both switches in the registry and in the window.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUILink.h"
#include "ui/util/CPalette256.h"
#include "ui/util/ProductProgram.h"
#include "ui/util/transbkstatic.h"

class CXKUNetworkSettingsDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6350;

  explicit CXKUNetworkSettingsDlg(CWnd* parent);
  ~CXKUNetworkSettingsDlg() override;

  // The two outside programs as the edition names them, in the system
  // folder; an empty application when a name is not a bare file name.
  static util::ProductProgram ConfigurationProgram();
  static util::ProductProgram InstallHelperProgram();

  CButton m_ConfigureButton;
  CButton m_NetworkErrorsBox;
  CButton m_MainHelpButton;
  CButton m_PeerToPeerBox;
  CGUILink m_InstallHelperLink;
  transbkstatic m_AddressText;             // 6185
  transbkstatic m_HowToLabel;              // 6184
  transbkstatic m_NetworkPrintingHeading;  // 6182
  transbkstatic m_AddressHeading;          // 6194
  transbkstatic m_ConfigureNote;           // 6186
  CPalette256 m_Palette;
  CString m_sModuleDir;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { EndDialog(0); }
  afx_msg void OnClose();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  void Start(const util::ProductProgram& program, const char* what);
  void ShowHelp(LPCSTR windowOption, DWORD topic);
  void OnPeerToPeer();
  void OnSave();
};
