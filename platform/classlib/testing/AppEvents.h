// What the test libraries' application objects did, kept in a library of
// its own that the test program links, so that it outlasts them.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& classlibAppEvents();
