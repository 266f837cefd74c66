// Calls one client callback on behalf of the fan-out managers, so that
// nothing a client throws reaches the transport's reader thread: every
// exception is caught here and described.
#pragma once

#include "export/Common/Win32Exception.h"

#include <exception>
#include <string>

struct ClientCallOutcome {
  bool failed = false;
  // The failure was a Win32Exception (the HID managers drop such a client).
  bool win32Exception = false;
  std::string text;
};

template <class Call>
ClientCallOutcome callClient(Call call) {
  ClientCallOutcome outcome;
  try {
    call();
  } catch (const Win32Exception& e) {
    outcome = {true, true, e.toString()};
  } catch (const Exception& e) {
    outcome = {true, false, e.toString()};
  } catch (const std::exception& e) {
    outcome = {true, false, e.what()};
  } catch (...) {
    outcome = {true, false, "unknown exception"};
  }
  return outcome;
}
