/*
 * Turns the size list, the option box and the rotate button into one output block, which both the
 * job and the print preview receive. The block is built afresh from the controls at each request;
 * only the rotation is kept in a member. Each showing resets the choices and then enables the
 * controls if the view has something to work on. Choosing a size or turning runs through
 * OnPosterSizeChanged, which redraws the picture, decides whether the action button is usable and
 * asks the main window for a new preview.
 */
#include "center/app/pages/PosterPage.h"

#include "center/app/pages/LayoutPages.h"
#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "ui/util/CMemDC.h"

using namespace center::pages;

namespace {

constexpr int kPosterTitleId = 1105;
constexpr UINT kFixedBitmap = 2058;
// Equal to the first entry of kLayoutBitmaps, so a freshly reset page shows the picture
// LayoutBitmap() gives for no selection and a clear box.
constexpr UINT kStartLayout = 2059;
// Layout pictures by poster size (2, 3, 4): without and with the option.
constexpr UINT kLayoutBitmaps[3][2] = {{2059, 2060}, {2061, 2062}, {2063, 2064}};
constexpr UINT kRotateNormal = 2006, kRotatePressed = 2007, kRotateDisabled = 2080;
// The order matters: GetPosterSize() reads the list by position, entry 0 as 2 sheets a side, 1 as
// 3 and 2 as 4.
constexpr UINT kPosterSizeTexts[] = {24200, 24201, 24202};

}  // namespace

IMPLEMENT_DYNAMIC(PosterPage, AIORSPropertyPage)

BEGIN_MESSAGE_MAP(PosterPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_COMMAND(kPreviewLinkId, OnPreviewLink)
  ON_COMMAND(kBackButtonId, OnBack)
  ON_BN_CLICKED(kPosterOption, OnPosterOption)
  ON_BN_CLICKED(kRotateButton, OnRotate)
  ON_CBN_SELCHANGE(kPosterSize, OnPosterSizeChanged)
  ON_COMMAND(kAdvancedLink, OnAdvancedLink)
END_MESSAGE_MAP()

PosterPage::PosterPage() : AIORSPropertyPage(kTemplate) {
  m_nPageKind = kCopyPanelSettings;
  m_nHelpId = 12;
  m_bKioskPage = FALSE;
}

PosterPage::~PosterPage() = default;

std::unique_ptr<CAIOBaseTask> PosterPage::NewTask(AIO_TASK_TYPE type) {
  return std::unique_ptr<CAIOBaseTask>(CAIOTask::NewTask(type));
}

void PosterPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  bindLayoutPageControls(exchange, *this, kPosterTitleId);
  DDX_Control(exchange, kStatusText, m_statusText);
  DDX_Control(exchange, kSizeLabel, m_sizeLabel);
  DDX_Control(exchange, kTurnLabel, m_turnLabel);
  DDX_Control(exchange, kPosterOption, m_posterOption);
  DDX_Control(exchange, kPosterSize, m_posterSize);
  DDX_Control(exchange, kLayoutPicture, m_layoutPicture);
  DDX_Control(exchange, kFixedPicture, m_fixedPicture);
  DDX_Control(exchange, kLayoutLabel, m_layoutLabel);
  DDX_Control(exchange, kRotateButton, m_rotateButton);
  DDX_Control(exchange, kAdvancedLink, m_advancedLink);
}

BOOL PosterPage::OnInitDialog() {
  // The base comes first because its data exchange attaches the members to their windows, which
  // the calls below need.
  AIORSPropertyPage::OnInitDialog();
  addToolTip(m_toolTip, m_backButton, 1172);
  addToolTip(m_toolTip, m_actionButton, 2150);
  addToolTip(m_toolTip, m_posterOption, 1176);
  addToolTip(m_toolTip, m_posterSize, 1175);
  addToolTip(m_toolTip, m_rotateButton, 1171);
  setLinkLook(m_advancedLink, kLinkColour);
  for (transbkstatic* label : {&m_statusText, &m_sizeLabel, &m_layoutLabel, &m_turnLabel}) label->SetBold();
  for (UINT text : kPosterSizeTexts) m_posterSize.AddString(resourceText(text));
  m_layoutPicture.Initialize(kStartLayout, kTransparent, CTransStaticBmp::InParent);
  m_fixedPicture.Initialize(kFixedBitmap, kTransparent, CTransStaticBmp::InParent);
  m_rotateButton.Initialize(kRotateNormal, kRotatePressed, kTransparent, 0);
  m_rotateButton.SetDisabledBitmap(kRotateDisabled, kTransparent);
  return TRUE;
}

// The pictures, the rotate button and the link are painted here as part of the page's background,
// so changing one of them means invalidating the page at its place. Returning TRUE tells Windows
// that the background is done.
BOOL PosterPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, kWhite);
  DrawPageFrame(&memory);
  m_layoutPicture.DrawBmp(&memory);
  m_fixedPicture.DrawBmp(&memory);
  m_rotateButton.DrawButton(static_cast<CDC*>(&memory));
  m_advancedLink.DrawButton(&memory);
  return TRUE;
}

void PosterPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  if (controlId == kRotateButton) {
    m_rotateButton.DrawItem(item);
  } else if (controlId == kAdvancedLink) {
    m_advancedLink.DrawItem(item);
  } else {
    AIORSPropertyPage::OnDrawItem(controlId, item);
  }
}

// Entry 0 and an empty selection (CB_ERR) both give 2, so the result stays within 2 to 4 and can
// index the bitmap table.
int PosterPage::GetPosterSize() {
  switch (m_posterSize.GetCurSel()) {
    case 1:
      return 3;
    case 2:
      return 4;
    default:
      return 2;
  }
}

UINT PosterPage::LayoutBitmap() {
  const int ticked = m_posterOption.GetCheck() == BST_CHECKED ? 1 : 0;
  // For example, entry 2 with the box ticked gives size 4, row 2, column 1: bitmap 2064.
  return kLayoutBitmaps[GetPosterSize() - 2][ticked];
}

// Fields not set here stay zero. The rotation is in degrees: 0, 90, 180 or 270.
AIO_PRINT_LAYOUT PosterPage::BuildOutputBlock() {
  AIO_PRINT_LAYOUT out{};
  out.layoutKind = AIO_LAYOUT_POSTER;
  out.rotation = m_nRotation;
  out.posterSize = GetPosterSize();
  out.posterCropMarks = m_posterOption.GetCheck() == BST_CHECKED ? 1 : 0;
  return out;
}

void PosterPage::UpdatePicture() {
  m_layoutPicture.Initialize(LayoutBitmap(), kTransparent, CTransStaticBmp::InParent);
  // Invalidates the page, not the picture's own window, because OnEraseBkgnd draws the picture.
  const CRect place = PlaceOf(m_layoutPicture);
  InvalidateRect(&place);
}

// Also called directly by the option box and the rotate button, since SetCurSel sends no selection
// message and a turn changes no selection.
void PosterPage::OnPosterSizeChanged() {
  UpdatePicture();
  // The action needs a size actually chosen; the fallback of 2 in GetPosterSize() does not count
  // as a choice here.
  if (m_posterSize.IsWindowEnabled() && m_posterSize.GetCurSel() != CB_ERR) {
    EnableButton(&m_actionButton);
  } else {
    DisableButton(&m_actionButton);
  }
  // Posted, so the main window handles it after this handler has returned and reads the choices in
  // their final state.
  postToMain(kMsgPrintPreview);
}

// Ticking or clearing the box with no size chosen picks 2 x 2, which enables the action and asks
// for a preview. With a size already chosen only the picture changes and no preview is asked for.
void PosterPage::OnPosterOption() {
  if (m_posterSize.GetCurSel() == CB_ERR) {
    m_posterSize.SetCurSel(0);
    OnPosterSizeChanged();
  } else {
    UpdatePicture();
  }
}

void PosterPage::OnRotate() {
  m_nRotation += 90;
  if (m_nRotation == 360) m_nRotation = 0;
  OnPosterSizeChanged();
}

void PosterPage::OnAdvancedLink() { OnAdvancedSettings(2, 0); }

// Clears the size and the rotation even when enabling, so the action button stays disabled until a
// size is chosen. The option box keeps its tick; OnPageShown clears that itself.
void PosterPage::EnableControls(BOOL enable) {
  m_posterSize.EnableWindow(enable);
  m_posterOption.EnableWindow(enable);
  m_rotateButton.EnableWindow(enable);
  m_posterSize.SetCurSel(-1);
  DisableButton(&m_actionButton);
  m_nRotation = 0;
}

// Unlike EnableControls, this enables the action although the list is left empty, and keeps the
// rotation. A job started in that state is a 2 x 2 poster.
void PosterPage::EnableButtons() {
  m_posterSize.EnableWindow(TRUE);
  m_posterOption.EnableWindow(TRUE);
  m_rotateButton.EnableWindow(TRUE);
  EnableButton(&m_actionButton);
  m_posterSize.SetCurSel(-1);
}

void PosterPage::OnPageShown() {
  m_nRotation = 0;
  m_posterOption.SetCheck(BST_UNCHECKED);
  m_layoutPicture.Initialize(kStartLayout, kTransparent, CTransStaticBmp::InParent);
  // The helper's answer tells whether there is a preview or a chosen file to work on; without one
  // the controls stay disabled.
  EnableControls(showLayoutPageView(*this, m_statusText, nullptr, false) ? TRUE : FALSE);
}

// Enabling goes through the common reset, so a size or rotation chosen before the preview ended is
// dropped.
void PosterPage::OnPreviewDone() { EnableControls(TRUE); }

// With no file selected the controls are disabled and nothing is sent. Otherwise the main window
// is told first, and the controls start again without a size.
void PosterPage::OnSelectionCountChanged(int count) {
  if (count < 1) {
    EnableControls(FALSE);
    return;
  }
  sendToMain(kMsgPreviewSelectedFile);
  EnableControls(TRUE);
  m_statusText.SetWindowText(resourceText(kChosenText));
  const CRect place = PlaceOf(m_statusText);
  InvalidateRect(&place);
}

BOOL PosterPage::OnKillActive() {
  leaveLayoutPage(*this);
  return AIORSPropertyPage::OnKillActive();
}

void PosterPage::GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                                  DEVMODEA** devmode) {
  // The base fills in its values first; the block and paper size set below must replace them, not
  // be overwritten. Both pointers are tested because a caller may leave them out.
  AIORSPropertyPage::GetPrintSettings(colour, brightness, area, out, devmode);
  if (out) *out = BuildOutputBlock();
  // A poster's tiles are laid out on the locale's paper, whatever the printer holds.
  if (devmode && *devmode) (*devmode)->dmPaperSize = localePaper();
}

void PosterPage::OnPrintNow() {
  const AIO_PRINT_LAYOUT out = BuildOutputBlock();
  // The lambda leaves the task type to the shared job code while still going through the virtual
  // NewTask, so an override supplies the task. The name given here begins the job's log lines.
  runLayoutJob(*this, [this](AIO_TASK_TYPE type) { return NewTask(type); }, out, GetDevMode(TRUE), 1, "PosterPage",
               true);
}
