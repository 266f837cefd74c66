// The exports of iptk.
#include "scan/toolkit/Iptk.h"
#include "scan/toolkit/Toolkit.h"

#include <new>

extern "C" {

CIptk* CreateIPTKInstance() {
  // Leptonica's messages to the standard error say nothing a caller reads.
  setMsgSeverity(L_SEVERITY_NONE);
  return new (std::nothrow) scan::toolkit::Toolkit();
}

void DestroyIPTKInstance(CIptk* toolkit) { delete static_cast<scan::toolkit::Toolkit*>(toolkit); }

}  // extern "C"
