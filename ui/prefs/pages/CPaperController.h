// What the paper page and the media paper page share: the switches
// between the paper categories (each saves and restores the settings the
// category overrides), the orientation change, the size list's clicks and
// keys with the envelope orientation rule, and the repainting of the
// summary areas and the page's pictures after a change.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/pages/CPaperSizeList.h"

#include <array>

class PPDevModeManager;

class CPaperController {
 public:
  // The page's image lists, by role.
  struct ImageLists {
    CImageList* plainLandscape;
    CImageList* plainPortrait;
    CImageList* envelopes;
    CImageList* bannerPortrait;
    CImageList* bannerLandscape;
    CImageList* borderlessPortrait;
    CImageList* borderlessLandscape;
    CImageList* shortPortrait;
    CImageList* shortLandscape;
  };

  void Attach(PPDevModeManager* manager, const ImageLists& images, CListCtrl* list, CWnd* mainDialog, CWnd* page);
  // R6, R3 and R7 of the main dialog, then the landscape and portrait
  // pictures, static 5289 and the list in page coordinates.
  void SetRects(const std::array<CRect, 7>& rects) { m_rects = rects; }

  void ToPlain();
  void ToEnvelope();
  void ToBanner();
  void ToBorderless();
  void ToLandscape() { ToOrientation(2); }
  void ToPortrait() { ToOrientation(1); }
  void OnListClick(CPoint screenPoint);
  void OnListKey(UINT key);

  CPaperSizeList& SizeList() { return m_sizes; }

 private:
  void ToOrientation(LONG orientation);
  void ToWideCategory(LONG category);
  void AfterListChoice();
  void RestoreCopies();
  void Check();
  // The main dialog's summary areas, then the page's pictures.
  void RepaintAreas();
  void InvalidatePage(const CRect& rect);
  void InvalidateMain(const CRect& rect);

  PPDevModeManager* m_pManager = nullptr;
  ImageLists m_images{};
  CListCtrl* m_pList = nullptr;
  CWnd* m_pMainDialog = nullptr;
  CWnd* m_pPage = nullptr;
  std::array<CRect, 7> m_rects{};
  CPaperSizeList m_sizes;
  LONG m_lPreviousSize = 0;
};
