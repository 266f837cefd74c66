// The question box of the conflict rules: two conflicting choices, a third
// that keeps both settings, and two explanations. The settings manager owns
// one for its run and reuses it for every question. The first two texts
// name the conflicting settings; in the normal arrangement they also label
// the choices and the last two explain them; in the second arrangement
// (SetKind(1)) it is the other way round. The modal run starts on the first
// choice and answers 1, 2 or 3 for the chosen radio button after OK, and
// kDismissed after Escape or the close box: a question put away changes
// nothing.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/CTransStaticBmp.h"

class PPConflictDlg : public CDialog {
 public:
  static constexpr int kDismissed = 0;

  PPConflictDlg();

  void SetTexts(const CString& first, const CString& second, const CString& third, const CString& fourth);
  void SetKind(int arrangement);

  INT_PTR DoModal() override;

  // A setting's name without its mnemonic: for the languages whose
  // mnemonic is written "(&X)" after the text (language numbers 12, 13, 14
  // and 19) that tail is cut; elsewhere every "&" is removed.
  static CString ChoiceLabel(const CString& text, int languageNumber);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_texts[4];
  int m_nArrangement = 0;
  int m_nResult = kDismissed;
  CGUIFont m_font;
  CTransStaticBmp m_picture;
};
