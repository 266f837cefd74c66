// The windows a person sees: the confirmation and the other messages, the
// printer selection, the progress window and the restart offer, all from
// the resource library; and the preview that shows each once.
#pragma once

#include "driver/uninstall/UninstallState.h"

#include <string>

namespace uninstall {

// A message box of the resource library's texts, with the run's
// right-to-left style.
int ShowMessage(const UninstallState& state, const std::string& text, const std::string& caption, UINT type);

bool ConfirmUninstall(const UninstallState& state);
// The selection among the model's printers; false unless closed with OK.
// With fewer printers chosen than the model has, the run becomes
// printer-only. A library without the dialog counts as cancelled.
bool SelectPrinters(UninstallState& state);
// The progress window (null when the library lacks it).
void ShowProgressWindow(UninstallState& state);
void SetStatus(const UninstallState& state, UINT textId);
void StepProgress(const UninstallState& state, int steps = 1);
void SetProgressStep(const UninstallState& state, int step);
void FinishProgress(const UninstallState& state);
void CloseProgressWindow(UninstallState& state);
// The restart offer after a full uninstall.
void ShowRestartDialog(const UninstallState& state);
bool StartSystemReboot();
// Every message and dialog once, in order; nothing is removed.
void ShowPreview(UninstallState& state);

}  // namespace uninstall
