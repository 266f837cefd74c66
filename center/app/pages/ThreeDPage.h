// CThreeDPage: right page 13, a moving or three-dimensional photo print
// made from photos dropped into picture frames. Three modes: motion (up to
// six pictures in turn), 3D (a stereo picture of two) and morph (one
// picture into another). The 3D preview control plays the preview the 3D
// task (type 36) made; the action prints through the 3D print task (35).
//
// The files the tasks make are the page's: the preview's pictures are
// deleted when a new preview replaces them, when the page is left and with
// the page; a print's picture is deleted once its task has run.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/AviBtn.h"
#include "center/controls/TemplateCombo.h"
#include "center/controls/ThreeDPicFrame.h"
#include "center/controls/ThreeDPreviewCtrl.h"
#include "center/util/templates/FilledTemplateList.h"
#include "center/util/templates/QZVTemplateList.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

class CThreeDPage : public AIORSPropertyPage {
 public:
  static constexpr UINT kTemplate = 234;
  static constexpr int kFrames = 6;
  enum Mode : int { kMotion = 0, kThreeD = 1, kMorph = 2, kNoMode = 3 };
  enum ControlId : int {
    kBack = 1010,
    kAction = 1011,
    kRotateLink = 1012,
    kHeader = 1104,
    kClearLink = 2028,
    kTemplateList = 2076,
    kTemplateInfo = 2092,
    kTitle = 3943,
    kHelpLink = 3944,
    kCaption1 = 3945,
    kMotionButton = 3946,
    kThreeDButton = 3947,
    kMorphButton = 3948,
    kMotionRadio = 3949,
    kThreeDRadio = 3950,
    kMorphRadio = 3951,
    kModeTitle = 3952,
    kCaption3 = 3953,
    kTemplateCaption = 3954,
    kPreview = 3955,
    kPlay = 3956,
    kStop = 3957,
    kUnitText = 3958,
    kModeText1 = 3959,
    kModeText2 = 3960,
    kFirstFrame = 3961,
    kThreeDCaption = 3989,
    kThreeDPicture1 = 3990,
    kUpright = 3991,
    kThreeDPicture2 = 3992,
    kSideways = 3993,
    kThreeDHelpLink = 3994,
  };

  CThreeDPage();
  ~CThreeDPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnPrintNow() override;

  int GetMode() const;
  CThreeDPicFrame& Frame(int index) { return m_frames[index]; }
  // Whether frame `index` was made a picture frame; one that was not stays
  // empty.
  BOOL FrameSetUp(int index) const { return m_bFrameSetUp[index]; }
  ThreeDPreviewCtrl& Preview() { return m_preview; }
  const CStringList& PreviewFiles() const { return m_previewFiles; }
  int FilledFrames() const { return m_nFilledFrames; }
  int ActiveFrame() const { return m_nActiveFrame; }
  BOOL PreviewLoaded() const { return m_bPreviewLoaded; }
  const TemplateItem* CustomItem() const { return m_pCustomItem; }
  float PaperWidth() const { return m_nPaper == 0 ? 8.5f : 8.2677f; }
  float PaperHeight() const { return m_nPaper == 0 ? 11.0f : 11.6929f; }

  transbkstatic m_caption1;
  transbkstatic m_modeTitle;
  transbkstatic m_caption3;
  transbkstatic m_templateCaption;
  CGUIUrlLink m_helpLink;
  CButton m_modeRadio[3];
  CAviBtn m_modeButton[3];
  ThreeDPreviewCtrl m_preview;
  CThreeDPicFrame m_frames[kFrames];
  CTemplateCombo m_templateList;
  transbkstatic m_templateInfo;
  transbkstatic m_modeText1;
  transbkstatic m_modeText2;
  CGUIButton m_playButton;
  CGUIButton m_stopButton;
  transbkstatic m_unitText;
  CGUIUrlLink m_rotateLink;
  CGUIUrlLink m_clearLink;
  transbkstatic m_threeDCaption;
  CGUIUrlLink m_threeDHelpLink;
  CTransStaticBmp m_threeDPicture1;
  CTransStaticBmp m_threeDPicture2;
  CButton m_upright;
  CButton m_sideways;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnHelpLink();
  afx_msg void OnThreeDHelpLink();
  afx_msg void OnMotion();
  afx_msg void OnThreeD();
  afx_msg void OnMorph();
  afx_msg void OnRotate();
  afx_msg void OnClear();
  afx_msg void OnPlay();
  afx_msg void OnStop();
  afx_msg void OnUpright();
  afx_msg void OnSideways();
  afx_msg void OnTemplateChanged();
  afx_msg LRESULT OnFrameAboutToActivate(WPARAM, LPARAM);
  afx_msg LRESULT OnFrameFilled(WPARAM, LPARAM);
  afx_msg LRESULT OnFrameEmptied(WPARAM, LPARAM);
  afx_msg LRESULT OnFrameClicked(WPARAM, LPARAM);
  afx_msg LRESULT OnFramePictureChanged(WPARAM, LPARAM);
  afx_msg LRESULT OnFrameEdited(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  void SelectMode(int mode);
  void LayOutMode(int mode);
  void RedistributePictures();
  void ApplyTemplateToFrames();
  void RebuildCustomItem();
  void FreeCustomItem();
  QZVTemplate* SelectedTemplate();
  static bool HasContent(CThreeDPicFrame& frame);
  // The frames' filled templates for a preview (1) or a print (0); the
  // task code and the number added.
  int BuildFrameList(int preview, CFilledTemplateList& list, int& code);
  bool AddFilledTemplate(int frame, CFilledTemplateList& list);
  static void ReleaseList(CFilledTemplateList& list);
  void ActivateFirstActiveFrame();
  void UpdateFrameLinks();
  void SetEnabled(CWnd& control, bool enable);
  void DeletePreviewFiles();

  int m_nPaper = 0;
  int m_nLayoutFilter = 1;
  int m_nFilledFrames = 0;
  CQZVTemplateList m_templates;
  BOOL m_bPreviewLoaded = FALSE;
  CStringList m_previewFiles;
  BOOL m_bRotatePending = FALSE;
  TemplateItem* m_pCustomItem = nullptr;
  CRect m_rcResultArea{0, 0, 0, 0};
  CRect m_rcPreview{0, 0, 0, 0};
  int m_nActiveFrame = -1;
  BOOL m_bFrameSetUp[kFrames] = {};
};
