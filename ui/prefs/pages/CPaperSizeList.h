// The list of paper sizes a page or dialog offers: one item per size the
// edition's options allow, each with a 16 by 16 picture per orientation,
// the item data the paper code. A click or key in the list makes its size
// the settings' paper size, remembered for the paper category; the custom
// entry opens the custom size dialog, and a dialog not confirmed brings the
// earlier size back. The list control shares the image lists
// (LVS_SHAREIMAGELISTS): their owner is the page.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/core/PaperSizes.h"

#include <vector>

class PPDevModeManager;

class CPaperSizeList : public CObject {
 public:
  // One size of a table: its option, text, paper code and pictures.
  using Size = prefs::PaperSize;
  enum class Table { kPlain, kBanner, kBorderless, kShort, kEnvelope };
  static constexpr LONG kCustomSize = 256;

  void Init(PPDevModeManager* manager, CListCtrl* list, CWnd* mainDialog);

  void FillPaperSizes(CImageList* landscape, CImageList* portrait);
  void FillBannerSizes(CImageList* landscape, CImageList* portrait);
  void FillBorderlessSizes(CImageList* landscape, CImageList* portrait);
  void FillShortList(CImageList* landscape, CImageList* portrait);
  void FillEnvelopes(CImageList* images);
  void SelectCurrent();
  // A click at `screenPoint` (the position of the click's message).
  void OnClick(CPoint screenPoint);
  // Up, down, page up and page down; other keys go to the first item.
  void OnKey(UINT key);
  // The size of the item the last click or key chose, also when the size
  // did not stay (a custom size not given); 0 when none was chosen.
  LONG LastChosen() const { return m_lastChosen; }

  // The sizes of a table the edition offers now, in list order.
  static std::vector<Size> Offered(Table table, LONG mediaType);

 protected:
  // Runs the custom size dialog; answers its result.
  virtual INT_PTR RunCustomSizeDialog();

 private:
  void Fill(Table table, CImageList* landscape, CImageList* portrait, int grow);
  void Choose(int item);
  void CheckCustomSize();
  void RememberSize();

  PPDevModeManager* m_pManager = nullptr;
  CListCtrl* m_pList = nullptr;
  CWnd* m_pMainDialog = nullptr;
  LONG m_lastChosen = 0;
};
