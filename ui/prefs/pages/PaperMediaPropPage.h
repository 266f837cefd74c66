// The media paper page: the paper page's form in which radio buttons choose
// the media type of the job (envelopes and banners among them) beside the
// size list and the orientation. It keys its state to the media type where
// the paper page keys it to the paper category, and has no paper source
// and no borderless choice. The category switches, the orientation and the
// list go through its own paper controller, as on the paper page.
#pragma once

#include "ui/prefs/pages/PaperListPage.h"

class PaperMediaPropPage : public PaperListPage {
 public:
  PaperMediaPropPage();

  void Refresh() override;
  BOOL HandleKey(UINT key) override;
  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL PreTranslateMessage(MSG* message) override;

  // The list title's string for a media type.
  static UINT ListTitle(LONG mediaType);

 protected:
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg BOOL OnHelpInfo(HELPINFO* info);
  afx_msg void OnContextMenu(CWnd* window, CPoint point);
  // A media choice of the plain size list (plain, glossy, coated,
  // transparency, iron-on, card stock).
  void OnPlainMedia(LONG media);
  // Envelopes or banners.
  void OnWideMedia(LONG media);
  void OnPhotoCards();
  DECLARE_MESSAGE_MAP()

 private:
  // Undoes what the media type in force set before another one is chosen.
  void LeaveMedia();
  void AfterListChoice() override;
  void ShowMediaPictures();
  void Check();
};
