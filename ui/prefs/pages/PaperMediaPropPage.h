// The media paper page: the paper page's form in which radio buttons choose
// the media type of the job (envelopes and banners among them) beside the
// size list and the orientation. It keys its state to the media type where
// the paper page keys it to the paper category, and has no paper source
// and no borderless choice. The category switches, the orientation and the
// list go through its own paper controller, as on the paper page.
#pragma once

#include "ui/prefs/pages/CPaperController.h"
#include "ui/prefs/pages/PrefsPropPage.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"

#include <array>

class PaperMediaPropPage : public PrefsPropPage {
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
  // A media choice of the plain list (plain, glossy, coated, transparency,
  // card stock).
  void OnPlainMedia(LONG media);
  void OnIronOn();
  void OnPhotoCards();
  void OnEnvelope();
  void OnBanner();
  void OnLandscape();
  void OnPortrait();
  void OnListClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  enum ListShown { kNone, kPlainList, kBannerList, kShortList, kEnvelopeList };

  // Undoes what the media type in force set before another one is chosen.
  void LeaveMedia();
  void ShowList(ListShown list);
  void AfterListChoice();
  void ShowPictures();
  void ShowOrientation();
  void Check();

  enum Image : std::size_t {
    kPlainLandscape,
    kPlainPortrait,
    kEnvelopes,
    kBannerPortrait,
    kBannerLandscape,
    kBorderlessPortrait,
    kBorderlessLandscape,
    kShortPortrait,
    kShortLandscape,
    kImageCount
  };
  std::array<CImageList, kImageCount> m_images;
  CPaperController m_controller;
  CListCtrl m_list;
  ListShown m_shown = kNone;
  std::array<COwnButton, 2> m_pictures;
  UINT m_shownLandscape = 0;
  UINT m_shownPortrait = 0;
  CGUIFont m_font;
  CGUIFont m_boldFont;
};
