/*
 * Fills a list control with the paper sizes the edition's options allow, and turns clicks and keys
 * into a new paper size. The paper code in the item data links the two halves: filling writes it,
 * and a choice reads it back. A choice runs in a fixed order: the size is set, conflicts are
 * checked, the custom size dialog may confirm or undo it, and the size that results is remembered
 * for the category. Filling and choosing do nothing until Init has supplied a manager and a list.
 */
#include "ui/prefs/pages/CPaperSizeList.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PaperSizes.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/CCustomPaperDlg.h"
#include "ui/prefs/pages/MediaTypes.h"
#include "ui/prefs/pages/PaperCategories.h"

using namespace prefs;

namespace {

using Size = CPaperSizeList::Size;

// Decides whether size 293 is listed and which remembered size a cancelled custom dialog brings
// back. Both ends of the range count: 265 and 268 are photo media, 264 and 269 are not.
bool photoMedia(LONG media) { return media == 3 || (media >= 265 && media <= 268); }

// Sizes an edition offers as 2 only on card stock.
bool cardSize(LONG code) { return code == 257 || code == 266 || code == 300; }

}  // namespace

std::vector<Size> CPaperSizeList::Offered(Table table, LONG mediaType) {
  QzvProduct& product = PrefsLibrary::Instance().Product();
  std::vector<Size> offered;
  auto take = [&](const auto& sizes) {
    for (const Size& size : sizes) {
      // Value 1 offers a size whatever the media, apart from the photo size below. Hagaki (300)
      // with its option at 2 fails here and is listed only if the card stock test that follows
      // adds it.
      bool shown = product.CompareSetting(size.option, 1) != 0;
      if (table == Table::kPlain) {
        if (cardSize(size.code) && mediaType == prefs::kCardStockMedia && product.CompareSetting(size.option, 2))
          shown = true;
        // Comes last so that it overrules the option: 293 with its option at 1 is still dropped on
        // media 2 and kept on media 3.
        if (size.code == 293 && !photoMedia(mediaType)) shown = false;
      }
      if (shown) offered.push_back(size);
    }
  };
  switch (table) {
    case Table::kPlain:
      take(PlainPaperSizes());
      break;
    case Table::kBanner:
      take(BannerPaperSizes());
      break;
    case Table::kBorderless:
      take(BorderlessPaperSizes());
      break;
    case Table::kShort:
      take(ShortPaperSizes());
      break;
    case Table::kEnvelope:
      // The envelope dialog's table; an envelope has one picture for both
      // orientations.
      for (const EnvelopeSize& size : OfferedEnvelopes())
        offered.push_back({size.option, size.text, size.paperSize, size.listPicture, size.listPicture});
      break;
  }
  return offered;
}

void CPaperSizeList::Init(PPDevModeManager* manager, CListCtrl* list, CWnd* mainDialog) {
  m_pManager = manager;
  m_pList = list;
  m_pMainDialog = mainDialog;
}

// The number is the step by which the image list grows when it is full, not a limit on the sizes
// listed.
void CPaperSizeList::FillPaperSizes(CImageList* landscape, CImageList* portrait) {
  Fill(Table::kPlain, landscape, portrait, 16);
}
void CPaperSizeList::FillBannerSizes(CImageList* landscape, CImageList* portrait) {
  Fill(Table::kBanner, landscape, portrait, 3);
}
void CPaperSizeList::FillBorderlessSizes(CImageList* landscape, CImageList* portrait) {
  Fill(Table::kBorderless, landscape, portrait, 3);
}
void CPaperSizeList::FillShortList(CImageList* landscape, CImageList* portrait) {
  Fill(Table::kShort, landscape, portrait, 3);
}
// Without a portrait list, Fill shows these images in both orientations.
void CPaperSizeList::FillEnvelopes(CImageList* images) { Fill(Table::kEnvelope, images, nullptr, 18); }

// Selects nothing; a caller that wants the current size highlighted calls SelectCurrent
// afterwards.
void CPaperSizeList::Fill(Table table, CImageList* landscape, CImageList* portrait, int grow) {
  if (!m_pManager || !m_pList) return;
  m_pList->DeleteAllItems();
  // The page owns the pictures (the list shares them): the list lets go of
  // the old ones before they go.
  m_pList->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  for (CImageList* images : {landscape, portrait}) {
    if (!images) continue;
    // The CImageList objects are kept and only their contents are rebuilt, so pointers to them
    // held elsewhere stay good.
    images->DeleteImageList();
    images->Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, grow);
  }
  auto addPicture = [](CImageList* images, UINT id) {
    if (!images) return;
    CBitmap picture;
    // The list copies the picture, which the library keeps for the next
    // filling. A missing picture leaves an empty one; the size is listed
    // all the same.
    if (HBITMAP kept = PrefsLibrary::Instance().KeptPicture(id)) {
      picture.Attach(kept);
      // Pure green becomes the transparent colour through the mask.
      images->Add(&picture, RGB(0, 255, 0));
      // Without the detach, the CBitmap destructor would delete the bitmap the library keeps, and
      // the next filling would have no picture to copy.
      picture.Detach();
      return;
    }
    picture.CreateBitmap(16, 16, 1, 32, nullptr);
    // An image is added here too, because items refer to pictures by position. Leaving one out at
    // position 1 would give item 1 the picture of item 2, and so on down the list.
    images->Add(&picture, RGB(0, 255, 0));
  };
  int position = 0;
  for (const Size& size : Offered(table, m_pManager->Paper().GetMediaType())) {
    CString text;
    text.LoadString(size.text);
    const int item = m_pList->InsertItem(position, text, position);
    m_pList->SetItemData(item, static_cast<DWORD_PTR>(size.code));
    addPicture(landscape, size.landscape);
    addPicture(portrait, size.portrait);
    ++position;
  }
  const bool portraitShown = m_pManager->Quality().GetSlot(prefs::kOrientation) == 1;
  m_pList->SetImageList(portrait && portraitShown ? portrait : landscape, LVSIL_SMALL);
  m_pList->Invalidate();
}

// If the current size is not in the list, the selection stays as it was.
void CPaperSizeList::SelectCurrent() {
  if (!m_pManager || !m_pList) return;
  const LONG size = m_pManager->Paper().GetPaperSize();
  for (int item = 0; item < m_pList->GetItemCount(); ++item) {
    if (static_cast<LONG>(m_pList->GetItemData(item)) != size) continue;
    m_pList->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selection mark is separate from the selected state, and OnKey counts from the mark.
    m_pList->SendMessage(LVM_SETSELECTIONMARK, 0, item);
    m_pList->EnsureVisible(item, FALSE);
  }
}

void CPaperSizeList::OnClick(CPoint screenPoint) {
  if (!m_pManager || !m_pList) return;
  CPoint point = screenPoint;
  m_pList->ScreenToClient(&point);
  const int item = m_pList->HitTest(point);
  // A click beside the items changes neither the paper size nor the last chosen one.
  if (item < 0) return;
  m_lastChosen = static_cast<LONG>(m_pList->GetItemData(item));
  m_pManager->Paper().SetPaperSize(m_lastChosen);
  m_pManager->CheckConflicts();
  CheckCustomSize();
  RememberSize();
}

void CPaperSizeList::OnKey(UINT key) {
  if (!m_pManager || !m_pList) return;
  const int count = m_pList->GetItemCount();
  // An empty list has no size to take.
  if (count == 0) return;
  // The mark is -1 when nothing was selected yet: up then does nothing, and down goes to item 0.
  const int mark = static_cast<int>(m_pList->SendMessage(LVM_GETSELECTIONMARK));
  int item = 0;
  switch (key) {
    case VK_UP:
      if (mark <= 0) return;
      item = mark - 1;
      break;
    case VK_DOWN:
      if (mark >= count - 1) return;
      item = mark + 1;
      break;
    case VK_NEXT:
      // Page down never lands on the custom entry when it stands last.
      item = count - 1;
      // With items 1, 5, 9 and 256, page down takes 9. The test for item > 0 keeps the index valid
      // when the custom entry stands alone.
      if (item > 0 && static_cast<LONG>(m_pList->GetItemData(item)) == kCustomSize) --item;
      break;
    default:
      item = 0;
      break;
  }
  Choose(item);
}

void CPaperSizeList::Choose(int item) {
  m_lastChosen = static_cast<LONG>(m_pList->GetItemData(item));
  m_pManager->Paper().SetPaperSize(m_lastChosen);
  m_pManager->CheckConflicts();
  m_pList->EnsureVisible(item, FALSE);
  m_pList->SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  m_pList->SendMessage(LVM_SETSELECTIONMARK, 0, item);
  CheckCustomSize();
  RememberSize();
}

INT_PTR CPaperSizeList::RunCustomSizeDialog() {
  CCustomPaperDlg dialog;
  dialog.SetManager(m_pManager);
  if (m_pMainDialog && m_pMainDialog->m_hWnd) m_pMainDialog->Invalidate();
  return dialog.DoModal();
}

// Has to run before RememberSize, so that after a cancel the restored size is remembered and not
// 256.
void CPaperSizeList::CheckCustomSize() {
  PPSettingGroup& paper = m_pManager->Paper();
  if (paper.GetPaperSize() != kCustomSize) return;
  if (RunCustomSizeDialog() != IDOK) {
    // With 27 remembered for envelopes, 1 in the colour field and 5 as the saved size, a cancel
    // gives 27 for an envelope, 1 on photo media and 5 on other plain media.
    if (paper.GetPaperCategory() & kEnvelopeCategory) paper.SetPaperSize(paper.GetDuplex());
    else if (photoMedia(paper.GetMediaType())) paper.SetPaperSize(paper.GetColor());
    else paper.SetPaperSize(paper.GetSavedPaperSize());
    m_pManager->CheckConflicts();
  }
  // Moves the highlight off the custom entry if the size was put back; the focus returns to the
  // list so that keys work again.
  SelectCurrent();
  m_pList->SetFocus();
  if (m_pMainDialog && m_pMainDialog->m_hWnd) m_pMainDialog->Invalidate();
}

// The paper group keeps one chosen size per category: the envelope size in
// the duplex slot, banner in the borders slot, borderless in the booklet
// slot, and for plain paper the saved size and the photo-media plain size.
void CPaperSizeList::RememberSize() {
  PPSettingGroup& paper = m_pManager->Paper();
  const LONG size = paper.GetPaperSize();
  const LONG category = paper.GetPaperCategory();
  if (category & kEnvelopeCategory) {
    paper.SetDuplex(size);
  } else if (category & kBannerCategory) {
    paper.SetNupPageBorders(size);
  } else if (category & kBorderlessCategory) {
    paper.SetBookletSheetsPerBundle(size);
  } else {
    // Both fields are written whatever the media type, so choosing A4 makes both 9.
    paper.SetColor(size);
    paper.SetSavedPaperSize(size);
  }
  m_pManager->CheckConflicts();
}
