// Helpers of the foundation's tests: the test modules, the peer process and
// reading files of the root.
#pragma once

#include "platform/base/base.h"

#include <string>

namespace common_testing {

constexpr DWORD kBound = 30000;

// The test modules built beside the tests: "PNQTctst" (the "pnqt" edition,
// a transport double) and "GNctst" (the laser brand "gn").
HINSTANCE loadModule(const char* name);

// The whole content of a file given by its Windows path; empty when missing.
std::string readFile(const std::string& windowsPath);
bool fileExists(const std::string& windowsPath);

// Starts common_test_peer with the arguments, after making the events
// "<tag>Ready" and "<tag>Go"; waits until the peer is ready; then sets "go"
// and calls `work`; then waits for the peer's end. Answers its exit code
// (or 9999 when it did not get ready or did not end in time).
DWORD runWithPeer(const std::string& tag, const std::string& arguments, void (*work)(void*), void* context);

// Sets the values of "Logger" in the Local section of the current Localize.
void setLoggerValue(const std::string& name, DWORD value);

}  // namespace common_testing
