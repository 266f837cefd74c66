// A stand-in for the page journal's routines that records which routine
// was called, so that tests of the routing stubs see where a call went.
#pragma once

#include <string>
#include <vector>

namespace driver::testing {

// The names of the journal routines called since the last clear.
std::vector<std::string>& JournalCalls();

}  // namespace driver::testing
