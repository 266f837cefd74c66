// The one operation that starts an alignment on the device: a session,
// the printer's readiness, the pattern file named by the edition, the
// usage events and the alignment-required state cleared.
#pragma once

#include "platform/classlib/classlib.h"

class CXKUTabDlg;

// The result of PlanAlignmentPrint (the page to show next), or 0 when
// nothing was printed. The session stays open for the pages to close.
int PrintTheAlignment(CXKUTabDlg& window, BOOL bAutomaticAlignment, BOOL bAutoAlignCheck);
