/*
 * Checks the filters' decisions through the authorization manager, the way discovery asks for
 * them, and the parsing of the lists behind them. Filters register when constructed and leave when
 * destroyed, so the scope of a local filter decides which kinds are supported at that moment.
 * Their constructors also read the stored lists, which is why settings are written before a filter
 * is made; later changes to a list need an update. The on/off switches behave differently and take
 * effect at the next decision.
 */
#include "transports/usb1/authorization/Usb1AuthorizationManager.h"

#include "export/Common/QmxSettings.h"
#include "transports/usb1/authorization/Usb1BpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdEndpointAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdHidAuthorization.h"
#include "transports/usb1/authorization/Usb1CpdPrinterAuthorization.h"
#include "transports/usb1/authorization/Usb1ScanAuthorization.h"
#include "transports/usb1/core/UsbDevice.h"
#include "transports/usb1/core/UsbEndpoint.h"
#include "transports/usb1/testing/DiscoveryTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace usb1_testing;

constexpr int kMaker = 0x0C5D;
constexpr int kModel = 0x2F71;
constexpr int kOther = 0x1A2B;

// Every filter the transport makes, registered as its start makes them.
struct AllFilters {
  Usb1BpdPrinterAuthorization bpdPrinter;
  Usb1CpdPrinterAuthorization cpdPrinter;
  Usb1ScanAuthorization scanner;
  Usb1CpdHidAuthorization cpdHid;
  Usb1CpdEndpointAuthorization endpoints;
};

// The device ID is set apart from the other fields because the vendor test of Bpd printers applies
// only to a record that has one.
bool accepts(const std::string& kind, int vid, int pid, const std::string& deviceId = {}) {
  UsbDevice device = makeRecord(kind, vid, pid, "SN");
  device.setDeviceId(deviceId);
  return Usb1AuthorizationManager::getInstance()->doAuthorize(device);
}

// The address is the only part that the tests vary against the lists. By the USB standard its top
// bit marks the IN direction, so 0x81 is IN end point 1.
bool acceptsEndpoint(int address, int type = UsbEndpoint::BULK_IN) {
  return Usb1AuthorizationManager::getInstance()->doAuthorize(UsbEndpoint(type, 64, "\\0", address));
}

class Usb1AuthorizationTest : public DiscoveryFixture {};

TEST_F(Usb1AuthorizationTest, DecisionsByKindAndLists) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    // CpdPrinter, BpdPrinter, CpdHid, CpdScanner, BpdScanner, BpdHid for the
    // maker's model, then for another vendor.
    bool maker[6];
    bool other[6];
  };
  // BpdHid is refused in every row because no filter carries that name. An empty list restricts
  // nothing. A vendor list alone restricts the printers and CpdHid but not the scanners, whereas a
  // list of pairs restricts all five kinds.
  const Case cases[] = {
      {"no lists", [] {}, {true, true, true, true, true, false}, {true, true, true, true, true, false}},
      {"the maker's vendor only",
       [] { addVendor("maker", "0C5D"); },
       {true, true, true, true, true, false},
       {false, false, false, true, true, false}},
      {"the maker's model only",
       [] { addPair("model", "0x0c5d", "2F71"); },
       {true, true, true, true, true, false},
       {false, false, false, false, false, false}},
      {"filtering off",
       [] {
         addPair("model", "0x0c5d", "2F71");
         // Switching this off lets BpdPrinter accept a model outside the lists; the other kinds do
         // not react to it.
         setLong("Filters\\", "Filtering", 0);
       },
       {true, true, true, true, true, false},
       {false, true, false, false, false, false}},
      {"filtering on",
       [] {
         addPair("model", "0x0c5d", "2F71");
         // Gives the same results as the row without the value, so 1 is the behaviour when nothing
         // is set.
         setLong("Filters\\", "Filtering", 1);
       },
       {true, true, true, true, true, false},
       {false, false, false, false, false, false}},
  };
  const char* kinds[] = {"CpdPrinter", "BpdPrinter", "CpdHid", "CpdScanner", "BpdScanner", "BpdHid"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Clears the lists of the row before, which would otherwise decide in this one too. A delete
      // that throws is ignored.
      QmxSettings().deleteKey("USB1", 0);
    } catch (...) {
    }
    QmxSettings().deleteValue("Filters\\", "Filtering", 0);
    c.setUp();
    // Made after setUp so that the constructors read this row's lists, and destroyed at the end of
    // the row, which frees the names for the next set.
    AllFilters filters;
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(accepts(kinds[k], kMaker, kModel), c.maker[k]) << kinds[k];
      EXPECT_EQ(accepts(kinds[k], kOther, kModel), c.other[k]) << kinds[k];
    }
    // Kinds are looked up exactly, so an empty or lower-case name finds no filter.
    EXPECT_FALSE(accepts("", kMaker, kModel));
    EXPECT_FALSE(accepts("cpdprinter", kMaker, kModel));
  }
}

TEST_F(Usb1AuthorizationTest, AKindWithoutAFilterIsRefused) {
  EXPECT_FALSE(accepts("CpdPrinter", kMaker, kModel));
  {
    Usb1CpdPrinterAuthorization cpdPrinter;
    EXPECT_TRUE(accepts("CpdPrinter", kMaker, kModel));
    EXPECT_FALSE(accepts("BpdPrinter", kMaker, kModel));
  }
  EXPECT_FALSE(accepts("CpdPrinter", kMaker, kModel));
  EXPECT_FALSE(acceptsEndpoint(0x81));
}

TEST_F(Usb1AuthorizationTest, HexadecimalTexts) {
  // Reading starts after the first x; without one the value is 0. A character that is no
  // hexadecimal digit still takes a place and counts as 0, so "x1g" gives 1 * 16 + 0 = 0x10. Eight
  // F digits fill the 32 bits of the int, which then reads as -1.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"x0C5D", 0x0C5D}, {"x0c5d", 0x0C5D}, {"x0x0C5D", 0x0C5D}, {"xABCD", 0xABCD}, {"x", 0},
               {"xzz", 0},        {"x1g", 0x10},     {"0C5D", 0},         {"abx12", 0x12},   {"xFFFFFFFF", -1}};
  for (const auto& c : cases) EXPECT_EQ(Usb1VidPidAuthorization::hexToInt(c.text), c.value) << c.text;
}

TEST_F(Usb1AuthorizationTest, PairsThatDifferOnlyInSpellingAreOne) {
  addPair("a", "0x0C5D", "0x2f71");
  addPair("b", "0c5d", "2F71");
  addPair("c", "0C5D", "7E12");
  // An entry without a product number is not dropped: the pair 0C5D with product 0 is found below.
  addPair("broken", "0C5D", "");
  setText("USB1\\VidPidPairs", "no pid", "<Vid>0C5D</Vid>");
  setText("USB1\\VidPidPairs", "not a text", "<<<");
  addVendor("v1", "0x1A2B");
  addVendor("v2", "1a2b");
  setText("USB1\\Vids", "no vid", "<Pid>1</Pid>");
  // A value of the wrong type or format must not keep the valid entries from being read.
  setLong("USB1\\Vids", "a number", 5);
  Usb1CpdPrinterAuthorization filter;
  EXPECT_TRUE(filter.hasPair(kMaker, kModel));
  EXPECT_TRUE(filter.hasPair(kMaker, 0x7E12));
  EXPECT_TRUE(filter.hasPair(kMaker, 0));
  EXPECT_TRUE(filter.hasVid(0x1A2B));
  // Empties the lists in memory only; the settings remain, so doUpdate brings the pairs back.
  filter.clearLists();
  EXPECT_TRUE(filter.hasNoPairs());
  filter.doUpdate();
  EXPECT_TRUE(filter.hasPair(kMaker, kModel));
  filter.addPair(kMaker, kModel);
  filter.addVid(0x1A2B);
  // Each entry once: the listed pairs and vendors are exactly these.
  EXPECT_FALSE(filter.hasNoVids());
  // A listed vendor is accepted with whatever product, here 1. The maker is listed only in pairs,
  // so its unlisted product 0x7E13 is refused.
  EXPECT_TRUE(accepts("CpdPrinter", 0x1A2B, 1));
  EXPECT_FALSE(accepts("CpdPrinter", kMaker, 0x7E13));
}

TEST_F(Usb1AuthorizationTest, VendorTestOfBpdPrintersNeedsAnIdAndTheOemSwitch) {
  addPair("model", "0C5D", "2F71");
  Usb1BpdPrinterAuthorization filter;
  // The test program's edition ("usb1") sells no maker of the brand table.
  const std::string id = "MFG:Corvexa;CMD:BPD;";
  EXPECT_TRUE(accepts("BpdPrinter", kMaker, kModel, id));
  setLong("Filters\\", "Oem", 1);
  // Refused although the pair is listed: the vendor test still applies after a match in the pairs.
  // The filter was not updated in between, so the switch is read at the decision.
  EXPECT_FALSE(accepts("BpdPrinter", kMaker, kModel, id));
  // A record rebuilt from a text has no id and never reaches the test.
  EXPECT_TRUE(accepts("BpdPrinter", kMaker, kModel));
  setLong("Filters\\", "Oem", 0);
  EXPECT_TRUE(accepts("BpdPrinter", kMaker, kModel, id));
  // An accepted vendor never reaches the vendor test either.
  setLong("Filters\\", "Oem", 1);
  addVendor("maker", "0C5D");
  // Unlike the switch, a new vendor entry is unknown to an existing filter until it is updated.
  filter.doUpdate();
  EXPECT_TRUE(accepts("BpdPrinter", kMaker, kModel, id));
}

TEST_F(Usb1AuthorizationTest, EndpointsAllowedByTheScannersConfiguration) {
  Usb1CpdEndpointAuthorization filter;
  Usb1AuthorizationManager* manager = Usb1AuthorizationManager::getInstance();
  // Empty: everything allowed.
  EXPECT_TRUE(acceptsEndpoint(0x83));
  // The numbers are hexadecimal without a prefix: BI=81 allows 0x81 and BO=2 allows 0x02. As soon
  // as the list has entries, an address outside it is refused.
  manager->update("SCANIN=1 BI=81 BO=2;");
  EXPECT_TRUE(acceptsEndpoint(0x81));
  EXPECT_TRUE(acceptsEndpoint(0x02, UsbEndpoint::BULK_OUT));
  EXPECT_FALSE(acceptsEndpoint(0x83));
  // Texts not in the format change nothing.
  for (const char* text : {"", "SCANIN=1 BI=83;", "garbage", "SCANIN=zz BI=83 BO=4;", "BI=83 BO=4 SCANIN=1;",
                           "SCANIN=1 BI=%s%s%n BO=4;"}) {
    manager->update(text);
    EXPECT_TRUE(acceptsEndpoint(0x81)) << text;
    EXPECT_FALSE(acceptsEndpoint(0x83)) << text;
  }
  // The new addresses replace the old ones, so 0x81 is no longer allowed. SCANIN=0 does not turn
  // the list into one of refusals.
  manager->update("SCANIN=0 BI=83 BO=4;");
  EXPECT_TRUE(acceptsEndpoint(0x83));
  EXPECT_FALSE(acceptsEndpoint(0x81));
}

TEST_F(Usb1AuthorizationTest, EndpointSettingAddsToTheListAndIsReplacedByAConfiguration) {
  // Here the numbers are decimal: 129 is 0x81. Text between the elements is skipped, " -3x" is
  // read as -3, and the last element is left out because it has no closing tag.
  setText("Usb1\\Settings\\", "Usb1CpdScanEndpoints",
          "<EndpointAddress>129</EndpointAddress>junk<EndpointAddress> -3x</EndpointAddress>"
          "<EndpointAddress>7</EndpointAddress><EndpointAddress>8");
  Usb1CpdEndpointAuthorization filter;
  EXPECT_EQ(filter.getIds(), (std::vector<int>{129, -3, 7}));
  setText("Usb1\\Settings\\", "Usb1CpdScanEndpoints", "<EndpointAddress>9</EndpointAddress>");
  // An update adds to the list: 9 joins the three earlier addresses although the setting no longer
  // contains them.
  Usb1AuthorizationManager::getInstance()->update();
  EXPECT_EQ(filter.getIds(), (std::vector<int>{129, -3, 7, 9}));
  Usb1AuthorizationManager::getInstance()->update("SCANIN=1 BI=81 BO=2;");
  EXPECT_EQ(filter.getIds(), (std::vector<int>{0x81, 0x02}));
}

TEST_F(Usb1AuthorizationTest, RegistryIdListModes) {
  // The last argument sets the mode: 1 makes the entries the only allowed ones, 0 makes them the
  // refused ones. In both modes an empty list allows everything.
  Usb1RegistryIdList allow("key", "", "Id", 1);
  Usb1RegistryIdList refuse("key", "", "Id", 0);
  EXPECT_TRUE(allow.isAllowed(5));
  EXPECT_TRUE(refuse.isAllowed(5));
  allow.addIdsFromText("<Id>5</Id>");
  refuse.addIdsFromText("<Id>5</Id>");
  EXPECT_TRUE(allow.isAllowed(5));
  EXPECT_FALSE(allow.isAllowed(6));
  EXPECT_FALSE(refuse.isAllowed(5));
  EXPECT_TRUE(refuse.isAllowed(6));
  // Without a value name the value names of the key are the texts.
  setLong("key", "<Id>6</Id>", 1);
  allow.update();
  EXPECT_TRUE(allow.isAllowed(6));
  // Without a tag to look for, nothing in the texts counts as an entry.
  Usb1RegistryIdList noTag("key", "", "", 1);
  noTag.update();
  EXPECT_TRUE(noTag.getIds().empty());
}

TEST_F(Usb1AuthorizationTest, TheFirstRegistrationOfANameStays) {
  Usb1CpdPrinterAuthorization first;
  auto second = std::make_unique<Usb1CpdPrinterAuthorization>();
  // Only the first filter gets the pair. The second has empty lists and would accept the other
  // vendor, so the refusal below proves that the first one is asked.
  first.addPair(kMaker, kModel);
  EXPECT_TRUE(accepts("CpdPrinter", kMaker, kModel));
  EXPECT_FALSE(accepts("CpdPrinter", kOther, kModel));
  // The second one's end takes the name away.
  second.reset();
  EXPECT_FALSE(accepts("CpdPrinter", kMaker, kModel));
}

}  // namespace
