// What a mail sent by the scan side carries, read back as a mail reader would.
#pragma once

#include <map>
#include <string>

namespace scan::testing {

// The attachments of an outbox message file (name -> bytes).
std::map<std::string, std::string> attachmentsOf(const std::string& hostPath);

}  // namespace scan::testing
