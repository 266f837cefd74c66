// The save dialog of a scanned page (DisplayTaskDlg type 3): a preview of
// the scan in a picture frame of the center's controls, the name and file
// type the page is saved under, a quarter turn per Rotate, and for a
// series of pages the button that goes on to the next page. The caller
// saves the file; the dialog only fills its record.
//
// The record's answer is the file name with its extension and no folder:
// every caller puts its own folder before it. The folder of the question
// whether to replace a file is the one the record names on entry. A
// folder and name of more than 259 characters are refused, never cut (a
// cut path names another file); Esc ends as Cancel does.
#pragma once

#include "center/controls/GUIPicFrame.h"
#include "center/dialogs/TaskDialogs.h"
#include "ui/util/QzvToolTipCtrl.h"
#include "ui/util/transbkstatic.h"

namespace center::dialogs {

// The caller's record of type 3 (548 bytes).
struct CSaveFileRecord {
  char szImagePath[MAX_PATH];   // the scan shown; in mode 0 also the default name and folder
  char szResultPath[MAX_PATH];  // mode 1: the default name and folder; on Save the chosen file name
  int nUnused[3];
  int nRotation;    // on Save: 0, 90, 180 or 270
  int nPageNumber;  // mode 0: appended to the default name; mode 1: the current page
  int nPageCount;   // mode 1
  int bText;        // the result is text (RTF, TXT): no preview, no rotation
};
static_assert(sizeof(CSaveFileRecord) == 548);

class CSaveScanFileDlg : public CTaskDialog {
 public:
  // Results of the dialog.
  static constexpr int kSaved = 2;
  static constexpr int kCancelled = 3;
  static constexpr int kNextPage = 4;

  CSaveScanFileDlg(CSaveFileRecord* record, int mode) : CTaskDialog(16014), m_pRecord(record), m_nMode(mode) {}

  // Whether the name already ends in the extension of an offered type.
  int HasKnownExtension(const CString& name) const;

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* message) override;
  void OnOK() override { EndDialog(1); }
  void OnCancel() override { EndDialog(kCancelled); }
  afx_msg void OnSave();
  afx_msg void OnRotate();
  afx_msg void OnNextPage() { EndDialog(kNextPage); }
  afx_msg void OnCancelButton() { EndDialog(kCancelled); }
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  // Back to the name field with the name as typed.
  void refuseName(const CString& name);
  void addTip(int control, UINT textId);

  CSaveFileRecord* m_pRecord;
  int m_nMode;
  int m_nRotation = 0;
  int m_bText = 0;
  // The record's texts, read bounded and terminated.
  CString m_strImagePath;
  CString m_strResultPath;
  CEdit m_name;
  CButton m_next, m_save, m_cancel, m_rotate;
  transbkstatic m_texts[4];
  CComboBox m_types;
  CGUIPicFrame m_frame;
  QzvToolTipCtrl m_toolTip;
};

}  // namespace center::dialogs
