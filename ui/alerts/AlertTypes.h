// What the status host and the alert library share: the host's callback,
// the codes it is called with and the result codes the display exports
// answer.
#pragma once

#include "platform/base/base.h"

// The host's callback: a code and two values. The second value carries an
// address where the code needs a buffer (code 5), so it is as wide as a
// pointer in this build.
using PSWCALLBACK = INT (*)(INT code, INT value1, LONG_PTR value2);

namespace alerts {

// Callback codes.
inline constexpr INT kCallbackHelpTopic = 1;  // topic number, 0
inline constexpr INT kCallbackNoWindowLeft = 2;
inline constexpr INT kCallbackDismissed = 4;
inline constexpr INT kCallbackQueryError = 5;  // buffer size, buffer
inline constexpr INT kCallbackConditionCleared = 6;

// Result codes of the display calls and the dialogs.
inline constexpr INT kResultShown = 0;
inline constexpr INT kResultNothing = 1;
inline constexpr INT kResultCancelled = 2;
inline constexpr INT kResultRetry = 3;  // a locked printer's continue
inline constexpr INT kResultYes = 4;
inline constexpr INT kResultTesting = 11;  // internal: the next error test runs
inline constexpr INT kResultContinue = 12;

// The error bytes a re-query asks for.
inline constexpr int kErrorRecordSize = 6;

}  // namespace alerts
