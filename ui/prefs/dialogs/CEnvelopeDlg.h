// The envelope dialog of the task menu: the settings for an envelope in one
// step. The user picks a size from the envelopes the edition offers and an
// orientation, sees the envelope, and confirms. Opening it switches the
// paper to envelopes (the default envelope when the paper was none) and
// sets a layout an envelope cannot take (poster, several pages, mirrored)
// aside; OK keeps the envelope, prints on one side from the first source
// and brings the layout back, so that the conflict rules ask about it;
// Cancel puts back every setting the dialog touched. The sizes are the
// paper pages' list of envelopes: a click or the up, down, page up and page
// down keys choose, and the custom size takes its size from its own dialog.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/prefs/pages/CPaperSizeList.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/InsetWind.h"

class PPDevModeManager;
class PPMainSheetView;

class CEnvelopeDlg : public CDialog {
 public:
  CEnvelopeDlg();

  void SetOwner(PPDevModeManager* manager, PPMainSheetView* dialog, CWnd* window);

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnOK() override;
  void OnCancel() override;
  void OnListClick(NMHDR* header, LRESULT* result);
  void OnPortrait();
  void OnLandscape();
  void OnHelpButton();
  BOOL OnEraseBkgnd(CDC* dc);
  void OnMouseMove(UINT flags, CPoint point);
  HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
  DECLARE_MESSAGE_MAP()

 private:
  // What Cancel puts back.
  struct Remembered {
    LONG orientation = 0;
    LONG paperSize = 0;
    LONG defaultEnvelope = 0;
    LONG category = 0;
    LONG mediaType = 0;
    LONG mirror = 0;
    LONG jfOption = 0;
  };

  void FillList();
  // After the list object set a size: the orientation of the envelope
  // (the custom size keeps the one chosen) and its pictures.
  void OnSizeChosen();
  void SetOrientation(LONG orientation);
  void ShowOrientation();
  void ShowPictures();

  PPDevModeManager* m_pManager = nullptr;
  PPMainSheetView* m_pMainDialog = nullptr;
  Remembered m_remembered;
  bool m_bLayoutReset = false;
  bool m_bHasPicture = false;
  CListCtrl m_list;
  CImageList m_images;
  CPaperSizeList m_sizes;
  CTransStaticBmp m_picture;
  CTransStaticBmp m_fixedPicture;
  CGUIButton m_portraitButton;
  CGUIButton m_landscapeButton;
  InsetWind m_panels[3];
};
