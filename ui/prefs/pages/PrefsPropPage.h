// What the page container asks of each of its five pages: the settings
// manager before the page window exists, the main dialog's summary areas
// that the page repaints when a summarised setting changes, a refresh when
// its tab is chosen again, and the letters the main dialog forwards. A page
// not yet written stands as this base on its template.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PagePalette.h"

#include <utility>
#include <vector>

class PPDevModeManager;

class PrefsPropPage : public CPropertyPage {
 public:
  explicit PrefsPropPage(UINT templateId) : CPropertyPage(templateId) {}

  virtual void SetManager(PPDevModeManager* manager) { m_pManager = manager; }
  // The main dialog's summary rectangles that this page repaints, in its
  // client coordinates.
  void SetPageRects(std::vector<CRect> rects) { m_rects = std::move(rects); }
  virtual void Refresh() {}
  // 1 when the key was one of the page's letters and was used.
  virtual BOOL HandleKey(UINT /*key*/) { return FALSE; }
  void SetActivationLogging(BOOL on) { m_bLogActivation = on; }

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Sets a control's text from the resource library and its font, and with
  // `letter` records the letter after its "&" for the control.
  void SetLabel(UINT control, UINT text, CFont* font, bool letter);
  // The control of a letter key, 0 for none.
  UINT ControlOfLetter(UINT key) const;

  // Repaints summary area `index` (0-based, in the order given) of the main dialog.
  void InvalidateSummary(std::size_t index);

  PPDevModeManager* m_pManager = nullptr;
  std::vector<CRect> m_rects;
  BOOL m_bLogActivation = FALSE;
  PagePalette m_palette;
  // Each labelled control's letter, in the order the labels were set.
  std::vector<std::pair<char, UINT>> m_mnemonics;
};
