// ResizePage: page 3 of the right-side sheet. Copies the glass (scan view)
// or prints the chosen files (file view) fitted to the page, fitted to a
// size of the fit list, or at a zoom of 25 to 400 percent, centred or not
// and turned in quarter turns; the choice travels in the page's output
// block, which the main dialog also reads for its print preview.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/FitToSizeComboBox.h"
#include "center/tasks/AIOBaseTask.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/transbkstatic.h"

#include <memory>

class ResizePage : public AIORSPropertyPage {
 public:
  DECLARE_DYNAMIC(ResizePage)

  static constexpr UINT kTemplate = 155;
  enum ControlId {
    kStatusText = 1154,
    kSizeLabel = 1155,
    kModeLabel = 1156,
    kPlacementLabel = 1157,
    kPaperText = 2098,
    kZoomEdit = 1159,
    kFitPage = 1013,
    kFitSize = 1015,
    kZoom = 1016,
    kCentre = 2141,
    kKeepProportions = 2142,
    kZoomSpin = 1160,
    kPaperLink = 1014,
    kRotateLink = 1012,
    kAdvancedLink = 2057,
    kFitList = 1158,
  };
  static constexpr int kMinZoom = 25, kMaxZoom = 400;

  ResizePage();
  ~ResizePage() override;

  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnPageShown() override;
  void OnPrintNow() override;
  void GetPrintSettings(int* colour, int* brightness, AIO_SCAN_AREA* area, AIO_PRINT_LAYOUT* out,
                        DEVMODEA** devmode) override;
  void OnPreviewDone() override;
  void OnSelectionCountChanged(int count) override;

  // For the main dialog: the paper text anew (the start page's resize value
  // changes nothing more), and the scripted button action.
  void RefreshPaperText(int resizeValue);
  void EnableButtons();
  AIO_PRINT_LAYOUT BuildOutputBlock();
  // The paper's text for a DEVMODE paper code.
  static UINT PaperTextId(short paper);

  transbkstatic m_statusText;
  transbkstatic m_sizeLabel;
  transbkstatic m_modeLabel;
  transbkstatic m_placementLabel;
  transbkstatic m_paperText;
  CEdit m_zoomEdit;
  CButton m_fitPage;
  CButton m_fitSize;
  CButton m_zoom;
  CButton m_centre;
  CButton m_keepProportions;
  CSpinButtonCtrl m_zoomSpin;
  CGUIUrlLink m_paperLink;
  CGUIUrlLink m_rotateLink;
  CGUIUrlLink m_advancedLink;
  CFitToSizeComboBox m_fitList;
  int m_nRotation = 0;

 protected:
  // The task of a job; tests hand their own.
  virtual std::unique_ptr<CAIOBaseTask> NewTask(AIO_TASK_TYPE type);

  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnRotate();
  afx_msg void OnFitPage();
  afx_msg void OnFitSize();
  afx_msg void OnZoom();
  afx_msg void NotifySettingsChanged();
  afx_msg void OnPaperLink();
  afx_msg void OnZoomEditChange();
  DECLARE_MESSAGE_MAP()

 private:
  void UpdatePaperText();
  void ApplyPaperChange();
  void EnableModes();
  void DisableAll();
  void ResetControls(BOOL enable);
  int ZoomValue();
  void SetZoomText(const char* text);
  void SetZoomEditable(bool editable);
  void Repaint(CWnd& control);
  void CheckZoomOnLeaving();

  // The page's own corrections of the zoom text are no user's typing.
  bool m_bCorrectingZoom = false;
};
