// Where to get supplies: a link to the supplies page (with the printer's
// cartridges and serial number), one to the reseller page and one to the
// local page of telephone numbers, each switched by the edition, with help
// and close. The utility window opens it modeless for its supplies topics
// and modally from its pages; the cartridge problem page opens further
// ones. Escape does not close it; the close box does.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/window/CXKUSkinnedChildDlg.h"

class CServiceTagDlg : public CXKUSkinnedChildDlg {
 public:
  static constexpr UINT kTemplate = 6084;
  static constexpr UINT kClose = 6000;
  static constexpr UINT kHelp = 6001;
  static constexpr UINT kSuppliesLink = 6002;
  static constexpr UINT kTelephoneLink = 6003;
  static constexpr UINT kResellerLink = 6004;
  static constexpr DWORD kHelpContext = 253;

  explicit CServiceTagDlg(CWnd* parent);
  ~CServiceTagDlg() override;

  // 1: run modally; a creator that shows it modeless clears it first.
  BYTE m_bModal = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override {}
  void DrawDialog(CDC* dc) override;
  afx_msg void OnClose();
  // Gives up being topmost, then paints the skin.
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  void CloseDialog();
  void OnHelpButton();

  // This library's folder, with its final backslash.
  CString m_strLibraryDir;
  CTransStaticBmp m_bmpPicture;
  CGUIButton m_btnClose;
  CGUIButton m_btnHelp;
  CGUIUrlLink m_SuppliesLink;
  CGUIUrlLink m_ResellerLink;
  CGUIUrlLink m_TelephoneLink;
  transbkstatic m_Heading;
  transbkstatic m_ResellerLabel;   // 6030
  transbkstatic m_SuppliesLabel;   // 6031
  transbkstatic m_TelephoneLabel;  // 6032
  transbkstatic m_ServiceTagNote;  // 6033
};
