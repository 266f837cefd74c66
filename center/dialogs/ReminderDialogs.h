// The task dialogs whose check box is kept in the center's "AIO" key: the
// feeder reminder, the display warning and the panel application limit
// (each not shown once switched off), and the question between e-mail and
// fax whose switch the task framework reads.
#pragma once

#include "center/dialogs/TaskDialogs.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CSpy.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/transbkstatic.h"

#include <optional>

namespace center::dialogs {

// A 32-bit switch of the "AIO" key; none when the key or value cannot be
// read (the key is made then, for the next write).
std::optional<DWORD> ReadAIOSwitch(LPCSTR name, LONG* error = nullptr);
// False when the key cannot be made or the value written.
bool WriteAIOSwitch(LPCSTR name, DWORD value);

class CADFReminderDlg : public CTaskDialog {
 public:
  CADFReminderDlg() : CTaskDialog(16067) {}
  int Run();

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
};

class CDisplayWarningDlg : public CTaskDialog {
 public:
  CDisplayWarningDlg() : CTaskDialog(16085) {}
  int Run(int force);

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { EndDialog(3); }

 private:
  transbkstatic m_text;
};

class COpPanelAppLimitDlg : public CTaskDialog {
 public:
  explicit COpPanelAppLimitDlg(int limit) : CTaskDialog(19200), m_nLimit(limit) {}
  // Reads the switch first; 2, or 1 when it could not be read.
  INT_PTR DoModal() override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnClose() { OnOK(); }
  DECLARE_MESSAGE_MAP()

 private:
  CRegistry m_registry;
  CSpy m_spy;
  int m_nLimit;
};

class CEmailFaxChoiceDlg : public CTaskDialog {
 public:
  explicit CEmailFaxChoiceDlg(int alwaysAsk) : CTaskDialog(16031), m_nAlwaysAsk(alwaysAsk) {}
  void StoreAlwaysAsk();

 protected:
  BOOL OnInitDialog() override;
  afx_msg void OnEmail();
  afx_msg void OnFax();
  afx_msg void OnClose() { OnFax(); }
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  void DoDataExchange(CDataExchange* exchange) override;
  DECLARE_MESSAGE_MAP()

 private:
  int m_nAlwaysAsk;
  CTransStaticBmp m_picture;
};

}  // namespace center::dialogs
