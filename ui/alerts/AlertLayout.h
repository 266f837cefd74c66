// What one alert dialog is made of: its template, palette picture, sound,
// the texts it loads, its skinned buttons and pictures, and what each of its
// commands does. The frame (AlertDialog) runs any of them; the dialogs of
// the library differ only in these descriptions (AlertLayouts).
#pragma once

#include "platform/base/base.h"

#include <vector>

namespace alerts {

enum class AlertAction {
  // Result 12, the window ends; no callback.
  Continue,
  // Result 2, the window ends; callback 4, then 2 when no window of the
  // library is left.
  Cancel,
  // As Cancel without the code 2.
  CancelOnly,
  // Result 1, the window ends; no callback.
  Acknowledge,
  // Result 12, the window ends, then the host is asked for the current
  // status bytes (code 5) into a scratch buffer that is not read.
  ContinueAndQuery,
  // As ContinueAndQuery with result 3.
  RetryAndQuery,
  // Result 0, the window ends; no callback.
  EndUnanswered,
  // Result 2, the window ends; callback 2 when no window of the library
  // is left (no code 4).
  Withdraw,
  // Opens the printer's two-way communication setting over the window;
  // the window and its result stay.
  TwoWaySetting,
  // Asks the host (code 6) whether the condition has cleared: 1 ends the
  // window with result 12, 0 hides it and brings it back after a while,
  // anything else leaves it as it is.
  ConditionCleared,
  // From an alert the window hides and comes back after a while (result
  // 1); from an error report it asks the host as ConditionCleared does.
  ContinueByOrigin,
  // From an alert as ContinueByOrigin; from an error report as Continue.
  ContinueOrComeBack,
  // Result 1, the window ends; callback 2 when no window of the library
  // is left.
  Close,
  // Asks the host to show its topic (code 1, the command's number); the
  // window stays.
  HostTopic,
  // The help file of the library (or the one the options name) at the
  // command's context; the window stays.
  Help,
  // Starts the ink reorder program; the window stays.
  ReorderInk,
};

struct AlertText {
  int control;
  std::vector<UINT> strings;  // joined by line feeds; none keeps the template's text
  bool heading = false;       // bold, sized from string 8005
  bool bold = false;
  bool hidden = false;
};

// A button whose caption is loaded from the string table.
struct AlertCaption {
  int control;
  UINT string;
};

struct AlertButton {
  int control;
  UINT up;
  UINT down;
  bool hidden = false;
};

struct AlertPicture {
  int control;
  UINT bitmap;
  int position;  // 0 top-left, 1 top right, 2 the control's own place
};

struct AlertCommand {
  int control;
  AlertAction action;
  DWORD helpContext = 0;         // or the host's topic
  bool helpFromOptions = false;  // the help file the options name
};

struct AlertLayout {
  const char* name = "";  // the class the dialog stands for, in the log
  UINT templateId = 0;
  UINT palette = 5001;
  const char* sound = nullptr;  // bare file name; none plays nothing
  INT initialResult = 0;
  bool cancelShowsInstructions = false;  // cancel from an alert runs the cancel-job instructions
  bool instructionsForErrorsToo = false;  // ... and from an error report as well
  const char* reappearLog = "";          // the trace line of a window leaving to come back
  std::vector<AlertText> texts;
  std::vector<AlertCaption> captions;
  std::vector<AlertButton> buttons;
  std::vector<AlertPicture> pictures;
  std::vector<AlertCommand> commands;
  // Stays above the topmost band after its first paint instead of
  // leaving it.
  bool staysTopmost = false;
  // Neither placed in the topmost band at its start nor taken out of it
  // at its first paint (a window opened over an alert window).
  bool topmostSteps = true;
  // Shown in the lower right corner of the primary screen's work area.
  bool placedInCorner = false;
  // The four controls that become the ink display's gauges, first to
  // fourth tank; they show the record given to the dialog as its ink
  // style says (four gauges, two, or one).
  std::vector<int> gauges;
};

}  // namespace alerts
