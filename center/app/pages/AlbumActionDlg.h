// CAlbumActionDlg: the album layout dialog, a modal choice of the layout
// kind the album page lists (1 every kind, 2 to 6 one kind each). The
// caller sets m_nLayoutFilter, runs the dialog and, on IDOK, reads the
// value back; OK without a click leaves the value passed in.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/transbkstatic.h"

class CAlbumActionDlg : public CDialog {
 public:
  static constexpr UINT IDD = 2259;

  explicit CAlbumActionDlg(CWnd* parent = nullptr);
  ~CAlbumActionDlg() override;
  CAlbumActionDlg(const CAlbumActionDlg&) = delete;
  CAlbumActionDlg& operator=(const CAlbumActionDlg&) = delete;

  BOOL PreTranslateMessage(MSG* message) override;

  int m_nLayoutFilter = -1;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  DECLARE_MESSAGE_MAP()

 private:
  // Takes `value` and checks its radio button alone.
  void Choose(int value);

  CButton m_radios[6];
  transbkstatic m_labels[6];
  CGUIButton m_pictures[5];
  CGUIFont m_font;
};
