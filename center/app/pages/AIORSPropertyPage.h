// AIORSPropertyPage: the base of every page of the main dialog's right-side
// sheet (the main right side page, the network main page, the task pages).
// It gives the pages one look (frame line, back and action buttons, preview
// link, header and second bitmaps, title, tooltips) and the operations
// through which the main dialog and the sheet drive the current page
// without knowing its class: scan and print settings from the panels of
// the main right side page, the page's help, its advanced print settings.
//
// The base binds no control itself: each control the derived page binds
// (subclasses) is initialised, drawn and enabled here; the others are left
// alone.
#pragma once

#include "center/tasks/AIOTaskTypes.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

#include <memory>

struct AIO_ADV_PRINT_SETTINGS;
struct DEVMODEA;
class CopyToControlDlg;

// Messages of the main dialog that the pages and the sheet send it
// (SendMessage to the program's main window).
enum AIOMainDlgMessage : UINT {
  // The right page or its view changed: the main dialog re-reads the
  // settings of the visible page (wParam 1 when the copy panel is in front).
  AIO_MSG_PAGE_CHANGED = 1525,
  // Print-kiosk switch: wParam 1 on, 0 off.
  AIO_MSG_PRINT_KIOSK = 1533,
  // Non-zero while the main dialog shows the file view.
  AIO_MSG_IS_FILE_VIEW = 1537,
};

// What a page asks of the right-side sheet that holds it. The right-side
// sheet implements it beside its CPropertySheet base; a page whose parent
// does not is outside a right-side sheet, and its Back and settings
// queries do nothing.
class AIORSSheetLink {
 public:
  // Both sheets return to the pages shown before the last page switch.
  virtual void GoBack() = 0;

 protected:
  ~AIORSSheetLink() = default;
};

class AIORSPropertyPage : public CPropertyPage {
 public:
  DECLARE_DYNAMIC(AIORSPropertyPage)

  // Sources of the scan settings (m_nPageKind).
  enum PageKind { kScanPanelSettings = 1, kCopyPanelSettings = 2, kDefaultSettings = 4 };
  // The main dialog's print-settings source pages.
  static constexpr int kMainPageIndex = 0;
  static constexpr int kFileMainPageIndex = 1;

  explicit AIORSPropertyPage(UINT templateId);
  ~AIORSPropertyPage() override;
  AIORSPropertyPage(const AIORSPropertyPage&) = delete;
  AIORSPropertyPage& operator=(const AIORSPropertyPage&) = delete;

  // The operations of every page, in this order.
  // Right after the sheet made the page its current page.
  virtual void OnPageShown() {}
  // The page's main action (the action button 1011).
  virtual void OnPrintNow() {}
  // Opens help topic m_nHelpId of the center's help file.
  virtual void ShowPageHelp();
  // Settings from the main right side page's panels (m_nPageKind), or the
  // defaults; nothing is written outside a right-side sheet or without
  // its page 0.
  virtual void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                               AIO_SCAN_AREA* area);
  // From the copy panel of the sheet's page 1 in the file view, else of
  // its page 0.
  virtual void GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                                DEVMODEA** devmode);
  virtual void OnPreviewStart() {}
  virtual void OnPreviewDone() {}
  virtual void OnScanAreaChanged() {}
  virtual void OnSelectionCountChanged(int /*count*/) {}
  // The copy panel of a main page (the print settings' source); none on
  // the task pages.
  virtual CopyToControlDlg* GetCopyPanel() { return nullptr; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;

  // Back (command 1010 of the derived pages' maps).
  afx_msg void OnBack();
  // The derived pages' preview link: the main window previews, the link is
  // disabled meanwhile.
  afx_msg void OnPreviewLink();
  afx_msg void OnActionButton() { OnPrintNow(); }

  // Enable or disable a bound button and repaint its place on the page; a
  // null or windowless button is ignored.
  void EnableButton(CGUIButton* button);
  void DisableButton(CGUIButton* button);
  // The frame line, buttons, header bitmap, link and (scan view only) the
  // second bitmap, from the derived page's background painting.
  void DrawPageFrame(CDC* dc);

  // The holder's working DEVMODE made anew from the printer's and locked;
  // NULL when it cannot be made. defaultPaper: Letter or A4 by the
  // locale's units. The accepted advanced settings override paper size,
  // media type and print quality.
  DEVMODEA* GetDevMode(BOOL defaultPaper);
  // Runs the advanced settings sheet on a print record of this page (kind
  // 2, 3 or 4 chooses the sheet's paper page; a non-zero paperSize is the
  // record's paper). 1 accepted (the record is in force from then on), 2
  // cancelled or unchanged, 3 the sheet could not be built; 2 as well when
  // the record cannot be made. Until the sheet answers 1 the record that
  // was in force stays.
  int OnAdvancedSettings(int kind, short paperSize);

  // The right-side sheet holding the page, or NULL.
  CPropertySheet* GetRightSideSheet() const;

  CGUIButton m_backButton;
  CGUIButton m_actionButton;
  CGUIUrlLink m_previewLink;
  CTransStaticBmp m_headerBitmap;
  CTransStaticBmp m_secondBitmap;
  QzvToolTipCtrl m_toolTip;
  transbkstatic m_title;
  int m_nPageKind = kDefaultSettings;
  std::unique_ptr<AIO_ADV_PRINT_SETTINGS> m_pPrintSettings;  // NULL until an advanced sheet is run
  BOOL m_bAdvancedInForce = FALSE;
  int m_nHelpId = 0;
  BOOL m_bKioskPage = FALSE;

 protected:
  // The advanced settings sheet on the print record alone: 1 accepted, 2
  // cancelled or unchanged, 3 not built. Tests answer through an override.
  virtual int RunAdvancedSheet(AIO_ADV_PRINT_SETTINGS* record);
  // A control's rectangle in the page's client coordinates (the panels'
  // placeholders).
  CRect PlaceOf(CWnd& control);

  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  DECLARE_MESSAGE_MAP()

 private:
  static bool Exists(const CWnd& control) { return control.m_hWnd != nullptr; }
  void SetButtonEnabled(CGUIButton* button, bool enable);
  // The message 1533 of the print-kiosk table; entering or leaving.
  void SwitchPrintKiosk(bool entering);
};
