// The ink reorder dialog: the ink levels of the tanks, a low-ink message
// from the thresholds the edition keeps in the registry, the supplier's
// telephone number for the user's locale and the printer's service tag in
// an editable field. Its link opens the supplies page with the cartridges
// and the serial number; the service tag is stored before that and on
// closing. The utility window shows it, or only follows its link.
#pragma once

#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIInkDisplay.h"
#include "ui/util/CGUIInkTank.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvIniFile.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/window/CXKUSkinnedChildDlg.h"

// The low-ink message's string for the black (K), colour (C) and photo (P)
// levels and the alert (A) and warning (W) thresholds; 0 for none. A level
// outside 0 to 100 is taken as full.
UINT LowInkMessageId(LONG black, LONG colour, LONG photo, LONG alert, LONG warning);

// The telephone file's key for a locale of eight hexadecimal digits: its
// first four characters become "  0x".
CString PhoneLocaleKey(const CString& locale);

class CInkReorderDlg : public CXKUSkinnedChildDlg {
 public:
  static constexpr UINT kTemplate = 7001;
  static constexpr UINT kLink = 6070;
  static constexpr UINT kClose = 6044;
  static constexpr UINT kServiceTag = 1152;
  static constexpr UINT kPhoneNumber = 6073;
  static constexpr UINT kLowInkText = 6075;

  explicit CInkReorderDlg(CWnd* parent);
  ~CInkReorderDlg() override;

  // Follows the supplies link without showing the dialog.
  void BuildSuppliesLink();
  // The printer's serial number from the USB device tree, under the node the
  // edition names ("IDO_USB_DEVICE_KEYNAME"); empty when the edition names
  // none or the device is not there.
  static CString GetSerialNumber();

  // 1: run modally; a creator that shows it modeless clears it first.
  BYTE m_bModal = 1;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override {}
  void OnCancel() override { CloseDialog(); }
  void DrawDialog(CDC* dc) override;
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  DECLARE_MESSAGE_MAP()

 private:
  void CloseDialog();
  void StoreServiceTag();
  void FollowSuppliesLink();
  CString PhoneNumber();
  UINT LowInkMessage();

  CGUIInkDisplay m_InkDisplay;
  QzvIniFile m_IniFile;
  CString m_strCaption;
  transbkstatic m_Texts[10];
  CGUIUrlLink m_Link;
  TransStaticEdit m_ServiceTag;
  CGUIButton m_btnClose;
  CGUIInkTank m_Tanks[4];
  CTransStaticBmp m_bmpTop;
  CTransStaticBmp m_bmpWeb;
  CTransStaticBmp m_bmpTelephone;
  CRegistry m_Registry;
};
