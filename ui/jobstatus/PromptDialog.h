// What the job's modal prompts share: a white background composed
// off-screen with their pictures and buttons, the palette messages, the
// move out of the way of the status alert library's low-ink warning, the
// once-only stay above other windows, and Enter pressing the focused
// button rather than the default one.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CPalette256.h"
#include "ui/util/CTransStaticBmp.h"

class PromptDialog : public CDialog {
 public:
  // Whether the prompt leaves the top-most band at its first paint, and
  // whether before or after drawing.
  enum class LeaveTopmost { Never, BeforeDrawing, AfterDrawing };

  PromptDialog(UINT templateId, LeaveTopmost leave) : CDialog(templateId), m_leave(leave) {}

  BOOL PreTranslateMessage(MSG* message) override;

 protected:
  // Draws the pictures and buttons the controls do not paint themselves.
  virtual void DrawPictures(CDC* dc) = 0;

  // When the edition asks for it and the low-ink warning is up, the prompt
  // opens at the screen's top-left corner, out of its way.
  void MoveAsideOfWarning();
  void MakeTopmost();
  // Binds picture `id` and gives it `bitmap`, keeping the background.
  void InitPicture(CTransStaticBmp& picture, int id, UINT bitmap, CTransStaticBmp::Position position);
  void InitButton(CGUIButton& button, int id, UINT normal, UINT pressed);

  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSysColorChange();
  afx_msg void OnPaletteChanged(CWnd* focus);
  afx_msg BOOL OnQueryNewPalette();
  afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

  CPalette256 m_Palette;

 private:
  void LeaveTopmostBand();
  LeaveTopmost m_leave;
};
