// A failure of a COM call on a thread of the server: its code is the
// HRESULT, and its descriptive text names the HRESULT's facility.
#pragma once

#include "export/Common/Exception.h"
#include "platform/com/com.h"

#include <string>

class ComException : public Exception {
 public:
  ComException(std::string message, HRESULT code, std::string sourceFile, int line);

  // "COM(<code, unsigned>) <facility name> <system text of the code>".
  std::string getDetail() const override;

  // The name of bits 16 to 28 of the code, "FACILITY_UNKNOWN" for a number
  // without one.
  static const char* facilityName(HRESULT code);
};
