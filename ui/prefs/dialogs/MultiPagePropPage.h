// A page of the multi-page dialog's sheet: it reads the settings when the
// dialog gets its manager, stores them on the dialog's OK (Save), lets no
// more than one explaining box of the dialog and its pages be highlighted,
// and realises its pictures' palette.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CPalette256.h"

class CMultiPageDlg;
class PPDevModeManager;

class MultiPagePropPage : public CPropertyPage {
 public:
  explicit MultiPagePropPage(UINT templateId);

  // Before the page window exists.
  virtual void SetManager(PPDevModeManager* manager, CMultiPageDlg* dialog);
  virtual void Save(PPDevModeManager* manager) = 0;
  // Its highlighted boxes go back to normal.
  virtual void UnhighlightInsets() = 0;

 protected:
  CMultiPageDlg* m_pDialog = nullptr;
  PPDevModeManager* m_pManager = nullptr;
  CPalette256 m_palette;
  CGUIFont m_font;

  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnPaletteChanged(CWnd* window);
  DECLARE_MESSAGE_MAP()
};
