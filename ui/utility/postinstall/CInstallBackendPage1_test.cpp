// The first page's defaults of the printer's settings: written where the
// settings hold nothing usable, never over a value the user or an earlier
// run set; and the pattern file it prints for each cartridge set.
#include "ui/utility/postinstall/CInstallBackendPage1.h"

#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/postinstall/testing/PostInstallFixture.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

using postinstall::testing::number;
using postinstall::testing::text;

class FirstPageTest : public postinstall::testing::PostInstallTest {
 protected:
  static CRegistry Key(const char* subkey) {
    CRegistry registry;
    registry.SetFriendlyName("Test Printer");
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, subkey, 0, KEY_ALL_ACCESS, nullptr);
    return registry;
  }
  static void Put(const char* subkey, const char* name, const std::string& bytes, DWORD type) {
    CRegistry registry = Key(subkey);
    registry.Write(name, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), type);
    registry.Close();
  }
  static void PutNumber(const char* subkey, const char* name, DWORD value) {
    Put(subkey, name, std::string(reinterpret_cast<const char*>(&value), sizeof value), REG_DWORD);
  }
  static std::optional<std::string> Get(const char* subkey, const char* name) {
    CRegistry registry = Key(subkey);
    BYTE data[256] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    try {
      registry.Read(data, &size, &type, name);
    } catch (CRegistryException* error) {
      error->Delete();
      return std::nullopt;
    }
    registry.Close();
    return std::string(reinterpret_cast<const char*>(data), size);
  }
  static std::optional<DWORD> GetNumber(const char* subkey, const char* name) {
    const auto bytes = Get(subkey, name);
    if (!bytes || bytes->size() != sizeof(DWORD)) return std::nullopt;
    DWORD value = 0;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value;
  }
};

TEST_F(FirstPageTest, TheDefaultsAreWrittenOnlyWhereNothingUsableIsStored) {
  Edition({number("IDO_DEFAULT_JSW_MINIMIZED", 1), number("IDO_DEFAULT_SOUND", 1),
           text("IDO_JSWDEFAULTSKIN", "classic.skn")});
  {
    CInstallBackendPage1 page;
    page.SaveJobStatusDefaults();
  }
  EXPECT_EQ(GetNumber("JSW", "Job Progress Minimized"), 1u);
  EXPECT_EQ(GetNumber("JSW", "Show Process Window"), 1u);
  EXPECT_EQ(GetNumber("JSW", "JSW Skin Change"), 0u);
  EXPECT_EQ(GetNumber("XKU", "Sound"), 1u);
  EXPECT_EQ(Get("JSW", "JSW Skin"), std::string("classic.skn", 12));
  EXPECT_EQ(GetNumber("AUTOMEDIA", "Auto Media"), 1u);

  // What the user set stays, whatever its type; a skin name too long for
  // the reader is replaced.
  PutNumber("XKU", "Sound", 0);
  PutNumber("JSW", "Job Progress Minimized", 0);
  Put("JSW", "Show Process Window", "ab", REG_SZ);
  Put("JSW", "JSW Skin", std::string(60, 's'), REG_SZ);
  Edition({text("IDO_JSWDEFAULTSKIN", "other.skn")});
  CInstallBackendPage1 page;
  page.SaveJobStatusDefaults();
  EXPECT_EQ(GetNumber("XKU", "Sound"), 0u);
  EXPECT_EQ(GetNumber("JSW", "Job Progress Minimized"), 0u);
  EXPECT_EQ(Get("JSW", "Show Process Window"), std::string("ab"));
  EXPECT_EQ(Get("JSW", "JSW Skin"), std::string("other.skn", 10));
}

TEST_F(FirstPageTest, EachCartridgeSetPrintsItsPatternWithItsUsageEvents) {
  struct Case {
    bool automatic;
    std::int32_t style;
    std::int32_t cart1;
    std::int32_t cart2;
    const char* file;
    std::vector<WORD> events;
  };
  const Case cases[] = {
      {true, 2, 80, 48, "pnqtaual.out", {0x202C, 0x302C}},
      {true, 2, 80, 112, "pnqtphau.out", {0x202C, 0x402C}},
      {true, 3, 32, 48, "pnqtkau.out", {0x302C}},
      {true, 3, 80, 32, "pnqtcau.out", {0x202C}},
      {false, 1, 0, 0, "pnqtalbi.out", {}},
      {false, 2, 32, 48, "pnqtkaln.out", {0x302C}},
      {false, 2, 80, 32, "pnqtcaln.out", {0x202C}},
      {false, 2, 80, 112, "pnqtphal.out", {0x402C, 0x202C}},
      {false, 2, 48, 112, "pnqtphal.out", {0x402C, 0x302C}},
      {false, 2, 80, 48, "pnqtalgn.out", {0x202C, 0x302C}},
      {false, 3, 48, 32, "pnqtkaln.out", {0x302C}},
      {false, 3, 80, 32, "pnqtcaln.out", {0x202C}},
      {false, 3, 112, 32, "", {}},
      {false, 7, 80, 48, "", {}},
  };
  for (const Case& c : cases) {
    INKINFO ink{};
    ink.InkStyle = c.style;
    ink.iLogCartID1 = c.cart1;
    ink.iLogCartID2 = c.cart2;
    const auto chosen = CInstallBackendPage1::ChooseAlignmentFile(ink, c.automatic);
    EXPECT_EQ(std::string(chosen.file), c.file) << c.style << " " << c.cart1 << " " << c.cart2;
    EXPECT_EQ(chosen.usageEvents, c.events) << c.file;
  }
}

}  // namespace
