// The main preferences dialog that PPStart runs modally: the tab captions
// above the page area, the summary beside it, the menu buttons, Help, OK and
// Cancel. Every control changes the settings through the settings manager
// that PPStart hands over; the summary is painted from it with the
// background. Its first paint makes the printer's registry
// values and default settings set and switches the conflict rules on; OK
// keeps the printer-wide switches the user changed, Cancel writes nothing.
// The pages come from the page host that the library's entries install;
// without one the page area stays empty.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/CSettingsSummary.h"
#include "ui/prefs/core/PagePalette.h"
#include "ui/prefs/core/PPMainSheetView.h"
#include "ui/prefs/core/PrefsStart.h"
#include "ui/util/CMenuButton.h"
#include "ui/util/CTransStaticBmp.h"

#include <functional>
#include <memory>
#include <string>

class PPDevModeManager;
class CDropDownMenu;
class CPPSideMenu;
class CSavedSettingsMenu;
class CWantToMenu;
class PPPageHost;

class CPPMainSheet : public CDialog, public PPMainSheetView {
 public:
  CPPMainSheet();
  ~CPPMainSheet() override;

  // The manager must outlive the dialog.
  void SetManager(PPDevModeManager* manager);
  void SetPortInfo(const PPDriverContext* context, const PORTINFO* port);

  void RepaintAll() override;
  void UpdateMediaButton() override;
  // The index of the page shown (0 to 4).
  int ShownPage() const;

  LONG AutoMediaDefault() const { return m_lAutoMediaDefault; }
  // The task menu's dialog that lives with the pages; nothing without them.
  void RunPrintQualityDialog();
  bool FirstPaintDone() const { return !m_bFirstPaint; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL PreTranslateMessage(MSG* message) override;

  virtual void ShowWantToMenu();
  virtual void ShowSavedSettingsMenu();
  virtual BOOL OnEraseBkgnd(CDC* dc);
  void ShowSideMenu();
  void OnHelpButton();
  void OnSysCommand(UINT id, LPARAM lParam);
  // On a display of 256 palette colours the dialog's palette is realised
  // before its buttons draw, when it may take the system palette and when
  // another window changed it.
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // F1 on the dialog itself does nothing: the pages give their own help.
  void OnHelpInfo() {}
  DECLARE_MESSAGE_MAP()

 private:
  // The registry pass of the first paint; a failure is logged and the
  // dialog goes on with the defaults.
  void FirstPaint();
  // The caption names the printer whose settings these are.
  void ShowPrinterName();
  void WritePrinterSwitches();
  bool TakeMenuLetter(UINT key);
  // Places a menu window under its button, moved left to end at the
  // screen's right edge when it would not fit.
  static void PlaceUnder(CMenuButton& button, CWnd& menu);
  void ShowMenu(CMenuButton& button, CDropDownMenu& menu, UINT templateId, const std::function<void()>& giveOwners);

  PPDevModeManager* m_pManager = nullptr;
  LONG m_lAutoMediaDefault = 0;
  BOOL m_bFirstPaint = TRUE;
  std::string m_letters;
  CMenuButton m_buttons[3];
  std::unique_ptr<CSavedSettingsMenu> m_savedMenu;
  std::unique_ptr<CPPSideMenu> m_sideMenu;
  std::unique_ptr<CWantToMenu> m_wantToMenu;
  HMODULE m_hResources = nullptr;
  CSettingsSummary m_summary;
  CTransStaticBmp m_picture;
  CTransStaticBmp m_mark;
  PagePalette m_palette;
  std::unique_ptr<PPPageHost> m_pages;
};
