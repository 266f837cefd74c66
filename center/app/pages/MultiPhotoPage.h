// MultiPhotoPage: right page 12, several photos on the glass scanned in one
// pass, each saved as a file of its own. A preview finds the photos (the
// query task on the preview image; the main dialog shows their rectangles),
// the action scans them into the chosen folder, or into a new subfolder of
// it, and opens the file view on the folder of the new files.
//
// The chosen folder lives in the registry ("MultiPhotoPath"); a subfolder
// is made directly inside it for each scan and never becomes the page's
// folder, so two scans with the box checked give two sibling subfolders.
#pragma once

#include "center/app/pages/AIORSPropertyPage.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIUrlLink.h"
#include "ui/util/transbkstatic.h"

class MultiPhotoPage : public AIORSPropertyPage {
 public:
  static constexpr UINT kTemplate = 3901;
  enum ControlId : int {
    kBack = 1010,
    kAction = 1011,
    kHeader = 1104,
    kTitle = 3902,
    kLabel1 = 3903,
    kLabel3 = 3904,
    kLabel4 = 3905,
    kFolderText = 3906,
    kBrowseLink = 3907,
    kLabel5 = 3909,
    kSubfolderBox = 3910,
    kSubfolderName = 3911,
    kOptionBox = 3912,
    kLabel2 = 3913,
    kPreviewLink = 3921,
  };
  // The whole glass, the page's scan area whatever the scan panel says.
  static constexpr AIO_SCAN_AREA kWholeGlass{0.0f, 0.0f, 8.5f, 11.7f, 0};

  MultiPhotoPage();

  void OnPageShown() override;
  void OnPrintNow() override;
  void OnPreviewDone() override;
  void GetScanSettings(int* intent, int* colour, int* brightness, int* level, int* resolution,
                       AIO_SCAN_AREA* area) override;
  BOOL OnInitDialog() override;
  BOOL OnKillActive() override;

  // "MultiPhotoPath" of the center's key; missing: the pictures folder
  // (else "c:\"), stored.
  static CString ReadMultiPhotoPath();
  void WriteMultiPhotoPath();
  // The name typed for the subfolder checked (AIO_FILENAME_STATUS). "." and
  // ".." count as invalid characters: they would name the folder itself or
  // its parent. With a valid name `target` becomes the subfolder inside the
  // chosen folder, made when missing; it stays the chosen folder when the
  // subfolder cannot be made.
  int PrepareSubfolder(CString& target);

  const CString& GetFolder() const { return m_strFolder; }

  CString m_strFolder;
  transbkstatic m_label1;
  transbkstatic m_label2;
  transbkstatic m_label3;
  transbkstatic m_label4;
  transbkstatic m_folderText;
  CGUIUrlLink m_browseLink;
  transbkstatic m_label5;
  CButton m_subfolderBox;
  CButton m_optionBox;
  CEdit m_subfolderName;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  // The folder dialog's choice (CQZFolderDialog); FALSE when cancelled.
  // Tests answer through an override.
  virtual BOOL ChooseFolder(CString& folder);

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnBrowseFolder();
  afx_msg void OnSubfolderCheck();
  afx_msg void OnSetFocus(CWnd* old);
  DECLARE_MESSAGE_MAP()

 private:
  void SelectSubfolderName();
};
