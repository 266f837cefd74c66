// The task dialogs that choose something and remember it in the center's
// "AIO" key: the fax printer ("FaxDriver", its driver name), the notice
// that no fax printer exists, and the scan device ("SelectedDevice", the
// caller's name list reordered so that the choice is its head).
#pragma once

#include "center/dialogs/TaskDialogs.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CSpy.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

namespace center::dialogs {

class CFaxPrinterDlg : public CTaskDialog {
 public:
  CFaxPrinterDlg();
  // Mode 1: fax printers only (with the one-printer and no-printer
  // shortcuts); 2: every printer.
  int Run(int mode);
  // The number of printers listed (counted only, before the window exists).
  int FillPrinterList();
  int ReadFaxDriver();
  int WriteFaxDriver(const CString& driver);
  void SelectSavedPrinter();
  int StoreSelection();

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnCloseUp() { StoreSelection(); }
  DECLARE_MESSAGE_MAP()

 private:
  transbkstatic m_heading;
  transbkstatic m_note;
  CComboBoxEx m_list;
  int m_nMode = 1;
  CStringArray m_drivers;
  // The first fax printer's driver name as the spooler gave it.
  CString m_firstFaxDriver;
};

class CNoFaxPrinterDlg : public CTaskDialog {
 public:
  CNoFaxPrinterDlg() : CTaskDialog(16053) {}

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { EndDialog(0); }
  afx_msg void OnAnyPrinter() { EndDialog(1); }
  DECLARE_MESSAGE_MAP()
};

class CSelectScanDeviceDlg : public CTaskDialog {
 public:
  explicit CSelectScanDeviceDlg(CStringList* names) : CTaskDialog(18100), m_pNames(names) {}

  int GetLastSelectedDevice(CString& name);
  int UpdateSelectedDevice(const CString& name);
  int MoveToFront(const CString& name);
  int FillList();
  int CommitSelection();

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  afx_msg void OnChoose();
  afx_msg void OnDoNotChoose() { EndDialog(6); }
  afx_msg void OnClose() { EndDialog(6); }
  afx_msg void OnHelpButton();
  // White, with the picture and the skinned buttons drawn on it.
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  DECLARE_MESSAGE_MAP()

 private:
  CStringList* m_pNames;
  CSpy m_spy;
  CTransStaticBmp m_picture;
  transbkstatic m_heading;
  transbkstatic m_text;
  CGUIButton m_choose;
  CGUIButton m_doNotChoose;
  CGUIButton m_help;
  CListBox m_list;
};

}  // namespace center::dialogs
