// The media and print-quality dialog of the utility window: which paper
// the printer's media sensor found in each tray and, where the edition
// shows it, the print quality the driver chooses for that paper with the
// installed cartridges. The qualities come from the edition's options;
// nothing is computed or sent here.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"

#include <array>

class CXKUMediaQualityDlg : public CDialog {
 public:
  static constexpr UINT kTemplate = 6515;
  explicit CXKUMediaQualityDlg(CWnd* parent);
  ~CXKUMediaQualityDlg() override;

  // Shows the quality lines of the trays' media values.
  void SetQualityText(int tray1Media, int tray2Media);

  // Colour-and-black cartridges for indexes 0 to 5, photo-and-black for 6
  // to 11, each half by plain, transparency, glossy, coated, iron-on and
  // card stock.
  std::array<DWORD, 12> m_Quality{};
  int m_iTray1Media = 0;
  int m_iTray2Media = 0;
  transbkstatic m_Tray1Label;  // 6253
  transbkstatic m_Tray2Label;  // 6254
  transbkstatic m_Tray1Media;
  transbkstatic m_Tray2Media;
  transbkstatic m_Tray1Quality;
  transbkstatic m_Tray2Quality;
  transbkstatic m_MediaHeading;    // 6259
  transbkstatic m_QualityHeading;  // 6260
  transbkstatic m_Divider;
  transbkstatic m_ChooseQualityNote;  // 6263
  transbkstatic m_BestQualityNote;    // 6264
  TransStaticEdit m_Explanation;
  CButton m_btnHelp;
  CButton m_btnHelp2;
  CPalette256 m_Palette;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;
  afx_msg void OnClose();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  DECLARE_MESSAGE_MAP()

 private:
  // The quality text of value `quality` for a tray holding media `media`.
  UINT QualityTextFor(int quality, int media);
  void ShowQuality(int media, transbkstatic& line, bool photoHalf);
  void Close();
};
