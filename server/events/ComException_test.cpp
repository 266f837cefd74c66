#include "server/events/ComException.h"

#include <gtest/gtest.h>

namespace {

TEST(ComException, TheDetailNamesTheFacilityAndTheSystemText) {
  struct Case {
    HRESULT code;
    const char* detail;
  };
  const Case cases[] = {
      // A Win32 number wrapped in an HRESULT reads as that number.
      {static_cast<HRESULT>(0x80070005), "COM(2147942405) FACILITY_WIN32 Access is denied."},
      {static_cast<HRESULT>(0x800706BA), "COM(2147944122) FACILITY_WIN32 The RPC server is unavailable."},
      {static_cast<HRESULT>(0x80040154), "COM(2147746132) FACILITY_ITF "},
      // Facilities 5 and 6, and any past the table, have no name.
      {static_cast<HRESULT>(0x80050001), "COM(2147811329) FACILITY_UNKNOWN "},
      {static_cast<HRESULT>(0x80060001), "COM(2147876865) FACILITY_UNKNOWN "},
      {static_cast<HRESULT>(0x80100001), "COM(2148532225) FACILITY_UNKNOWN "},
  };
  for (const Case& c : cases) {
    const ComException e("CoInitializeEx() failed", c.code, "ComInitialize", 16);
    EXPECT_EQ(e.getCode(), static_cast<int>(c.code));
    EXPECT_EQ(e.getDetail().rfind(c.detail, 0), 0u) << e.getDetail();
  }
}

TEST(ComException, FacilityNamesFollowBitsSixteenToTwentyEight) {
  EXPECT_STREQ(ComException::facilityName(0), "FACILITY_NULL");
  EXPECT_STREQ(ComException::facilityName(static_cast<HRESULT>(0x800F0000)), "FACILITY_SETUPAPI");
  EXPECT_STREQ(ComException::facilityName(static_cast<HRESULT>(0x9FFF0000)), "FACILITY_UNKNOWN");
  // Bit 29 and above are not part of the facility.
  EXPECT_STREQ(ComException::facilityName(static_cast<HRESULT>(0xA0070000)), "FACILITY_WIN32");
}

}  // namespace
