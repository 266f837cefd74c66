// The refusals of the element tree: a Win32Exception without a source place,
// as every element operation raises it.
#pragma once

#include "platform/base/base.h"

#include <string>

[[noreturn]] void refuseElement(const std::string& message, DWORD code = 0);
