// What the monitor's tests share: the print command run as a person runs
// it and left to run, the printer it prints on, and what the tests look at
// of a job (its file, its spool file) and of the device (its NPA requests).
#pragma once

#include "platform/base/base.h"
#include "platform/base/scoped.h"
#include "sim/Device.h"

#include <gtest/gtest.h>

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

// What a printer driver's document ends with. The service takes data that
// stop without it for an aborted document and flushes the device with NUL
// blocks until it acknowledges a cancel (about 13 s when it never does).
extern const Bytes kEndOfJob;
// A document of about `size` bytes that ends as a driver's does.
Bytes pattern(std::size_t size, unsigned seed);

// Writes the bytes to a file of that name in the root; its path.
std::string writeFile(const std::string& name, const Bytes& data);
Bytes readFile(const std::string& path);
// Where the spooler keeps the data of a job.
std::string spoolFile(DWORD job);
// Adds a printer of that port (and a driver the spooler does not know).
bool addPrinter(const char* name, const char* port);
// What the device got is the start of what was sent (all of it when
// `whole`): in order, nothing twice, nothing else.
::testing::AssertionResult startOf(const Bytes& got, const Bytes& sent, bool whole);
// The device's requests of one NPA command (command byte, sub-command).
std::size_t requestsOf(const sim::Device& device, unsigned char command, unsigned char sub);

}  // namespace monitor_testing
