// What every page of the cartridge and alignment wizards shares: the white
// skin with its 256-colour palette, pictures and skinned buttons painted by
// the page, white control backgrounds, the key filter that makes Enter
// press the focused button, and the way a page reaches its sheet and ends
// its wizard.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/CWizardSheet.h"
#include "ui/util/transbkstatic.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <vector>

// The keys a page swallows beside turning Enter into Space.
enum WizardKeyFilter : unsigned {
  kEnterFilter = 0,
  // Ctrl+Tab, Ctrl+Page Up and Ctrl+Page Down would turn the sheet's pages.
  kCtrlFilter = 1,
  // Alt+F4 would close the sheet behind the page's back.
  kAltF4Filter = 2,
};

struct WizardKeyState {
  bool ctrl = false;
  bool alt = false;
  bool f4 = false;
};

// Applies the filters to `msg` (Enter becomes Space in place); true when
// the message is to be swallowed.
bool FilterWizardKey(MSG& msg, unsigned filters, const WizardKeyState& keys);

// The point size (in tenths) that string `id` holds as a number.
int SkinTextSize(UINT id);

inline constexpr UINT kSkinPalette = 6025;
inline constexpr UINT kSubheadingSize = 8008;
inline constexpr UINT kTitleSize = 8006;

class CSkinnedWizardPage : public CPropertyPage {
 public:
  DECLARE_DYNAMIC(CSkinnedWizardPage)
  enum class Painting { Direct, Buffered };

  CSkinnedWizardPage(UINT templateId, Painting painting, unsigned keyFilters);
  ~CSkinnedWizardPage() override;

  // The sheet the page sits on; null before the page has a window.
  CWizardSheet* GetSheet();
  // Ends the wizard from the page: the device session closed first when
  // asked, then the sheet's modal run ended with `result` or its modeless
  // window destroyed, then the session told that `windowKind` is gone.
  void CloseWizard(int result, int windowKind, bool closeSession);

 protected:
  // Messages the host's loop dispatches run in this library's module
  // state, so that its strings and pictures are found.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Pictures and buttons are painted in the order they are added.
  void AddSkinPicture(CTransStaticBmp& picture) { m_pictures.push_back(&picture); }
  void AddSkinButton(CGUIButton& button) { m_buttons.push_back(&button); }
  // A button that paints itself: only its owner-draw messages are routed.
  void AddOwnButton(COwnButton& button) { m_ownButtons.push_back(&button); }
  // A skinned button with its two faces and, when `textId` is not 0, its
  // caption in the button's own font.
  void InitSkinButton(CGUIButton& button, UINT normal, UINT pressed, UINT textId);
  // A text of the page from string `textId`, bold in `colour`, in the size
  // string `sizeId` gives (0: the template's size).
  static void InitSkinText(transbkstatic& text, UINT textId, UINT sizeId, COLORREF colour = 0);
  // A text of the page from string `textId` in the template's font.
  static void InitPlainText(CWnd& text, UINT textId);

  // What a page paints after its pictures and buttons (pictures it shows
  // only in some states).
  virtual void DrawOwnSkin(CDC*) {}

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDrawItemStruct);
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* pFocusWnd);
  afx_msg void OnSysColorChange();
  DECLARE_MESSAGE_MAP()

  CPalette256 m_Palette;

 private:
  void DrawSkin(CDC* dc);
  void SelectOwnPalette(CDC* dc);
  Painting m_painting;
  unsigned m_keyFilters;
  std::vector<CTransStaticBmp*> m_pictures;
  std::vector<CGUIButton*> m_buttons;
  std::vector<COwnButton*> m_ownButtons;
};
