// What the monitor's end-to-end tests share: the print command run as a
// person runs it and left to run, and what the tests look at of a job (its
// file, its spool file) and of the device (its NPA requests).
#pragma once

#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "sim/Device.h"

#include <cstddef>
#include <string>
#include <vector>

namespace monitor_testing {

using Bytes = std::vector<unsigned char>;

class PrintCommand {
 public:
  // "pnqtprint" with these arguments.
  explicit PrintCommand(const std::string& arguments);
  // Its exit code once it ended within the bound; 999 when it did not.
  DWORD exitCode(DWORD bound);

 private:
  platform::ScopedHandle process_;
  platform::ScopedHandle thread_;
};

// Writes the bytes to a file of that name in the root; its path.
std::string writeFile(const std::string& name, const Bytes& data);
Bytes readFile(const std::string& path);
// Where the spooler keeps the data of a job.
std::string spoolFile(DWORD job);
// The SetJob commands that reached the job (bit n: command n), as the
// spooler records them.
DWORD jobControls(DWORD job);
// The device's requests of one NPA command (command byte, sub-command).
std::size_t requestsOf(const sim::Device& device, unsigned char command, unsigned char sub);

}  // namespace monitor_testing
