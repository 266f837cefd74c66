// PosterPage: page 2 of the right-side sheet. One picture enlarged over 2 x 2,
// 3 x 3 or 4 x 4 sheets: in the scan view it copies the glass (copy task),
// in the file view it prints the chosen files (print-file task). The
// choice travels in the output block (layout kind 5) that the main dialog
// also reads for its print preview.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/tasks/AIOBaseTask.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class PosterPage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(PosterPage)

  static constexpr UINT kTemplate = 131;
  enum ControlId {
    kStatusText = 1106,
    kSizeLabel = 1107,
    kTurnLabel = 1111,
    kPosterOption = 1110,
    kPosterSize = 1109,
    kLayoutPicture = 1108,
    kFixedPicture = 1112,
    kLayoutLabel = 1156,
    kRotateButton = 1012,
    kAdvancedLink = 2057,
  };

  PosterPage();
  ~PosterPage() override;

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  void OnPageShown() override;
  void OnPrintNow() override;
  void GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                        DEVMODEA** devmode) override;
  void OnPreviewDone() override;
  void OnSelectionCountChanged(int count) override;

  // The main dialog's scripted button action.
  void EnableButtons();
  // 2, 3 or 4 sheets a side by the list's selection (none: 2).
  int GetPosterSize();
  AIO_PRINT_LAYOUT BuildOutputBlock();
  // The layout picture's bitmap for the size and the option box.
  UINT LayoutBitmap();

  transbkstatic m_statusText;
  transbkstatic m_sizeLabel;
  transbkstatic m_layoutLabel;
  transbkstatic m_turnLabel;
  CButton m_posterOption;
  CComboBox m_posterSize;
  CTransStaticBmp m_layoutPicture;
  CTransStaticBmp m_fixedPicture;
  CGUIButton m_rotateButton;
  CGUIUrlLink m_advancedLink;
  int m_nRotation = 0;

 protected:
  // The task of a job; tests hand their own.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnPosterOption();
  afx_msg void OnRotate();
  afx_msg void OnPosterSizeChanged();
  afx_msg void OnAdvancedLink();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdatePicture();
  void EnableControls(BOOL enable);
};
