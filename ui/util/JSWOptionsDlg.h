// The job status options: per printer, whether the job status window shows
// while a job prints (always, minimized, never), whether alert sounds play,
// and which skin the window wears, chosen by paging through the skin
// libraries of the host's folder and of the Windows directory's skin
// folder with a preview of each. The job status library opens it modeless;
// the utility window and the preferences open it modal. Settings live
// under the printer's "JSW" and "XKU" keys; a missing value gets the
// edition's default, which is written back.
//
// Skin libraries are loaded as data files (for their resources), by a bare
// file name from one of the two skin folders; the current resource module points at one only
// while its preview is read.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvProduct.h"

#include <vector>

class JSWOptionsDlg : public CDialog {
 public:
  enum : UINT { IDD = 8023 };
  enum Display : DWORD { AlwaysShow = 0, ShowMinimized = 1, NeverShow = 2 };

  JSWOptionsDlg();
  ~JSWOptionsDlg() override;

  // The host's identification text (the device serial number), recorded
  // with help and web-link usage; 31 characters at most.
  void Init(char* serial);
  // Modeless: creates and shows the dialog. Mode 2: a template without
  // the display and sound controls.
  void Init(CString printer, CString directory, CString* title, DWORD mode, CRect* placement);
  // Modal: the host then runs DoModal.
  void InitModal(CString printer, CString directory);
  int SaveSettings() { return 0; }

  // What the dialog shows and would store, for hosts and tests.
  DWORD GetDisplayChoice() const { return m_dwDisplay; }
  const std::vector<CString>& GetSkinList() const { return m_skins; }
  int GetCurrentSkin() const { return m_nCurrentSkin; }
  const CString& GetSkinName() const { return m_strSkinName; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  afx_msg void OnOk();
  afx_msg void OnClose();
  afx_msg void OnAlwaysShow() { m_dwDisplay = AlwaysShow; }
  afx_msg void OnShowMinimized() { m_dwDisplay = ShowMinimized; }
  afx_msg void OnNeverShow() { m_dwDisplay = NeverShow; }
  afx_msg void OnSound() { m_bSound = !m_bSound; }
  afx_msg void OnNext();
  afx_msg void OnPrevious();
  afx_msg void OnLink();
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaletteChanged(CWnd* focus);
  afx_msg BOOL OnQueryNewPalette();
  DECLARE_MESSAGE_MAP()

 private:
  // A DWORD of the printer's key, its default written back when missing.
  DWORD ReadSetting(LPCSTR subkey, LPCSTR name, DWORD fallback);
  void WriteSetting(CRegistry& registry, LPCSTR subkey, LPCSTR name, const BYTE* data, DWORD size, DWORD type);
  CString ReadSkinName();
  void ListSkins();
  // The full path of list entry `index`, empty when it has none.
  CString SkinPath(int index);
  CString AlternateSkinFolder(LPCSTR failureLine);
  // Reads the preview (and palette) of a skin library; false when it does
  // not load.
  bool LoadPreview(const CString& path);
  void Move(int step);
  void UpdatePaging();
  void End(int result);
  CString Option(LPCSTR name);
  void Show(int id, bool shown);

  BOOL m_bSkinChanged = FALSE;
  CRegistry m_SkinRegistry;
  QzvProduct m_Product;
  CString m_strDirectory;
  CString m_strTitle;
  CString m_strPrinter;
  HINSTANCE m_hPrevResource = nullptr;
  CGUIUrlLink m_Link;
  CRegistry m_Registry;
  DWORD m_dwDisplay = AlwaysShow;
  CString m_strSkinName;
  CPalette256 m_Palette;
  int m_nLastSkin = 0;
  int m_nHostSkins = 0;
  CRect* m_pPlacement = nullptr;
  CGUIFont m_Font;
  BOOL m_bModal = FALSE;
  std::vector<CString> m_skins;
  BOOL m_bSound = FALSE;
  DWORD m_dwMode = 0;
  CTransStaticBmp m_Preview;
  int m_nCurrentSkin = 1;
  char m_szSerial[32] = {};
  CSpy m_Spy;
};
