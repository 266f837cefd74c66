// The scan job parameters that each client sets, one name at a time, before
// it starts a job on a Bpd scanner: one process-wide store from client id to
// a tagged text ("<resolution>300</resolution>..."), shared by every scanner
// and guarded by one lock. A client's entry grows with every new name and is
// erased when that client's scan job ends. The Bpd scanner builds the job's
// scan tree from it and reads the trace switch "Track" and the watchdog
// multiplier "TimeoutX" from it.
#pragma once

#include <string>

#include "platform/base/base.h"

namespace BpdScanJobParameters {

// Replaces the value of the name or adds it: true.
bool setJobParameter(DWORD clientId, const std::string& name, const std::string& value);
bool getJobParameter(DWORD clientId, const std::string& name, std::string& value);
// The value's leading digits as a number (0 when there are none), or the
// default when the client has not set the name.
unsigned long getJobParameterNumber(DWORD clientId, const std::string& name, unsigned long defaultValue);
// The client's whole text, empty when it has none.
std::string getJobParameterText(DWORD clientId);
void eraseJobParameters(DWORD clientId);

}  // namespace BpdScanJobParameters
