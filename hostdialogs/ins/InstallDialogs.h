// The dialogs of the install dialog library pnqtins: the connection type,
// the shared printer and the PC name. Each is modal and does its work
// through the program's callback; texts come from the resource library.
#pragma once

#include "hostdialogs/ins/InstallDialogsInterface.h"
#include "platform/classlib/classlib.h"

#include <string>

// What the dialogs share: the companions and the callback.
struct InstallContext {
  HINSTANCE strings = nullptr;
  HBITMAP picture = nullptr;
  INSCALLBACK callback = nullptr;
  std::string text(UINT id) const;
};

class InstallDialogBase : public CDialog {
 public:
  InstallDialogBase(UINT templateId, const InstallContext& context) : CDialog(templateId), context_(context) {}

 protected:
  BOOL OnInitDialog() override;
  void tell(UINT textId);
  const InstallContext& context_;
};

// Dialog 6: 16 for a printer on the network, 8 for one shared by another
// computer, IDCANCEL when the user leaves.
class ConnectionDialog : public InstallDialogBase {
 public:
  explicit ConnectionDialog(const InstallContext& context);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
};

// Dialog 7: the share's name, checked by the callback each time the user
// continues; 1 once accepted, 128 for Back, IDCANCEL when the user leaves.
class SharedPrinterDialog : public InstallDialogBase {
 public:
  explicit SharedPrinterDialog(const InstallContext& context);

 protected:
  void OnOK() override;
  afx_msg void OnBack();
  DECLARE_MESSAGE_MAP()
};

// Dialog 16: the PC name, PIN and code page, read and applied through the
// callback.
class PcNameDialog : public InstallDialogBase {
 public:
  explicit PcNameDialog(const InstallContext& context);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  PCNAMERECORD record_{};
};
