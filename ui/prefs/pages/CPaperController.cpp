/*
 * Switches the print settings between plain, envelope, banner and borderless paper and applies the
 * orientation and repainting that follow. Each switch first reads the category being left, because
 * that decides which saved values come back and which live values are saved. The saved copies sit
 * in slots of the quality and layout groups beside the live values, so entering and leaving a
 * category have to agree on the same slots. Clicks and keys go to m_sizes first; the envelope
 * orientation rule then compares the size before the choice with the size after it.
 */
#include "ui/prefs/pages/CPaperController.h"

#include "ui/prefs/core/EnvelopeSizes.h"
#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/pages/MediaTypes.h"
#include "ui/prefs/pages/PaperCategories.h"

using namespace prefs;

namespace {

// The layout group keeps the duplex value a special category overrode.
constexpr int kSavedDuplexSlot = 7;

// These values index m_rects, so their order has to match the array given to SetRects. A new entry
// also needs a larger array there.
enum Rect : std::size_t { kR6, kR3, kR7, kLandscapePicture, kPortraitPicture, kPreview, kList };

}  // namespace

// Has to run before any switch or list event, since the manager is used without a null test. The
// list, dialog and page pointers are tested where they are used, so work on the settings goes on
// without those windows. The pointers are stored, not owned.
void CPaperController::Attach(PPDevModeManager* manager, const ImageLists& images, CListCtrl* list, CWnd* mainDialog,
                              CWnd* page) {
  m_pManager = manager;
  m_images = images;
  m_pList = list;
  m_pMainDialog = mainDialog;
  m_pPage = page;
  m_sizes.Init(manager, list, mainDialog);
}

void CPaperController::Check() { m_pManager->CheckConflicts(); }

// Undoes the overrides ToWideCategory makes for copies, collation and page order. ToPlain restores
// the same slots itself, in two steps, so a slot added to the saving loop has to be added in both
// places.
void CPaperController::RestoreCopies() {
  PPSettingGroup& quality = m_pManager->Quality();
  quality.SetSlot(kCollate, quality.GetSlot(kSaveCollate));
  quality.SetSlot(kCopies, quality.GetSlot(kSaveCopies));
  quality.SetSlot(kPageOrder, quality.GetSlot(kSavePageOrder));
  Check();
}

void CPaperController::ToPlain() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  PPSettingGroup& layout = m_pManager->Layout();
  const LONG from = paper.GetPaperCategory();
  if (from & (kBannerCategory | kBorderlessCategory)) {
    quality.SetSlot(kCollate, quality.GetSlot(kSaveCollate));
    quality.SetSlot(kCopies, quality.GetSlot(kSaveCopies));
    Check();
  }
  if (from & kSpecialCategories) {
    quality.SetSlot(kOrientation, quality.GetSlot(kSaveOrientation));
    layout.SetDuplex(layout.GetSlot(kSavedDuplexSlot));
    Check();
  }
  if (from & (kBannerCategory | kBorderlessCategory)) {
    quality.SetSlot(kPageOrder, quality.GetSlot(kSavePageOrder));
    Check();
  }
  // After a special category the default plain size replaces both the current and the saved size,
  // so a plain size chosen earlier does not return. Otherwise the saved plain size is used.
  if (from & kSpecialCategories) {
    paper.SetPaperSize(m_pManager->GetDefaultPlainSize());
    paper.SetSavedPaperSize(m_pManager->GetDefaultPlainSize());
  } else {
    paper.SetPaperSize(paper.GetSavedPaperSize());
  }
  Check();
  paper.SetPaperCategory(0);
  Check();
  RepaintAreas();
}

// Leaves the size list as it is, whereas ToWideCategory refills it for the new category.
void CPaperController::ToEnvelope() {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  PPSettingGroup& layout = m_pManager->Layout();
  const LONG from = paper.GetPaperCategory();
  if (from & (kBannerCategory | kBorderlessCategory)) RestoreCopies();
  if (layout.GetJFOption() == 2) {
    layout.SetJFOption(0);
    layout.SetDuplex(1);
    Check();
  }
  // With other media a mirror setting survives the switch to envelopes; ToWideCategory clears it
  // for every media type.
  if (paper.GetMediaType() == prefs::kIronOnMedia) {
    layout.SetMirror(0);
    Check();
    InvalidateMain(m_rects[kR3]);
  }
  // Coming from a special category, the live orientation may already be one that category forced,
  // so the value saved earlier is kept.
  if (!(from & kSpecialCategories)) {
    quality.SetSlot(kSaveOrientation, quality.GetSlot(kOrientation));
    layout.SetSlot(kSavedDuplexSlot, layout.GetDuplex());
  }
  layout.SetDuplex(1);
  layout.SetSlot(kSavedDuplexSlot, 1);
  Check();
  // The paper group's duplex field holds the remembered envelope size, not a duplex mode; the mode
  // is in the layout group. After DL was chosen it is 27, and the orientation is then derived from
  // that 27.
  const LONG size = paper.GetDuplex();
  paper.SetPaperSize(size);
  quality.SetSlot(kOrientation, EnvelopeOrientation(size));
  Check();
  paper.SetWorkValue(from);
  paper.SetSavedMediaType(paper.GetMediaType());
  paper.SetPaperCategory(kEnvelopeCategory);
  Check();
  RepaintAreas();
}

void CPaperController::ToBanner() { ToWideCategory(kBannerCategory); }

void CPaperController::ToBorderless() { ToWideCategory(kBorderlessCategory); }

// Banner and borderless: the copies settings are saved and set for one
// sheet run, the category's own size comes back; banner also prints one
// copy in landscape, borderless leaves iron-on paper.
void CPaperController::ToWideCategory(LONG category) {
  const bool banner = category == kBannerCategory;
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  PPSettingGroup& layout = m_pManager->Layout();
  const LONG from = paper.GetPaperCategory();
  layout.SetJFOption(0);
  layout.SetMirror(0);
  Check();
  // These fields hold the sizes CPaperSizeList::RememberSize stored. If 275 was the last banner
  // size chosen, it becomes the paper size again here.
  paper.SetPaperSize(banner ? paper.GetNupPageBorders() : paper.GetBookletSheetsPerBundle());
  Check();
  // Has to come before the overrides below. Entering banner from plain paper with 3 copies leaves
  // 3 in kSaveCopies and 1 in kCopies, and ToPlain later puts the 3 back.
  for (auto [slot, saved] :
       {std::pair{kCollate, kSaveCollate}, std::pair{kCopies, kSaveCopies}, std::pair{kPageOrder, kSavePageOrder}})
    quality.SetSlot(saved, quality.GetSlot(slot));
  quality.SetSlot(kPageOrder, 2);
  quality.SetSlot(kCollate, 0);
  if (banner) quality.SetSlot(kCopies, 1);
  Check();
  if (!(from & kSpecialCategories)) layout.SetSlot(kSavedDuplexSlot, layout.GetDuplex());
  if (paper.GetMediaType() == prefs::kIronOnMedia) InvalidateMain(m_rects[kR3]);
  if (!(from & kEnvelopeCategory)) quality.SetSlot(kSaveOrientation, quality.GetSlot(kOrientation));
  paper.SetWorkValue(from);
  // Saved before the next line can replace iron-on media with 1, so the saved value still names
  // the iron-on paper.
  paper.SetSavedMediaType(paper.GetMediaType());
  if (!banner && paper.GetMediaType() == prefs::kIronOnMedia) paper.SetMediaType(1);
  paper.SetPaperCategory(category);
  // Set before the list is filled, because the filling reads the orientation to choose between the
  // landscape and portrait pictures.
  if (banner) quality.SetSlot(kOrientation, 2);
  Check();
  if (banner) m_sizes.FillBannerSizes(m_images.bannerLandscape, m_images.bannerPortrait);
  else m_sizes.FillBorderlessSizes(m_images.borderlessLandscape, m_images.borderlessPortrait);
  layout.SetDuplex(1);
  layout.SetSlot(kSavedDuplexSlot, 1);
  Check();
  RepaintAreas();
}

void CPaperController::ToOrientation(LONG orientation) {
  PPSettingGroup& paper = m_pManager->Paper();
  PPSettingGroup& quality = m_pManager->Quality();
  const LONG category = paper.GetPaperCategory();
  if (!(category & kSpecialCategories) && paper.GetDefaultSource() != 2)
    quality.SetSlot(kSaveOrientation, quality.GetSlot(kOrientation));
  quality.SetSlot(kOrientation, orientation);
  Check();
  // Envelopes have one picture for both orientations, so their image list needs no exchange.
  if (!(category & kEnvelopeCategory) && m_pList) {
    const bool portrait = orientation == 1;
    const bool shortList =
        m_pManager->Layout().GetJFOption() == 2 || paper.GetDefaultSource() == 2 || paper.GetExtraPaperValue1() == 1;
    CImageList* images = nullptr;
    if (category & kBannerCategory) images = portrait ? m_images.bannerPortrait : m_images.bannerLandscape;
    else if (category & kBorderlessCategory)
      images = portrait ? m_images.borderlessPortrait : m_images.borderlessLandscape;
    else if (shortList) images = portrait ? m_images.shortPortrait : m_images.shortLandscape;
    else images = portrait ? m_images.plainPortrait : m_images.plainLandscape;
    // Exchanging the image list is enough: a filling adds the pictures of both orientations in
    // item order, so an item's image index fits either list.
    if (images) m_pList->SetImageList(images, LVSIL_SMALL);
    m_pList->Invalidate();
  }
  InvalidateMain(m_rects[kR6]);
  if (category & (kBannerCategory | kBorderlessCategory)) InvalidateMain(m_rects[kR3]);
}

void CPaperController::OnListClick(CPoint screenPoint) {
  const bool envelope = (m_pManager->Paper().GetPaperCategory() & kEnvelopeCategory) != 0;
  // Read before the click is handled, since the click overwrites the paper size and
  // AfterListChoice needs the old one.
  if (envelope) m_lPreviousSize = m_pManager->Paper().GetPaperSize();
  m_sizes.OnClick(screenPoint);
  AfterListChoice();
}

void CPaperController::OnListKey(UINT key) {
  const bool envelope = (m_pManager->Paper().GetPaperCategory() & kEnvelopeCategory) != 0;
  if (envelope) m_lPreviousSize = m_pManager->Paper().GetPaperSize();
  m_sizes.OnKey(key);
  AfterListChoice();
}

// Japanese envelopes print in portrait, the western ones in landscape.
void CPaperController::AfterListChoice() {
  // Acts when the choice crosses from one envelope family to the other. From Envelope #10 (20) to
  // Kakugata 3 (287) the page turns to portrait; a move within a family, or a click that hit no
  // item, leaves the orientation alone.
  if (m_pManager->Paper().GetPaperCategory() & kEnvelopeCategory) {
    const LONG size = m_pManager->Paper().GetPaperSize();
    if (IsJapaneseEnvelope(size) &&
        (IsWesternEnvelope(m_lPreviousSize) || m_lPreviousSize == CPaperSizeList::kCustomSize)) {
      InvalidatePage(m_rects[kLandscapePicture]);
      InvalidatePage(m_rects[kPortraitPicture]);
      ToPortrait();
    } else if (IsJapaneseEnvelope(m_lPreviousSize) && IsWesternEnvelope(size)) {
      InvalidatePage(m_rects[kLandscapePicture]);
      InvalidatePage(m_rects[kPortraitPicture]);
      ToLandscape();
    }
  }
  InvalidateMain(m_rects[kR6]);
}

void CPaperController::RepaintAreas() {
  InvalidateMain(m_rects[kR7]);
  InvalidateMain(m_rects[kR6]);
  InvalidateMain(m_rects[kR3]);
  InvalidatePage(m_rects[kLandscapePicture]);
  InvalidatePage(m_rects[kPortraitPicture]);
  InvalidatePage(m_rects[kPreview]);
}

void CPaperController::InvalidatePage(const CRect& rect) {
  // Skipped while the page has no window. The rectangle must be in the page's client coordinates,
  // those of InvalidateMain in the main dialog's.
  if (m_pPage && m_pPage->m_hWnd) m_pPage->InvalidateRect(&rect, TRUE);
}

void CPaperController::InvalidateMain(const CRect& rect) {
  if (m_pMainDialog && m_pMainDialog->m_hWnd) m_pMainDialog->InvalidateRect(&rect, TRUE);
}
