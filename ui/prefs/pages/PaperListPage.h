// What the paper page and the media paper page share around their size
// list: the paper controller with the page's nine image lists, which list
// the control shows (a list already shown is not filled again, envelopes
// always are), the orientation radios and pictures, the bracket around the
// chosen radio, and the list's clicks and keys. Each page decides which
// list its settings call for and what follows a size choice.
#pragma once

#include "ui/prefs/pages/CPaperController.h"
#include "ui/prefs/pages/PrefsPropPage.h"
#include "ui/util/CGUIFont.h"
#include "ui/util/COwnButton.h"

#include <array>

class PaperListPage : public PrefsPropPage {
 public:
  explicit PaperListPage(UINT templateId) : PrefsPropPage(templateId) {}

 protected:
  enum ListShown { kNone, kPlainList, kBannerList, kBorderlessList, kShortList, kEnvelopeList };

  // Binds the list and hands the controller the manager, the image lists,
  // the main dialog's areas R6, R3 and R7 and the page's own places.
  void AttachController();
  void ShowList(ListShown list);
  // Layouts that cannot print a custom size lose its entry, and only it,
  // wherever it stands.
  void RemoveCustomEntry();
  // Gives the picture buttons their bitmaps when they change.
  void ShowPictures(UINT landscape, UINT portrait);
  // The etched bracket around the chosen radio.
  void DrawBracket(CDC* dc, UINT radio);
  // The banner list takes the pictures of the current orientation.
  void ShowBannerPictures();
  void ShowOrientation();
  // Sets the list's title text, only when it changed (a set text repaints).
  void ShowListTitle(UINT control, UINT text);
  // Up, down, page up and page down in the list go to the controller;
  // true when the message was such a key.
  bool HandleListKey(const MSG* message);
  // After a size was chosen by click or key.
  virtual void AfterListChoice() = 0;

  afx_msg void OnLandscape();
  afx_msg void OnPortrait();
  afx_msg void OnListClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 protected:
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
  CGUIFont m_font;
  CGUIFont m_boldFont;

 private:
  UINT m_shownLandscape = 0;
  UINT m_shownPortrait = 0;
};
