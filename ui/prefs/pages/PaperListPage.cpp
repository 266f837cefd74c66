/*
 * Holds what pages with a paper list and orientation buttons have in common. AttachController
 * comes first: it ties the list, image lists and rectangles to m_controller, which the other
 * methods rely on. ShowList and ShowPictures remember what they last showed in order to skip
 * needless work, and clicks and keys in the list go to the controller first and then to
 * AfterListChoice, where the page can react.
 */
#include "ui/prefs/pages/PaperListPage.h"

#include "ui/prefs/core/PPDevModeManager.h"
#include "ui/prefs/core/PPQualitySlots.h"
#include "ui/prefs/core/PrefsLibrary.h"
#include "ui/prefs/pages/PagesResources.h"

using namespace prefs;

namespace {

// The summary areas the controller repaints, in the order the container
// gives them to both pages.
enum ListArea : std::size_t { kListR6 = 0, kListR3 = 1, kListR7 = 2 };

}  // namespace

BEGIN_MESSAGE_MAP(PaperListPage, PrefsPropPage)
ON_BN_CLICKED(IDC_LANDSCAPE, OnLandscape)
ON_BN_CLICKED(IDC_LANDSCAPE_PICTURE, OnLandscape)
ON_BN_CLICKED(IDC_PORTRAIT, OnPortrait)
ON_BN_CLICKED(IDC_PORTRAIT_PICTURE, OnPortrait)
ON_NOTIFY(NM_CLICK, IDC_PAPER_SIZES, OnListClick)
ON_NOTIFY(NM_RCLICK, IDC_PAPER_SIZES, OnListClick)
END_MESSAGE_MAP()

void PaperListPage::AttachController() {
  m_list.SubclassDlgItem(IDC_PAPER_SIZES, this);
  const CPaperController::ImageLists images{
      &m_images[kPlainLandscape],      &m_images[kPlainPortrait],   &m_images[kEnvelopes],
      &m_images[kBannerPortrait],      &m_images[kBannerLandscape], &m_images[kBorderlessPortrait],
      &m_images[kBorderlessLandscape], &m_images[kShortPortrait],   &m_images[kShortLandscape]};
  CWnd* container = GetParent();
  m_controller.Attach(m_pManager, images, &m_list, container ? container->GetParent() : nullptr, this);
  // Gives a control's place in the page's client coordinates, or a default rectangle if the page
  // has no such control.
  auto placeOf = [this](UINT id) {
    CRect rect;
    if (CWnd* control = GetDlgItem(id)) {
      control->GetWindowRect(&rect);
      ScreenToClient(&rect);
    }
    return rect;
  };
  const CRect none;
  // The order of the rectangles is fixed by position. An area missing from m_rects is passed as
  // none: with two entries, kListR7 (index 2) gets it.
  m_controller.SetRects({m_rects.size() > kListR6 ? m_rects[kListR6] : none,
                         m_rects.size() > kListR3 ? m_rects[kListR3] : none,
                         m_rects.size() > kListR7 ? m_rects[kListR7] : none, placeOf(IDC_LANDSCAPE_PICTURE),
                         placeOf(IDC_PORTRAIT_PICTURE), placeOf(IDC_PAPER_PREVIEW), placeOf(IDC_PAPER_SIZES)});
  const HINSTANCE resources = AfxGetResourceHandle();
  if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  m_pictures[0].SubclassDlgItem(IDC_LANDSCAPE_PICTURE, this);
  m_pictures[1].SubclassDlgItem(IDC_PORTRAIT_PICTURE, this);
  AfxSetResourceHandle(resources);
}

void PaperListPage::ShowList(ListShown list) {
  CPaperSizeList& sizes = m_controller.SizeList();
  // A list already shown is not filled again, except for envelopes, which are refilled on each
  // call, and kNone, which clears the list again. Asking twice for kPlainList fills it once.
  if (list == m_shown && list != kEnvelopeList && list != kNone) return;
  switch (list) {
    case kPlainList:
      sizes.FillPaperSizes(&m_images[kPlainLandscape], &m_images[kPlainPortrait]);
      break;
    case kBannerList:
      sizes.FillBannerSizes(&m_images[kBannerLandscape], &m_images[kBannerPortrait]);
      break;
    case kBorderlessList:
      sizes.FillBorderlessSizes(&m_images[kBorderlessLandscape], &m_images[kBorderlessPortrait]);
      break;
    case kShortList:
      sizes.FillShortList(&m_images[kShortLandscape], &m_images[kShortPortrait]);
      break;
    case kEnvelopeList:
      sizes.FillEnvelopes(&m_images[kEnvelopes]);
      break;
    case kNone:
      m_list.DeleteAllItems();
      break;
  }
  m_shown = list;
}

void PaperListPage::RemoveCustomEntry() {
  // Runs from the end because deleting an item shifts the later ones down. With custom entries at
  // 2 and 3, item 3 goes first and 2 keeps its index.
  for (int item = m_list.GetItemCount() - 1; item >= 0; --item)
    if (static_cast<LONG>(m_list.GetItemData(item)) == CPaperSizeList::kCustomSize) m_list.DeleteItem(item);
}

void PaperListPage::ShowPictures(UINT landscape, UINT portrait) {
  if (landscape == m_shownLandscape && portrait == m_shownPortrait) return;
  // The pair is remembered even while the buttons have no windows, and a repeated pair returns
  // early, so AttachController has to run before the first call.
  m_shownLandscape = landscape;
  m_shownPortrait = portrait;
  const HINSTANCE resources = AfxGetResourceHandle();
  if (HMODULE bitmaps = PrefsLibrary::Instance().BitmapLibrary()) AfxSetResourceHandle(bitmaps);
  if (m_pictures[0].m_hWnd) m_pictures[0].Initialize(landscape, 0x00FF00);
  if (m_pictures[1].m_hWnd) m_pictures[1].Initialize(portrait, 0x00FF00);
  AfxSetResourceHandle(resources);
  for (COwnButton& picture : m_pictures)
    if (picture.m_hWnd) picture.Invalidate();
}

// Draws a bracket that is open to the right around a radio; 0 or a missing control draws nothing.
// For a radio at left 20, top 30, right 100, bottom 50 the shadow line runs from (110, 28) to (18,
// 28) and down to (18, 50), and the light line from there to (110, 50).
void PaperListPage::DrawBracket(CDC* dc, UINT radio) {
  CWnd* control = radio ? GetDlgItem(static_cast<int>(radio)) : nullptr;
  if (!control) return;
  CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  CPen light(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  CRect chosen;
  control->GetWindowRect(&chosen);
  ScreenToClient(&chosen);
  CPen* previous = dc->SelectObject(&shadow);
  dc->MoveTo(chosen.right + 10, chosen.top - 2);
  dc->LineTo(chosen.left - 2, chosen.top - 2);
  dc->LineTo(chosen.left - 2, chosen.bottom);
  dc->SelectObject(&light);
  dc->LineTo(chosen.right + 10, chosen.bottom);
  // The local pens are destroyed on return, so neither may stay selected in the caller's DC.
  dc->SelectObject(previous);
}

void PaperListPage::ShowBannerPictures() {
  const bool portrait = m_pManager->Quality().GetSlot(kOrientation) == 1;
  // Swaps the images without refilling the list, so the entries and the selection stay.
  m_list.SetImageList(&m_images[portrait ? kBannerPortrait : kBannerLandscape], LVSIL_SMALL);
}

void PaperListPage::ShowListTitle(UINT control, UINT text) {
  CString title;
  title.LoadString(text);
  CString shown;
  GetDlgItemText(control, shown);
  // Setting an unchanged text would repaint the control for nothing.
  if (shown != title) SetDlgItemText(control, title);
}

void PaperListPage::ShowOrientation() {
  // Orientation 1 checks portrait; every other value counts as landscape.
  CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE,
                   m_pManager->Quality().GetSlot(kOrientation) == 1 ? IDC_PORTRAIT : IDC_LANDSCAPE);
}

// Returns true once the key has been dealt with here. Other keys, other messages and keys aimed at
// another control give false and are left to the caller.
bool PaperListPage::HandleListKey(const MSG* message) {
  if (!m_pManager || message->message != WM_KEYDOWN) return false;
  const WPARAM key = message->wParam;
  CWnd* focus = CWnd::FromHandle(message->hwnd);
  if (!focus || focus->GetDlgCtrlID() != IDC_PAPER_SIZES) return false;
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) return false;
  m_controller.OnListKey(static_cast<UINT>(key));
  AfterListChoice();
  return true;
}

void PaperListPage::OnLandscape() {
  // A click on the orientation already in force stops here, so the controller does not switch
  // again.
  if (!m_pManager || m_pManager->Quality().GetSlot(kOrientation) == 2) return;
  // The picture shares this handler and does not check the radio by itself.
  CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, IDC_LANDSCAPE);
  m_controller.ToLandscape();
}

void PaperListPage::OnPortrait() {
  if (!m_pManager || m_pManager->Quality().GetSlot(kOrientation) == 1) return;
  CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE, IDC_PORTRAIT);
  m_controller.ToPortrait();
}

void PaperListPage::OnListClick(NMHDR* /*header*/, LRESULT* result) {
  const DWORD position = ::GetMessagePos();
  // The position is in screen coordinates and can be negative on a monitor left of or above the
  // main one, hence the signed casts: a low word of 65526 means -10.
  m_controller.OnListClick(CPoint(static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))));
  AfterListChoice();
  *result = 0;
}
