// How the troubleshooting page names the printer's state and which help
// its solution links open: the alert bytes of the two alert states
// classified by a table of byte patterns, the state and port chosen into
// a headline and up to three links.
#pragma once

#include "platform/base/base.h"

// The alert text of `count` alert bytes: the first pattern that the bytes
// equal; an alert of no bytes, or of more than a pattern holds, matches
// none and gets the general text.
UINT TroubleshootingAlertText(const BYTE* bytes, int count);

// The alert classes' solutions that the link clicks read later.
struct AlertSolutions {
  int first = 0;
  int second = 0;
};

// What the page shows: headline string (0: empty) and the strings of the
// three solution links (0: hidden).
struct TroubleshootingView {
  UINT headline;
  UINT solution1;
  UINT solution2;
  UINT solution3;
};

// The view of a state. For the alert states (4 and 9) the alert text
// classifies, and `solutions` takes the class's values (the first is
// cleared at every refresh; the second keeps the last recognised one).
// `hasAlertRecord` false: the host gave no alert record.
TroubleshootingView TroubleshootingViewFor(int state, DWORD portType, bool hasAlertRecord, const BYTE* bytes, int count,
                                           bool allInOne, AlertSolutions& solutions);

// The help contexts of the first and second solution links; 0 opens none.
DWORD FirstSolutionContext(int state, DWORD portType, const AlertSolutions& solutions);
DWORD SecondSolutionContext(int state, const AlertSolutions& solutions);
