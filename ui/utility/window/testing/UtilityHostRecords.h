// The records a host hands the utility library when it opens a session: a
// ready USB printer "SN-0042" with the two-cartridge ink set, whose
// cartridges the test names. The status record points into the object, so
// it neither copies nor moves.
#pragma once

#include "ui/testing/HostDouble.h"
#include "ui/util/HostRecords.h"

#include <cstdint>
#include <cstring>

namespace utility_testing {

class UtilityHostRecords {
 public:
  UtilityHostRecords(int cartridge1, int cartridge2) {
    port.iPortType = 3;
    std::strcpy(port.SerialNumber, "SN-0042");
    ink.InkStyle = 2;
    ink.iLogCartID1 = cartridge1;
    ink.iLogCartID2 = cartridge2;
    status.iStatus = 1;
    status.lpInk = &ink;
    status.lpAlign = &align;
    status.lpStatusError = &error;
  }
  UtilityHostRecords(const UtilityHostRecords&) = delete;
  UtilityHostRecords& operator=(const UtilityHostRecords&) = delete;

  // XKUInit's answer for `printer` and `topic`, called on the host's thread
  // with the double's callback.
  int open(ui::testing::HostDouble& host, LPCSTR printer, INT topic) {
    using Callback = std::int32_t (*)(std::int32_t, void*, std::int32_t, std::int32_t);
    using InitFunction = INT (*)(LPCSTR, INT, STATUSINFO*, PORTINFO*, Callback);
    return host.onHostThread([&] {
      return host.entry<InitFunction>("XKUInit")(printer, topic, &status, &port, &ui::testing::HostDouble::callback);
    });
  }

  PORTINFO port{};
  INKINFO ink{};
  ALIGNINFO align{};
  STATUSERROR error{};
  STATUSINFO status{};
};

}  // namespace utility_testing
