/*
 * Runs a page where a person puts pictures into frames, picks one of three modes (motion, 3D or
 * morph), plays a preview and prints the result. The checked radio button is the mode, and
 * SelectMode rearranges the controls and moves the pictures to the frames that mode shows. Play
 * and print both turn the filled frames into a list of template copies through BuildFrameList,
 * hand it to a task, and release it afterwards. The frames' messages keep m_nFilledFrames, which
 * gates both buttons at two pictures, and clear m_bPreviewLoaded, which lets Play reuse finished
 * preview files. The crop area a preview finds is kept for the print until the mode changes.
 */
#include "center/app/pages/ThreeDPage.h"

#include "center/app/shell/DevModeHolder.h"
#include "center/tasks/AIOReturn.h"
#include "center/tasks/AIOTask.h"
#include "center/tasks/ThreeDPrintTask.h"
#include "center/tasks/ThreeDTask.h"
#include "center/tasks/ThreeDTaskBase.h"
#include "center/util/AIOLocale.h"
#include "center/util/FileUtilFunc.h"
#include "center/util/LaunchUtil.h"
#include "center/util/UtilFunc.h"
#include "ui/util/CMemDC.h"

#include <cstdlib>
#include <cstring>

namespace three_d_page {

constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kLinkText = RGB(92, 122, 182);
constexpr COLORREF kShadow = RGB(194, 194, 194);
constexpr UINT kLinkPicture = 142;
constexpr char kHelpFile[] = "pnqtsccp.hlp";
// Dots per millimetre at the 75 dots per inch the preview works in.
constexpr double kDotsPerMm = 2.952756;

// The radio, animated button, its clip, tooltip and title per mode.
struct ModeRow {
  int radio, button;
  UINT clip, tip, title;
};
// The row number is the mode number: GetMode returns the index of the checked radio and callers
// compare it with kMotion, kThreeD and kMorph, so the rows must stay in that order.
constexpr ModeRow kModes[3] = {
    {CThreeDPage::kMotionRadio, CThreeDPage::kMotionButton, 24200, 3969, 3974},
    {CThreeDPage::kThreeDRadio, CThreeDPage::kThreeDButton, 24201, 3970, 3975},
    {CThreeDPage::kMorphRadio, CThreeDPage::kMorphButton, 24202, 3971, 3976},
};

CString loadedText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

// The 3D task's base name: a new empty file of the temporary folder, made
// exclusively so that no other file is written over; empty when none
// could be made. The task writes beside it, never into it.
CString newTempName(const char* extension) {
  // Failure is told by an empty name alone. OnPlay and OnPrintNow test for it and then run no
  // task.
  CString name;
  if (!CFileUtilFunc::GetTempFilePath(name, extension)) name.Empty();
  return name;
}

// An empty name is passed over, so callers can clean up without asking whether newTempName
// succeeded.
void removeFile(const CString& name) {
  if (!name.IsEmpty()) DeleteFileA(name);
}

}  // namespace three_d_page

// A mode's radio and its animated button share one handler, so either selects the mode. Some frame
// messages have names unlike their handlers: kAlbumFilled, for one, arrives at OnFrameEmptied and
// lowers the picture count. Follow the handlers, not the message names.
BEGIN_MESSAGE_MAP(CThreeDPage, AIORSPropertyPage)
  ON_WM_ERASEBKGND()
  ON_WM_DRAWITEM()
  ON_COMMAND(kBack, OnBack)
  ON_COMMAND(kHelpLink, OnHelpLink)
  ON_COMMAND(kThreeDHelpLink, OnThreeDHelpLink)
  ON_COMMAND(kMotionRadio, OnMotion)
  ON_COMMAND(kMotionButton, OnMotion)
  ON_COMMAND(kThreeDRadio, OnThreeD)
  ON_COMMAND(kThreeDButton, OnThreeD)
  ON_COMMAND(kMorphRadio, OnMorph)
  ON_COMMAND(kMorphButton, OnMorph)
  ON_COMMAND(kRotateLink, OnRotate)
  ON_COMMAND(kClearLink, OnClear)
  ON_COMMAND(kPlay, OnPlay)
  ON_COMMAND(kStop, OnStop)
  ON_COMMAND(kUpright, OnUpright)
  ON_COMMAND(kSideways, OnSideways)
  ON_CBN_SELCHANGE(kTemplateList, OnTemplateChanged)
  ON_MESSAGE(CThreeDPicFrame::kThreeDFrameClicked, OnFrameAboutToActivate)
  ON_MESSAGE(CThreeDPicFrame::kFrameChosen, OnFrameFilled)
  ON_MESSAGE(CThreeDPicFrame::kAlbumFilled, OnFrameEmptied)
  ON_MESSAGE(CThreeDPicFrame::kFrameSelected, OnFrameClicked)
  ON_MESSAGE(CGUIFrameCtrl::kFrameFilledMessage, OnFramePictureChanged)
  ON_MESSAGE(CGUIFrameCtrl::kFrameModifiedMessage, OnFrameEdited)
END_MESSAGE_MAP()

CThreeDPage::CThreeDPage() : AIORSPropertyPage(kTemplate) { m_nHelpId = 22; }

// Repeats the file clean-up of OnKillActive, for a page destroyed while preview files still exist,
// and frees the 3D item the page allocated itself.
CThreeDPage::~CThreeDPage() {
  DeletePreviewFiles();
  FreeCustomItem();
}

void CThreeDPage::DoDataExchange(CDataExchange* exchange) {
  AIORSPropertyPage::DoDataExchange(exchange);
  DDX_Control(exchange, kBack, m_backButton);
  DDX_Control(exchange, kAction, m_actionButton);
  DDX_Control(exchange, kHeader, m_headerBitmap);
  DDX_Control(exchange, kTitle, m_title);
  DDX_Control(exchange, kCaption1, m_caption1);
  DDX_Control(exchange, kModeTitle, m_modeTitle);
  DDX_Control(exchange, kCaption3, m_caption3);
  DDX_Control(exchange, kTemplateCaption, m_templateCaption);
  DDX_Control(exchange, kHelpLink, m_helpLink);
  for (int mode = 0; mode < 3; ++mode) DDX_Control(exchange, three_d_page::kModes[mode].radio, m_modeRadio[mode]);
  DDX_Control(exchange, kPreview, m_preview);
  // The frames' control ids must run on without a gap from kFirstFrame, because the index is
  // simply added to it.
  for (int frame = 0; frame < kFrames; ++frame) DDX_Control(exchange, kFirstFrame + frame, m_frames[frame]);
  DDX_Control(exchange, kTemplateList, m_templateList);
  DDX_Control(exchange, kTemplateInfo, m_templateInfo);
  DDX_Control(exchange, kModeText1, m_modeText1);
  DDX_Control(exchange, kModeText2, m_modeText2);
  DDX_Control(exchange, kPlay, m_playButton);
  DDX_Control(exchange, kStop, m_stopButton);
  DDX_Control(exchange, kUnitText, m_unitText);
  DDX_Control(exchange, kRotateLink, m_rotateLink);
  DDX_Control(exchange, kClearLink, m_clearLink);
  DDX_Control(exchange, kThreeDCaption, m_threeDCaption);
  DDX_Control(exchange, kThreeDHelpLink, m_threeDHelpLink);
  DDX_Control(exchange, kThreeDPicture1, m_threeDPicture1);
  DDX_Control(exchange, kThreeDPicture2, m_threeDPicture2);
  DDX_Control(exchange, kUpright, m_upright);
  DDX_Control(exchange, kSideways, m_sideways);
}

// The base call comes first: it runs the data exchange that attaches the members to their
// controls, and the steps after it need those windows.
BOOL CThreeDPage::OnInitDialog() {
  using namespace three_d_page;
  AIORSPropertyPage::OnInitDialog();
  if (m_toolTip.m_hWnd) {
    m_toolTip.AddTool(&m_backButton, 1172, nullptr, 0);
    m_toolTip.AddTool(&m_actionButton, 2150, nullptr, 0);
    m_toolTip.AddTool(&m_rotateLink, 3967, nullptr, 0);
    m_toolTip.AddTool(&m_clearLink, 3968, nullptr, 0);
    for (int mode = 0; mode < 3; ++mode) m_toolTip.AddTool(&m_modeRadio[mode], kModes[mode].tip, nullptr, 0);
    m_toolTip.AddTool(&m_playButton, 4026, nullptr, 0);
    m_toolTip.AddTool(&m_stopButton, 4027, nullptr, 0);
    m_toolTip.AddTool(&m_upright, 4029, nullptr, 0);
    m_toolTip.AddTool(&m_sideways, 4030, nullptr, 0);
    m_toolTip.AddTool(&m_threeDHelpLink, 4031, nullptr, 0);
    m_toolTip.AddTool(&m_helpLink, 4025, nullptr, 0);
    if (CComboBox* inner = m_templateList.GetComboBoxCtrl()) m_toolTip.AddTool(inner, 4028, nullptr, 0);
  }
  m_preview.Initialize3DControl(PaperWidth(), PaperHeight());
  for (CGUIUrlLink* link : {&m_rotateLink, &m_clearLink, &m_helpLink, &m_threeDHelpLink}) {
    link->Initialize(kLinkPicture, kLinkPicture, kLinkPicture, kGreen, 0xFFFFFF);
    link->SetLinkTextColor(kLinkText);
    link->SetLinkHoverColor(kLinkText);
  }
  m_playButton.Initialize(2077, 2081, kGreen, 0);
  m_stopButton.Initialize(2077, 2081, kGreen, 0);
  m_threeDPicture1.Initialize(3987, kGreen, CTransStaticBmp::InParent);
  m_threeDPicture2.Initialize(3988, kGreen, CTransStaticBmp::InParent);
  for (transbkstatic* bold : {&m_caption1, &m_modeTitle, &m_caption3, &m_templateCaption, &m_unitText, &m_threeDCaption})
    bold->SetBold();
  // A frame whose set-up failed (its template made it owner-drawn already,
  // so the set-up stopped at its first step) has no drop target and is no
  // picture frame: the page gives it neither pictures nor layouts.
  for (int frame = 0; frame < kFrames; ++frame) m_bFrameSetUp[frame] = m_frames[frame].Initialize(this) ? TRUE : FALSE;
  // Metric units print on A4.
  m_nPaper = CAIOLocale::GetDefaultUnits() == 1 ? 0 : 1;
  // Reads m_nPaper, so it has to follow the choice of paper just above.
  m_unitText.SetWindowText(loadedText(m_nPaper == 0 ? 3985 : 3986));
  // The first animated button that can't be created ends the loop. The modes stay selectable,
  // since the radios lead to the same handlers.
  for (int mode = 0; mode < 3; ++mode)
    if (!m_modeButton[mode].Create(this, kModes[mode].button, kModes[mode].clip)) break;
  return TRUE;
}

// The radios themselves hold the mode and there is no separate copy to keep in step. With none
// checked the answer is kNoMode, for which BuildFrameList builds nothing.
int CThreeDPage::GetMode() const {
  for (int mode = 0; mode < 3; ++mode)
    if (m_modeRadio[mode].m_hWnd && m_modeRadio[mode].GetCheck() == BST_CHECKED) return mode;
  return kNoMode;
}

// Takes any control. A CGUIButton, which includes the page's links and play buttons where they
// derive from it, goes through the base page's own enable and disable calls, anything else through
// EnableWindow. A control without a window is left alone.
void CThreeDPage::SetEnabled(CWnd& control, bool enable) {
  if (!control.m_hWnd) return;
  if (auto* button = dynamic_cast<CGUIButton*>(&control)) {
    if (enable) EnableButton(button);
    else DisableButton(button);
    return;
  }
  control.EnableWindow(enable ? TRUE : FALSE);
}

// Each showing of the page starts afresh in motion mode, with the first template selected, upright
// checked, and play, stop and print off until pictures arrive.
BOOL CThreeDPage::OnSetActive() {
  m_nLayoutFilter = 1;
  CString folder;
  CUtilFunc::GetAIOPath(folder);
  if (m_templates.GenerateCurrentTemplateList(static_cast<unsigned long>(m_nPaper),
                                              static_cast<unsigned long>(m_nLayoutFilter), 0, folder))
    m_templateList.EnableWindow(TRUE);
  m_templates.PopulateComboWithTemplateList(&m_templateList);
  if (m_templateList.GetCount() > 0) {
    m_templateList.SetCurSel(0);
    m_templateInfo.SetWindowText(m_templates.GetTemplateInfoStr(0));
  }
  // Must come after the template list is filled and its first entry selected, because motion mode
  // copies the selected template's layout to the frames.
  SelectMode(kMotion);
  m_upright.SetCheck(BST_CHECKED);
  m_sideways.SetCheck(BST_UNCHECKED);
  DisableButton(&m_actionButton);
  SetEnabled(m_playButton, false);
  SetEnabled(m_stopButton, false);
  m_rcPreview.SetRectEmpty();
  ActivateFirstActiveFrame();
  UpdateFrameLinks();
  return AIORSPropertyPage::OnSetActive();
}

// Leaves nothing of the visit behind: preview files, frame pictures, the shown bitmap and the
// picture count all go. m_bPreviewLoaded is not touched here; the next OnSetActive clears it
// through SelectMode and LayOutMode.
BOOL CThreeDPage::OnKillActive() {
  DeletePreviewFiles();
  for (CThreeDPicFrame& frame : m_frames)
    if (frame.m_hWnd) frame.Clear();
  if (m_preview.m_hWnd) m_preview.SendMessage(STM_SETIMAGE, IMAGE_BITMAP, 0);
  // Set outright after the frames are cleared, so the count is zero whatever messages the clearing
  // caused.
  m_nFilledFrames = 0;
  return AIORSPropertyPage::OnKillActive();
}

void CThreeDPage::DeletePreviewFiles() { CFileUtilFunc::DeleteFiles(&m_previewFiles); }

// ---------------------------------------------------------------- modes

void CThreeDPage::OnMotion() { SelectMode(kMotion); }
void CThreeDPage::OnThreeD() { SelectMode(kThreeD); }
void CThreeDPage::OnMorph() { SelectMode(kMorph); }

// Frames 0 and 3 serve every mode; 1, 2, 4 and 5 are shown for motion only. The template list is
// hidden in 3D, yet its selection still counts there: RebuildCustomItem and AddFilledTemplate both
// read it.
void CThreeDPage::LayOutMode(int mode) {
  const int motion = mode == kMotion ? SW_SHOW : SW_HIDE;
  const int notMotion = mode == kMotion ? SW_HIDE : SW_SHOW;
  const int notThreeD = mode == kThreeD ? SW_HIDE : SW_SHOW;
  const int threeD = mode == kThreeD ? SW_SHOW : SW_HIDE;
  for (int frame : {1, 2, 4, 5}) m_frames[frame].ShowWindow(motion);
  m_modeText1.ShowWindow(notMotion);
  m_modeText2.ShowWindow(notMotion);
  m_templateCaption.ShowWindow(notThreeD);
  m_templateList.ShowWindow(notThreeD);
  m_templateInfo.ShowWindow(notThreeD);
  for (CWnd* shown : {static_cast<CWnd*>(&m_threeDCaption), static_cast<CWnd*>(&m_threeDPicture1),
                      static_cast<CWnd*>(&m_threeDPicture2), static_cast<CWnd*>(&m_upright),
                      static_cast<CWnd*>(&m_sideways), static_cast<CWnd*>(&m_threeDHelpLink)})
    shown->ShowWindow(threeD);
  // The preview is stopped before its images are cleared further down, so that it isn't playing
  // pictures being taken away. As the images go, m_bPreviewLoaded has to go too, or Play would try
  // to show them again.
  m_preview.StopPreview();
  for (CThreeDPicFrame& frame : m_frames)
    if (frame.IsActive()) frame.MakeActive(0, 1);
  m_preview.ClearImages();
  Invalidate();
  m_bPreviewLoaded = FALSE;
}

// A frame that isn't empty may still hold only a layout item. A picture item counts once it has a
// path and a text item once it has text; an item of another kind counts as it is.
bool CThreeDPage::HasContent(CThreeDPicFrame& frame) {
  if (frame.IsEmpty()) return false;
  const TemplateItem* item = frame.GetTemplateItem();
  if (!item) return false;
  if (item->dwType == kTemplateItemPicture) return item->lpPathStr && item->lpPathStr[0];
  if (item->dwType == kTemplateItemText) return item->lpTextStr && item->lpTextStr[0];
  return true;
}

// Gathers the file names in frame order, clears every frame, then drops the files one by one into
// the visible frames. Pictures in frames 1 and 4 in motion mode land in 0 and 3 on a change to 3D.
// With pictures in 0, 1 and 2, the first two land in 0 and 3 and the third is lost. Only file
// names are carried over, so a frame that can't give one loses its content.
void CThreeDPage::RedistributePictures() {
  CStringList files;
  for (CThreeDPicFrame& frame : m_frames) {
    CString file;
    if (HasContent(frame) && frame.GetFrameFileName(file)) files.AddTail(file);
  }
  for (CThreeDPicFrame& frame : m_frames) frame.Clear();
  // Counting begins again from zero here; OnFrameFilled is where it goes up.
  m_nFilledFrames = 0;
  POSITION next = files.GetHeadPosition();
  for (int index = 0; index < kFrames && next; ++index) {
    CThreeDPicFrame& frame = m_frames[index];
    // A hidden or unusable frame is skipped before GetNext is called, so the file waits for the
    // next usable frame.
    if (!m_bFrameSetUp[index] || !frame.IsWindowVisible()) continue;
    frame.DropFile(files.GetNext(next), frame.GetControlPoint());
  }
}

// Null when the list has no window or no selection, which each caller must test. The template
// stays with m_templates: callers read or copy it and don't free it.
QZVTemplate* CThreeDPage::SelectedTemplate() {
  const int selected = m_templateList.m_hWnd ? m_templateList.GetCurSel() : CB_ERR;
  if (selected == CB_ERR) return nullptr;
  return m_templates.GetTemplate(selected, false);
}

// Gives every usable frame, hidden ones too, the layout of the template's first item. Without a
// usable template the frames keep the layout they have.
void CThreeDPage::ApplyTemplateToFrames() {
  QZVTemplate* chosen = SelectedTemplate();
  if (!chosen || chosen->iNumTemplateItems < 1 || !chosen->lpTemplateItemArray) return;
  for (int frame = 0; frame < kFrames; ++frame)
    if (m_bFrameSetUp[frame]) m_frames[frame].SetTemplateItemData(&chosen->lpTemplateItemArray[0]);
}

// The radios are set by hand because the animated buttons and OnSetActive come here as well.
// LayOutMode must run before RedistributePictures, which fills only frames that are visible by
// then.
void CThreeDPage::SelectMode(int mode) {
  for (int each = 0; each < 3; ++each) m_modeRadio[each].SetCheck(each == mode ? BST_CHECKED : BST_UNCHECKED);
  LayOutMode(mode);
  RedistributePictures();
  switch (mode) {
    case kMotion:
      ApplyTemplateToFrames();
      // A crop area found by another mode's preview must not reach this mode's print, so both
      // rectangles are emptied. RebuildCustomItem does the same for 3D.
      m_rcResultArea.SetRectEmpty();
      m_rcPreview.SetRectEmpty();
      m_modeTitle.SetWindowText(three_d_page::loadedText(3974));
      break;
    case kThreeD:
      m_modeText1.SetWindowText(three_d_page::loadedText(3981));
      m_modeText2.SetWindowText(three_d_page::loadedText(3982));
      RebuildCustomItem();
      m_modeTitle.SetWindowText(three_d_page::loadedText(3975));
      break;
    default:
      m_modeText1.SetWindowText(three_d_page::loadedText(3983));
      m_modeText2.SetWindowText(three_d_page::loadedText(3984));
      m_rcResultArea.SetRectEmpty();
      m_rcPreview.SetRectEmpty();
      m_modeTitle.SetWindowText(three_d_page::loadedText(3976));
      break;
  }
}

// Pairs with the calloc in RebuildCustomItem. The pointer is nulled so that a second call, such as
// the destructor's, does no harm. The item's own string pointers need no freeing, as
// RebuildCustomItem sets them to null.
void CThreeDPage::FreeCustomItem() {
  std::free(m_pCustomItem);
  m_pCustomItem = nullptr;
}

// Builds the one layout item both 3D frames use, from the selected template's first item and the
// chosen orientation. It runs on entering 3D mode and on each change of orientation; if no memory
// is had, there is no custom item.
void CThreeDPage::RebuildCustomItem() {
  FreeCustomItem();
  m_pCustomItem = static_cast<TemplateItem*>(std::calloc(1, sizeof(TemplateItem)));
  if (!m_pCustomItem) return;
  // The selected template's look; the frame's kind, show flag, picture
  // turn and place are the page's. Its texts stay with the template: the
  // item is a picture frame and holds none of them.
  if (QZVTemplate* chosen = SelectedTemplate(); chosen && chosen->iNumTemplateItems > 0 && chosen->lpTemplateItemArray)
    *m_pCustomItem = chosen->lpTemplateItemArray[0];
  // The structure copy also copied the template's pointers. Left in place, two items would refer
  // to the same strings, so lengths and pointers are reset together.
  m_pCustomItem->iszPathStr = m_pCustomItem->iszBkgndPathStr = m_pCustomItem->iszTextSize = 0;
  m_pCustomItem->iszReserved = 0;
  m_pCustomItem->lpPathStr = m_pCustomItem->lpBkgndPathStr = m_pCustomItem->lpTextStr = nullptr;
  m_pCustomItem->szReserved = nullptr;
  m_pCustomItem->dwType = kTemplateItemPicture;
  m_pCustomItem->iShowImage = 1;
  m_pCustomItem->iRotationImageText = -1;
  // Sizes are in millimetres: 101.6 by 152.4 is 4 by 6 inches, and the corner at 12.7 and 6.35 is
  // half an inch in and a quarter inch down. Upright therefore spans 12.7 to 114.3 across and 6.35
  // to 158.75 down. Anything but a checked upright button gives the sideways shape.
  const bool upright = m_upright.GetCheck() == BST_CHECKED;
  const float width = upright ? 101.6f : 152.4f, height = upright ? 152.4f : 101.6f;
  m_pCustomItem->outFRect = FRECT{12.7f, 6.35f, 12.7f + width, 6.35f + height};
  // The previous item was freed at the top, so every usable frame has to be handed the new one.
  for (int frame = 0; frame < kFrames; ++frame)
    if (m_bFrameSetUp[frame]) m_frames[frame].SetTemplateItemData(m_pCustomItem);
  m_preview.ClearImages();
  m_rcResultArea.SetRectEmpty();
  m_rcPreview.SetRectEmpty();
}

// The two buttons are kept exclusive by hand, and before the rebuild, which reads m_upright to
// choose the shape.
void CThreeDPage::OnUpright() {
  m_sideways.SetCheck(BST_UNCHECKED);
  m_upright.SetCheck(BST_CHECKED);
  RebuildCustomItem();
  Invalidate();
}

void CThreeDPage::OnSideways() {
  m_upright.SetCheck(BST_UNCHECKED);
  m_sideways.SetCheck(BST_CHECKED);
  RebuildCustomItem();
  Invalidate();
}

void CThreeDPage::OnTemplateChanged() {
  const int selected = m_templateList.GetCurSel();
  if (selected == CB_ERR) return;
  m_templateInfo.SetWindowText(m_templates.GetTemplateInfoStr(selected));
  Invalidate();
  ApplyTemplateToFrames();
}

// --------------------------------------------------------------- frames

void CThreeDPage::ActivateFirstActiveFrame() {
  // Records the first frame that reports itself active, or -1 when none does. This gives the right
  // frame only while at most one is active, which OnFrameAboutToActivate prepares by switching all
  // of them off.
  m_nActiveFrame = -1;
  for (int index = 0; index < kFrames; ++index) {
    if (m_frames[index].m_hWnd && m_frames[index].IsActive()) {
      m_nActiveFrame = index;
      m_frames[index].MakeActive(1, 1);
      break;
    }
  }
  UpdateFrameLinks();
}

// Rotate and clear act on m_nActiveFrame, so both links are on only while it names a frame.
void CThreeDPage::UpdateFrameLinks() {
  const bool active = m_nActiveFrame >= 0;
  SetEnabled(m_rotateLink, active);
  SetEnabled(m_clearLink, active);
}

LRESULT CThreeDPage::OnFrameAboutToActivate(WPARAM, LPARAM) {
  for (CThreeDPicFrame& frame : m_frames)
    if (frame.m_hWnd && frame.IsActive()) frame.MakeActive(0, 1);
  return 0;
}

// The second picture is the turning point: at a count of 1 nothing is enabled, at 2 print is, and
// Play too. While Stop is enabled a preview is running, and Play is left as it is.
LRESULT CThreeDPage::OnFrameFilled(WPARAM, LPARAM) {
  ++m_nFilledFrames;
  if (m_nFilledFrames > 1) {
    if (!m_stopButton.IsWindowEnabled()) SetEnabled(m_playButton, true);
    EnableButton(&m_actionButton);
  }
  m_bPreviewLoaded = FALSE;
  ActivateFirstActiveFrame();
  return 0;
}

LRESULT CThreeDPage::OnFrameEmptied(WPARAM, LPARAM) {
  // Keeps the count from going below zero when a frame reports being emptied after the count was
  // already reset.
  if (m_nFilledFrames == 0) return 0;
  --m_nFilledFrames;
  if (m_nFilledFrames <= 1) {
    if (!m_stopButton.IsWindowEnabled()) SetEnabled(m_playButton, false);
    DisableButton(&m_actionButton);
  }
  m_bPreviewLoaded = FALSE;
  // Looks for the first frame that isn't empty, rather than the first active one, so that the
  // links move on to a frame that still has something in it.
  m_nActiveFrame = -1;
  for (int index = 0; index < kFrames; ++index) {
    if (!m_frames[index].IsEmpty()) {
      m_nActiveFrame = index;
      m_frames[index].MakeActive(1, 1);
      break;
    }
  }
  UpdateFrameLinks();
  return 0;
}

LRESULT CThreeDPage::OnFrameClicked(WPARAM, LPARAM) {
  SetEnabled(m_rotateLink, true);
  SetEnabled(m_clearLink, true);
  // In 3D with sideways chosen, the first click after a picture change resets the turn of frame 0.
  // The pending mark is dropped on this click in any case, so later clicks leave a turn the person
  // made alone.
  if (m_bRotatePending && m_modeRadio[kThreeD].GetCheck() == BST_CHECKED && m_sideways.GetCheck() == BST_CHECKED)
    m_frames[0].ResetRotation();
  m_bRotatePending = FALSE;
  ActivateFirstActiveFrame();
  return 0;
}

LRESULT CThreeDPage::OnFramePictureChanged(WPARAM, LPARAM) {
  m_bPreviewLoaded = FALSE;
  // Only notes that a picture changed in 3D mode; OnFrameClicked acts on it later.
  if (m_modeRadio[kThreeD].GetCheck() == BST_CHECKED) m_bRotatePending = TRUE;
  return 0;
}

LRESULT CThreeDPage::OnFrameEdited(WPARAM, LPARAM) {
  m_bPreviewLoaded = FALSE;
  return 0;
}

// With no active frame nothing is turned. The loaded mark is dropped either way, which at worst
// costs one more run of the preview task.
void CThreeDPage::OnRotate() {
  if (m_nActiveFrame >= 0) m_frames[m_nActiveFrame].OnRotate();
  m_bPreviewLoaded = FALSE;
}

void CThreeDPage::OnClear() {
  if (m_nActiveFrame >= 0) m_frames[m_nActiveFrame].OnClear();
  m_bPreviewLoaded = FALSE;
}

void CThreeDPage::OnHelpLink() { CLaunchUtil::LaunchHelp(24, CString(three_d_page::kHelpFile)); }
void CThreeDPage::OnThreeDHelpLink() { CLaunchUtil::LaunchHelp(25, CString(three_d_page::kHelpFile)); }

// ----------------------------------------------------------- the tasks

bool CThreeDPage::AddFilledTemplate(int frame, CFilledTemplateList& list) {
  // Adds to the list a copy of the selected template in which each item is replaced by the frame's
  // filled one. A template of four places thus yields the same picture four times. It returns
  // false, with nothing added, when there is no template, no content or no copy.
  QZVTemplate* chosen = SelectedTemplate();
  // An empty frame still has its layout's item: it adds no picture.
  if (!chosen || frame < 0 || frame >= kFrames || !HasContent(m_frames[frame])) return false;
  TemplateItem* filled = m_frames[frame].GetFilledTemplateItem();
  if (!filled) return false;
  QZVTemplate* copy = nullptr;
  CQZVTemplate templates;
  if (!templates.CopyQZVTemplate(copy, chosen) || !copy) return false;
  const bool threeD = GetMode() == kThreeD;
  for (int item = 0; item < copy->iNumTemplateItems && copy->lpTemplateItemArray; ++item) {
    TemplateItem& target = copy->lpTemplateItemArray[item];
    // The place is saved first, because deleting and copying the item overwrite it. Motion and
    // morph put it back, so the picture sits where the template says; 3D keeps the frame's own
    // place, which comes from the custom item.
    const FRECT place = target.outFRect;
    templates.DeleteTemplateItem(&target);
    templates.CopyTemplateItem(&target, filled);
    if (!threeD) target.outFRect = place;
  }
  // From here the list holds the copy, and ReleaseList must delete it.
  list.Add(copy);
  return true;
}

int CThreeDPage::BuildFrameList(int preview, CFilledTemplateList& list, int& code) {
  // Returns the number of pictures, of which callers need at least two, and sets the task code
  // even when there are too few. Motion takes all filled frames in order, skipping gaps: 0, 2 and
  // 5 give three.
  const int mode = GetMode();
  int count = 0;
  switch (mode) {
    case kMotion:
      for (int frame = 0; frame < kFrames; ++frame)
        if (AddFilledTemplate(frame, list)) ++count;
      code = preview ? AIO_THREE_D_MOTION_PREVIEW : AIO_THREE_D_MOTION_PRINT;
      break;
    case kThreeD:
    case kMorph: {
      const bool first = AddFilledTemplate(0, list);
      const bool second = AddFilledTemplate(3, list);
      // Frames 0 and 3 count as a pair or not at all. With one of them filled the list holds an
      // entry although the count is 0, which is why callers release the list on a short count too.
      count = first && second ? 2 : 0;
      if (mode == kThreeD) code = preview ? AIO_THREE_D_3D_PREVIEW : AIO_THREE_D_3D_PRINT;
      else code = preview ? AIO_THREE_D_MORPH_PREVIEW : AIO_THREE_D_MORPH_PRINT;
      break;
    }
    default:
      code = AIO_THREE_D_NO_KIND;
      break;
  }
  return count;
}

// Deletes the templates as well as the list's entries, since removing the entries alone would leak
// the copies. An empty list is fine.
void CThreeDPage::ReleaseList(CFilledTemplateList& list) {
  CQZVTemplate templates;
  for (POSITION at = list.GetHeadPosition(); at;) templates.DeleteTemplate(list.GetNext(at), 1);
  list.RemoveAll();
}

void CThreeDPage::OnPlay() {
  SetEnabled(m_playButton, false);
  SetEnabled(m_stopButton, true);
  // A changed binding rectangle makes the finished files unfit for replay, so the task has to run
  // again.
  if (m_preview.HasBndRectChanged()) m_bPreviewLoaded = FALSE;
  const bool threeD = GetMode() == kThreeD;
  if (m_bPreviewLoaded) {
    m_preview.PlayPreview();
    // In 3D mode Play comes back at once; in the other modes it waits for OnStop.
    if (threeD) {
      SetEnabled(m_playButton, true);
      SetEnabled(m_stopButton, false);
    }
    return;
  }
  CFilledTemplateList list;
  int code = AIO_THREE_D_NO_KIND;
  if (BuildFrameList(1, list, code) < 2) {
    ReleaseList(list);
    return;
  }
  int done = AIO_TASK_FAILURE;
  // The preview's frames are JPEG pictures named after the base, with its
  // extension: the names the task reports are then the files written.
  const CString base = three_d_page::newTempName("jpg");
  CAIOTask task(AIO_TASK_THREE_D);
  auto* threeDTask = dynamic_cast<ThreeDTask*>(task.operator->());
  CAIOReturn result;
  // Without the right task or a base name the task is not run, and done keeps its failure value,
  // which gives Play back below.
  if (threeDTask && !base.IsEmpty()) {
    CRect area;
    m_preview.GetClientRect(&area);
    m_rcPreview = m_preview.RectScaleUp(area, 0);
    threeDTask->SetThreeDParams(code, &list, base, m_rcResultArea, m_rcPreview);
    // The last preview's files are deleted just before the task makes new ones, while
    // m_previewFiles still names the old.
    DeletePreviewFiles();
    done = task->DoTask(&result);
  }
  // The base is removed on success and failure alike. The preview's own pictures have other names
  // and live until DeletePreviewFiles.
  three_d_page::removeFile(base);
  if (done == AIO_TASK_SUCCESS) {
    result.GetFileList(m_previewFiles);
    // Kept beyond the preview: OnPrintNow passes this area on, doubled.
    m_rcResultArea = result.GetAutoCropRect();
    // These are the Windows paper codes for Letter and A4, chosen by the same unit test as
    // m_nPaper.
    const DWORD paperCode = CAIOLocale::GetDefaultUnits() == 1 ? 1 : 9;
    // Inches to preview dots: a width of 8.5 inches becomes 637.5.
    const float width = PaperWidth() * 75, height = PaperHeight() * 75;
    CRect custom(0, 0, 0, 0);
    if (threeD && m_pCustomItem) {
      const FRECT& r = m_pCustomItem->outFRect;
      // The cast cuts off fractions. The upright item's 12.7, 6.35, 114.3 and 158.75 mm become 37,
      // 18, 337 and 468 dots. Outside 3D the rectangle stays empty.
      custom = CRect(static_cast<int>(r.left * three_d_page::kDotsPerMm), static_cast<int>(r.top * three_d_page::kDotsPerMm),
                     static_cast<int>(r.right * three_d_page::kDotsPerMm),
                     static_cast<int>(r.bottom * three_d_page::kDotsPerMm));
    }
    // The preview's rectangle is used if it has an area, otherwise the crop area the task
    // returned.
    const CRect binding = m_rcPreview.Width() > 0 && m_rcPreview.Height() > 0 ? m_rcPreview : m_rcResultArea;
    // The files count as loaded only once the preview control accepts them; if it doesn't, the
    // next Play runs the task again.
    if (m_preview.InitializeImages(m_previewFiles, static_cast<UINT>(code), paperCode, width, height, custom, binding)) {
      m_bPreviewLoaded = TRUE;
      m_preview.PlayPreview();
    }
    if (code == AIO_THREE_D_3D_PREVIEW) {
      SetEnabled(m_playButton, true);
      SetEnabled(m_stopButton, false);
    }
  } else {
    SetEnabled(m_playButton, true);
    SetEnabled(m_stopButton, false);
  }
  ReleaseList(list);
}

void CThreeDPage::OnStop() {
  SetEnabled(m_stopButton, false);
  // The same limit of two pictures as in OnFrameFilled, since frames may have been emptied while
  // the preview ran.
  if (m_nFilledFrames > 1) SetEnabled(m_playButton, true);
  m_preview.StopPreview();
}

void CThreeDPage::OnPrintNow() {
  // A running preview is stopped first, which also puts the play and stop buttons right.
  if (m_stopButton.IsWindowEnabled()) OnStop();
  CFilledTemplateList list;
  int code = AIO_THREE_D_NO_KIND;
  if (BuildFrameList(0, list, code) < 2) {
    ReleaseList(list);
    return;
  }
  const CString base = three_d_page::newTempName("bmp");
  CAIOTask task(AIO_TASK_THREE_D_PRINT);
  DEVMODEA* devmode = GetDevMode(TRUE);
  if (task.operator->() && !base.IsEmpty()) {
    CRect area;
    m_preview.GetClientRect(&area);
    m_rcPreview = m_preview.RectScaleUp(area, 1);
    // The crop area was found for the preview, and the print takes it at twice the size: 10 to 200
    // becomes 20 to 400. If no preview has run since the mode was chosen it is empty, and doubling
    // leaves it so.
    const RECT doubled{m_rcResultArea.left * 2, m_rcResultArea.top * 2, m_rcResultArea.right * 2,
                       m_rcResultArea.bottom * 2};
    const char* device = GetDevModeHolder().GetScanDeviceInfo().szDisplayName;
    // An empty device name is passed as null.
    task->SetTaskParams(code, &list, base, devmode, PaperWidth(), PaperHeight(), doubled, m_rcPreview,
                        device[0] ? device : nullptr);
    CAIOReturn result;
    task->DoTask(&result);
  }
  // Nothing of the print stays in the temporary folder.
  three_d_page::removeFile(base);
  ReleaseList(list);
}

// ------------------------------------------------------------- painting

void CThreeDPage::OnDrawItem(int controlId, LPDRAWITEMSTRUCT item) {
  // The play and stop buttons draw themselves; other owner-drawn controls go to the base page.
  if (controlId == kPlay && m_playButton.m_hWnd) m_playButton.DrawItem(item);
  else if (controlId == kStop && m_stopButton.m_hWnd) m_stopButton.DrawItem(item);
  else AIORSPropertyPage::OnDrawItem(controlId, item);
}

// Paints the background, buttons, links and frames through one memory context, and returns TRUE so
// that Windows doesn't erase over them.
BOOL CThreeDPage::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CMemDC memory(dc, client);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawPageFrame(&memory);
  m_playButton.DrawButton(&memory);
  m_stopButton.DrawButton(&memory);
  for (CGUIUrlLink* link : {&m_rotateLink, &m_clearLink, &m_helpLink, &m_threeDHelpLink})
    if (link->m_hWnd && link->IsWindowVisible()) link->DrawButton(&memory);
  if (m_preview.m_hWnd) {
    CRect shadow;
    m_preview.GetWindowRect(&shadow);
    ScreenToClient(&shadow);
    // Two strips, each two pixels wide and shifted by two, make the shadow. For a preview from 100
    // to 300 across and 50 to 250 down, the right strip starts at 300, 52 and the lower one at
    // 102, 250, and they meet in the corner.
    memory.FillSolidRect(shadow.right, shadow.top + 2, 2, shadow.Height(), three_d_page::kShadow);
    memory.FillSolidRect(shadow.left + 2, shadow.bottom, shadow.Width(), 2, three_d_page::kShadow);
  }
  const int mode = GetMode();
  if (mode == kThreeD) {
    m_threeDPicture1.DrawBmp(&memory);
    m_threeDPicture2.DrawBmp(&memory);
  }
  // Outside motion only frames 0 and 3 are drawn, matching what LayOutMode leaves visible; a
  // hidden frame would otherwise leave its border on the page.
  for (int frame = 0; frame < kFrames; ++frame)
    if (m_frames[frame].m_hWnd && (mode == kMotion || frame == 0 || frame == 3)) m_frames[frame].DrawFrame(&memory);
  return TRUE;
}
