// TemplateRepeatPage: right page 11, one scanned picture copied several
// times onto a page. The person selects an area on the scan preview, then
// a repeat size or a repeat template; the page cuts the area out of the
// preview into a picture file, shows the filled page on the left sheet's
// album view page, and its action runs the template copy task, which scans
// the area at full resolution and prints it in that layout.
//
// The picture file has a name of its own in the user's temporary folder,
// made exclusively; it is removed whenever the page is left and with the
// page. The page scales a copy of the album's filled page for the task, so
// a run that keeps the page (result 14) leaves the album's page as it was.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/controls/TemplateCombo.h"
#include "center/util/templates/QZVTemplateList.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/transbkstatic.h"

class AlbumViewPage;

class TemplateRepeatPage : public AIORSPropertyPage {
 public:
  static constexpr UINT kTemplate = 2255;
  enum ControlId : int {
    kBack = 1010,
    kAction = 1011,
    kHeader = 1104,
    kPreviewLink = 2016,
    kPrintSettings = 2057,
    kTemplateList = 2076,
    kCaption3 = 2091,
    kTemplateInfo = 2092,
    kCaption1 = 2144,
    kCaption2 = 2145,
    kRepeatSize = 2146,
    kUseTemplate = 2147,
    kSizeList = 2148,
    kTitle = 2255,
  };
  static constexpr int kSizeEntries = 10;
  static constexpr int kLastScriptTemplate = 53;

  TemplateRepeatPage();
  ~TemplateRepeatPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  void OnPrintNow() override;
  void OnPreviewDone() override;

  // The screen test's scripted actions.
  void EnableControls();
  void SelectTemplate(int n);
  void CreateSelectedTemplate();

  // The size template that entry `entry` of the size list shows on Letter
  // (`letter`) or A4 paper, by its place in the size file; TRUE for the
  // picture at its original size, FALSE for the whole picture.
  static BOOL SizeTemplateOf(int entry, bool letter, int& index);

  const CString& PictureFile() const { return m_strPictureFile; }
  BOOL PictureWritten() const { return m_bPictureWritten; }
  float PaperWidth() const { return m_fPaperWidth; }
  float PaperHeight() const { return m_fPaperHeight; }

  transbkstatic m_caption1;
  transbkstatic m_caption2;
  transbkstatic m_caption3;
  transbkstatic m_templateInfo;
  CTemplateCombo m_templateList;
  CComboBox m_sizeList;
  CButton m_repeatSize;
  CButton m_useTemplate;
  CGUIUrlLink m_printSettings;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  // The left sheet's album view page, asked of the main dialog; NULL when
  // there is none.
  virtual AlbumViewPage* GetAlbumViewPage();

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnBackButton();
  afx_msg void OnRepeatSize();
  afx_msg void OnUseTemplate();
  afx_msg void OnSizeChosen();
  afx_msg void OnTemplateChosen();
  afx_msg void OnPrintSettings();
  DECLARE_MESSAGE_MAP()

 private:
  void GenerateLists(bool letter);
  void ShowTemplateInfo();
  void ApplySize();
  BOOL CapturePicture();
  // A new picture file name of the page's own; the old one is removed.
  void RenewPictureFile();
  void RemovePictureFile();
  void SetListEnabled(CComboBoxEx& list, bool enable);

  CString m_strPictureFile;
  CQZVTemplateList m_repeatTemplates;
  CQZVTemplateList m_sizeTemplates;
  BOOL m_bPictureWritten = FALSE;
  float m_fDotsPerInch = 75.0f;
  float m_fPaperWidth = 8.5f;
  float m_fPaperHeight = 11.0f;
};
