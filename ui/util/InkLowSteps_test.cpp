/*
 * Runs the low-ink functions on an open registry key: a case stores steps or flags, calls the
 * function and reads the values back. The fixture opens the key before a test and closes it
 * afterwards without clearing it, so the step cases begin by writing all nine steps.
 */
#include "ui/util/InkLowSteps.h"

#include "ui/testing/OptionLibrary.h"
#include "ui/util/CRegistryException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// The printer's "PSW" key, open for the steps.
class InkLowStepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key.SetFriendlyName("Office Printer");
    DWORD disposition = 0;
    key.Create(disposition, nullptr, "PSW", 0, KEY_ALL_ACCESS);
  }
  void TearDown() override { key.Close(); }
  void store(const char* name, DWORD value) {
    key.Write(name, reinterpret_cast<const BYTE*>(&value), sizeof value, REG_DWORD);
  }
  void storeText(const char* name, const char* text) {
    key.Write(name, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text) + 1), REG_SZ);
  }
  // The exception is dropped so that removing a value that is already gone does not end the test.
  void remove(const char* name) {
    try {
      key.DeleteValue(name);
    } catch (CRegistryException* error) {
      error->Delete();
    }
  }
  // Empty both when the read fails and when the value is no number, so a missing value cannot be
  // mistaken for a stored 0.
  std::optional<DWORD> number(const char* name) {
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = REG_NONE;
    try {
      key.Read(reinterpret_cast<BYTE*>(&value), &size, &type, name);
    } catch (CRegistryException* error) {
      error->Delete();
      return std::nullopt;
    }
    return type == REG_DWORD ? std::optional<DWORD>(value) : std::nullopt;
  }
  // With 100, the "not announced" mark, no step can count as a refill, and a case then changes
  // only the step it is about.
  void storeAll(DWORD value) {
    for (const char* name : {"K Ink Low", "C Ink Low", "M Ink Low", "Y Ink Low", "PhK Ink Low", "PhC Ink Low",
                             "PhM Ink Low", "KCM Ink Low", "CMY Ink Low"})
      store(name, value);
  }
  static INKINFO inkAt(LONG level) {
    // Levels 8 to 10 stay zero; the step functions do not read them.
    INKINFO ink{};
    for (LONG* each : {&ink.InkPercent1, &ink.InkPercent2, &ink.InkPercent3, &ink.InkPercent4, &ink.InkPercent5,
                       &ink.InkPercent6, &ink.InkPercent7})
      *each = level;
    return ink;
  }

  CRegistry key;
};

TEST_F(InkLowStepsTest, ACartridgeAboveItsStepIsARefillAndStartsOverAndAnUnknownLevelIsNone) {
  const struct {
    const char* name;
    std::optional<DWORD> stored;  // none: missing
    LONG level;
    DWORD after;
    bool refilled;
  } cases[] = {
      {"refilled", 20, 21, 100, true},
      {"same level", 20, 20, 20, false},
      {"lower", 20, 10, 20, false},
      {"unknown level", 20, -1, 20, false},
      {"missing", std::nullopt, 50, 100, false},
      {"not announced", 100, 100, 100, false},
  };
  for (const auto& c : cases) {
    storeAll(100);
    if (c.stored) store("K Ink Low", *c.stored);
    else remove("K Ink Low");
    // InkPercent1 belongs to neither group, so changing it can affect "K Ink Low" alone.
    INKINFO ink = inkAt(100);
    ink.InkPercent1 = c.level;
    EXPECT_EQ(util::resetRefilledInkLowSteps(key, ink), c.refilled) << c.name;
    EXPECT_EQ(number("K Ink Low"), c.after) << c.name;
  }
  // A step that is no number is set right, not taken for a level.
  storeAll(100);
  // Against a level of 100 a step of 20 would be a refill, so the false answer shows that the text
  // was not read as a number.
  storeText("K Ink Low", "20");
  EXPECT_FALSE(util::resetRefilledInkLowSteps(key, inkAt(100)));
  EXPECT_EQ(number("K Ink Low"), 100u);
}

// A group's step follows its least known level, as its warning does.
TEST_F(InkLowStepsTest, AGroupsStepFollowsItsLeastKnownLevel) {
  EXPECT_EQ(util::inkGroupLevel({30, -1, 40}), 30);
  EXPECT_EQ(util::inkGroupLevel({-1, -1, -1}), -1);
  // Zero is a known level, an empty cartridge, and must win over the higher ones.
  EXPECT_EQ(util::inkGroupLevel({0, 50, 20}), 0);
  const struct {
    LONG cyan, magenta, yellow;
    DWORD after;
  } cases[] = {{-1, 30, 40, 100}, {10, 30, 40, 15}, {-1, -1, -1, 15}};
  for (const auto& c : cases) {
    storeAll(100);
    store("CMY Ink Low", 15);
    INKINFO ink = inkAt(100);
    ink.InkPercent2 = c.cyan;
    ink.InkPercent3 = c.magenta;
    ink.InkPercent4 = c.yellow;
    // The single colours were not announced: only the group can be refilled.
    EXPECT_EQ(util::resetRefilledInkLowSteps(key, ink), c.after == 100) << c.cyan;
    EXPECT_EQ(number("CMY Ink Low"), c.after) << c.cyan;
  }
}

// The flags the options name are cleared; an option that is missing names
// no value (nothing is written under "ERROR" or the key's default).
TEST_F(InkLowStepsTest, TheWarningFlagsTheOptionsNameAreClearedAndAMissingNameIsSkipped) {
  // Two of the five flag options are given, so the other three must be passed over without writing
  // anything.
  ui::testing::OptionLibrary options(
      "pnqtjswr.dll", {ui::testing::text("IDO_KEY_NAME_CART_ALREADY_ORDERED", "CartAlreadyOrdered"),
                       ui::testing::text("IDO_KEY_NAME_WARNING1_ALREADY_OCCURED_BLACK", "Warning1OccurredBlack")});
  store("CartAlreadyOrdered", 1);
  store("Warning1OccurredBlack", 1);
  QzvProduct product;
  util::clearInkWarningFlags(key, product);
  EXPECT_EQ(number("CartAlreadyOrdered"), 0u);
  EXPECT_EQ(number("Warning1OccurredBlack"), 0u);
  EXPECT_EQ(number("ERROR"), std::nullopt);
  EXPECT_EQ(number(""), std::nullopt);
}

}  // namespace
