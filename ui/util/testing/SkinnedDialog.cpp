/*
 * Builds the test dialog in OnInitDialog by placing the template's controls, attaching the skinned
 * classes and giving them their pictures. After that, OnCommand counts clicks and OnPaint composes
 * the background and the `gui` button off-screen.
 */
#include "ui/util/testing/SkinnedDialog.h"

#include "ui/util/CMemDC.h"

namespace ui::util::testing {

BEGIN_MESSAGE_MAP(SkinnedDialog, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL SkinnedDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 420, 200, SWP_NOMOVE | SWP_NOZORDER);
  // Rectangles are left, top, right, bottom: kOwn is 64 by 32 pixels, twice its picture's size
  // each way.
  const struct {
    int id;
    CRect place;
  } places[] = {{kOwn, {10, 10, 74, 42}},        {kGui, {90, 10, 154, 42}},   {kPlain, {170, 10, 234, 42}},
                {kXku, {250, 10, 314, 42}},      {kLabel, {10, 60, 200, 80}}, {kEdit, {210, 60, 400, 100}},
                {IDCANCEL, {330, 130, 400, 155}}};
  for (const auto& each : places) GetDlgItem(each.id)->MoveWindow(&each.place);
  own.SubclassDlgItem(kOwn, this);
  own.Initialize(kNormalPicture, kHoverPicture, kPressedPicture, kGreen, 0);
  gui.SubclassDlgItem(kGui, this);
  gui.Initialize(kNormalPicture, kHoverPicture, kPressedPicture, kGreen, 0);
  gui.SetDisabledBitmap(kDisabledPicture, kGreen);
  plain.SubclassDlgItem(kPlain, this);
  plain.Initialize(kNormalPicture, kGreen);
  xku.SubclassDlgItem(kXku, this);
  xku.Initialize(kTabPicture, kHoverPicture, kPressedPicture, kGreen, 0);
  xku.SetToolTip(this, kTipText, RGB(0, 0, 0), RGB(255, 255, 225), RGB(0, 0, 0));
  label.SubclassDlgItem(kLabel, this);
  label.SetBold();
  label.SetTextColor(RGB(0, 0, 160));
  label.AllowParentMove();
  edit.SubclassDlgItem(kEdit, this);
  return TRUE;
}

BOOL SkinnedDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // BN_CLICKED is 0, which menu commands carry as well; only a control also sends its window in
  // lParam.
  if (HIWORD(wParam) == BN_CLICKED && lParam) ++m_clicks[LOWORD(wParam)];
  return CDialog::OnCommand(wParam, lParam);
}

void SkinnedDialog::OnPaint() {
  CPaintDC paint(this);
  CRect client;
  GetClientRect(&client);
  // Declared after `paint`, so it is destroyed first, while the paint context still exists.
  CMemDC memory(&paint, client);
  memory->FillSolidRect(&client, kBackground);
  // Drawn after the fill, which would otherwise cover it.
  gui.DrawButton(memory);
}

}  // namespace ui::util::testing
