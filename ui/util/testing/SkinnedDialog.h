// The test dialog of the skinned controls, as the older libraries build
// theirs: a background composed off-screen, controls of the template taken
// over by the skinned classes and placed in pixels, and clicks counted per
// control. Its pictures are those of testing/util_test.rc.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/COwnButton.h"
#include "ui/util/CXKUButton.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/testing/Surface.h"
#include "ui/util/transbkstatic.h"

#include <map>

namespace ui::util::testing {

inline constexpr COLORREF kBackground = RGB(225, 255, 255);
// The faces, 32 x 16 with 4 x 4 transparent corners, drawn at twice that.
inline constexpr COLORREF kNormalFace = RGB(255, 0, 0);
inline constexpr COLORREF kHoverFace = RGB(255, 255, 0);
inline constexpr COLORREF kPressedFace = RGB(0, 0, 128);
inline constexpr COLORREF kDisabledFace = RGB(0x60, 0x60, 0x60);
inline constexpr UINT kNormalPicture = 900, kHoverPicture = 901, kPressedPicture = 902, kDisabledPicture = 903;
// The normal face without the hole at its middle.
inline constexpr UINT kTabPicture = 904;
inline constexpr char kTipText[] = "Ink levels";

enum ControlId : int { kOwn = 1001, kGui = 1002, kPlain = 1003, kXku = 1004, kLabel = 1005, kEdit = 1006 };

class SkinnedDialog : public CDialog {
 public:
  SkinnedDialog() : CDialog(950u) {}

  // On the dialog's thread.
  int clicks(int id) const {
    auto found = m_clicks.find(id);
    return found == m_clicks.end() ? 0 : found->second;
  }

  COwnButton own;       // normal, hover and pressed faces
  CGUIButton gui;       // drawn by the dialog; also a disabled face
  COwnButton plain;     // a normal face only
  CXKUButton xku;       // clicks on the press; its tip shown by the dialog
  transbkstatic label;  // moves the dialog when dragged
  TransStaticEdit edit;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  std::map<int, int> m_clicks;
};

}  // namespace ui::util::testing
