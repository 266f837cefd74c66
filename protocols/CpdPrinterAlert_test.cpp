#include "protocols/CpdPrinterAlert.h"

#include "export/Common/Win32Exception.h"
#include "protocols/testing/Hex.h"

#include <gtest/gtest.h>

using protocols_testing::hex;
using protocols_testing::hexOf;

namespace {

// A status alert of n bytes (at least 12) with byte 18 = 0x5A and bytes
// 22-23 = 0x12 0x34 where they exist.
Data statusAlert(int n) {
  Data alert = hex("A5 00 15 50 F0 73 01 01 10 01 10 00");
  for (int i = 12; i < n; ++i) {
    unsigned char byte = static_cast<unsigned char>(i);
    if (i == 18) byte = 0x5A;
    if (i == 22) byte = 0x12;
    if (i == 23) byte = 0x34;
    alert.append(&byte, 1);
  }
  return alert;
}

struct KindCase {
  Data packet;
  bool shortAlert, statusAlert, cancelAcknowledged;
};

TEST(CpdPrinterAlertTest, AlertKindsAreRecognisedByLengthAndSignature) {
  const KindCase cases[] = {
      {hex("A5 00 05 50 FF 01 00 00"), true, false, false},
      {hex("A5 00 05 50 FF 01 00 00 00"), false, false, false},
      {hex("A5 00 05 50 FF 01 00"), false, false, false},
      {hex("A4 00 05 50 FF 01 00 00"), false, false, false},
      {hex("A5 00 05 50 FF 01 00 01"), false, false, false},
      {hex("A5 00 09 50 F0 73 01 01 08 01 08 00"), false, false, true},
      {hex("A5 00 0A 50 F0 73 01 01 08 01 08 00 00"), false, false, false},
      {hex("A5 00 09 50 F0 73 01 01 08 01 08"), false, false, false},
      {hex("A5 00 09 50 F0 73 01 01 08 01 08 01"), false, false, false},
      {statusAlert(24), false, true, false},
      {statusAlert(40), false, true, false},
      {statusAlert(23), false, false, false},
      {statusAlert(12), false, false, false},
      {hex(""), false, false, false},
      {hex("A5"), false, false, false},
  };
  int caseNumber = 0;
  for (const KindCase& c : cases) {
    SCOPED_TRACE(testing::Message() << caseNumber++ << ": " << hexOf(c.packet));
    EXPECT_EQ(isShortAlert(c.packet), c.shortAlert);
    EXPECT_EQ(isStatusAlert(c.packet), c.statusAlert);
    EXPECT_EQ(isCancelAcknowledgedAlert(c.packet), c.cancelAcknowledged);
    EXPECT_EQ(CpdPrinterAlert::isValid(c.packet), c.shortAlert || c.statusAlert || c.cancelAcknowledged);
  }
}

TEST(CpdPrinterAlertTest, StatusAlertCarriesTwoFields) {
  const CpdPrinterAlert alert(statusAlert(24));
  Data field = hex("99");
  EXPECT_EQ(alert.getField(17, field), 0);
  EXPECT_EQ(hexOf(field), "5A");
  EXPECT_EQ(alert.getField(18, field), 0);
  EXPECT_EQ(hexOf(field), "12 34");
  EXPECT_EQ(alert.getField(19, field), 1168);
  EXPECT_EQ(hexOf(field), "12 34");
}

TEST(CpdPrinterAlertTest, OtherAlertsCarryNoFields) {
  for (const Data& packet : {hex("A5 00 05 50 FF 01 00 00"), hex("A5 00 09 50 F0 73 01 01 08 01 08 00")}) {
    const CpdPrinterAlert alert(packet);
    Data field;
    EXPECT_EQ(alert.getField(17, field), 1168);
    EXPECT_EQ(alert.getField(18, field), 1168);
  }
}

TEST(CpdPrinterAlertTest, AnythingElseIsRefused) {
  for (const Data& packet : {statusAlert(23), hex("A5 00 05 50 F3 01 00 00"), hex("")}) {
    SCOPED_TRACE(hexOf(packet));
    try {
      CpdPrinterAlert alert(packet);
      ADD_FAILURE() << "accepted";
    } catch (const Win32Exception& e) {
      EXPECT_EQ(e.getCode(), ERROR_INVALID_PARAMETER);
      EXPECT_EQ(e.getMessage(), "CpdPrinterAlert - data is not valid");
      EXPECT_EQ(e.getSourceFile(), "CpdPrinterAlert");
    }
  }
}

}  // namespace
