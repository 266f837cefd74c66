// What the seven sub-pages of the layout page share: the settings manager
// and the layout page, a background painted off screen with the pictures
// and a frame that opens towards the layout page's radio of the choice
// (at that radio's top and bottom), labels with their letters, Alt+letters
// tried here first and then by the layout page, and help by control.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PagePalette.h"
#include "ui/prefs/pages/PagesHelp.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CTransStaticBmp.h"

#include <memory>
#include <utility>
#include <vector>

class LayoutPropPage;
class PPDevModeManager;

class LayoutSubPage : public CPropertyPage {
 public:
  LayoutSubPage(UINT templateId, std::vector<HelpTopic> topics, std::vector<UINT> silent);

  virtual void SetManager(PPDevModeManager* manager, LayoutPropPage* page);
  // The top (radio top - 2) and bottom of the layout page's radio of this
  // choice, in the layout page's client coordinates.
  void SetRadioExtent(int top, int bottom);
  bool HasRadioExtent() const { return m_bExtent; }
  // An Alt+letter of this page's labels; 1 when it was used.
  virtual BOOL HandleKey(UINT /*key*/) { return FALSE; }
  BOOL PreTranslateMessage(MSG* message) override;
  BOOL OnInitDialog() override;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Before each painting: the controls follow the settings.
  virtual void SyncControls() {}
  // Text and pictures are set at initialisation; the label font for `control`.
  void SetLabel(UINT control, UINT text, bool letter);
  UINT ControlOfLetter(UINT key) const;
  // A picture drawn in the control's place; changing the bitmap reloads it.
  void ShowPicture(UINT control, UINT bitmap);
  void InvalidateControl(UINT control);

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);

  PPDevModeManager* m_pManager = nullptr;
  LayoutPropPage* m_pLayout = nullptr;
  CGUIFont m_font;
  PagePalette m_palette;
  DECLARE_MESSAGE_MAP()

 private:
  void DrawFrame(CDC& dc);

  struct Picture {
    UINT control;
    UINT bitmap;
    std::unique_ptr<CTransStaticBmp> image;
  };
  std::vector<Picture> m_pictures;
  std::vector<std::pair<char, UINT>> m_mnemonics;
  std::vector<HelpTopic> m_topics;
  std::vector<UINT> m_silent;
  bool m_bExtent = false;
  int m_extentTop = 0;
  int m_extentBottom = 0;
};
