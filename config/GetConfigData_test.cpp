// The configuration library as its callers see it: loaded by name, asked
// through its export with the callers' two-step size protocol.
#include "config/GetConfigData.h"

#include "platform/files/files.h"
#include "platform/modules/modules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ConfigDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryA("wxhdcfg.dll");
    ASSERT_NE(module_, nullptr) << GetLastError();
    get_ = reinterpret_cast<GetConfigDataFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, kGetConfigDataName)));
    ASSERT_NE(get_, nullptr);
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  std::string text(DWORD item, DWORD index = 0) {
    char buffer[300] = {};
    DWORD size = sizeof buffer;
    EXPECT_EQ(get_(0, item, index, buffer, &size), ERROR_CONFIG_SUCCESS) << item;
    return buffer;
  }
  DWORD value(DWORD item, DWORD index) {
    DWORD answer = 0xDEADBEEF;
    DWORD size = sizeof answer;
    EXPECT_EQ(get_(0, item, index, &answer, &size), ERROR_CONFIG_SUCCESS) << item << " " << index;
    return answer;
  }

  HMODULE module_ = nullptr;
  GetConfigDataFunction get_ = nullptr;
};

TEST_F(ConfigDataTest, TextItemsAnswerTheNeededSizeFirstAndThenTheText) {
  DWORD size = 0;
  EXPECT_EQ(get_(0, CONFIG_MODEL_NAME, 0, nullptr, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(size, 17u);
  char buffer[17];
  std::memset(buffer, 'x', sizeof buffer);
  size = 16;
  EXPECT_EQ(get_(0, CONFIG_MODEL_NAME, 0, buffer, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(buffer[0], 'x') << "nothing is copied into a short buffer";
  size = 17;
  EXPECT_EQ(get_(0, CONFIG_MODEL_NAME, 0, buffer, &size), ERROR_CONFIG_SUCCESS);
  EXPECT_STREQ(buffer, "Sablequist R7430");
  EXPECT_EQ(text(CONFIG_REGISTRY_ROOT), "Software\\DravikInkjet");
  EXPECT_EQ(text(CONFIG_USAGE_FILE), "dvstat.ini");
  EXPECT_EQ(text(10104), text(CONFIG_SHORT_PREFIX) + "_Sablequist_R7430B866");
}

TEST_F(ConfigDataTest, NumberListsAnswerWholeOrOneValueByIndex) {
  DWORD size = 0;
  EXPECT_EQ(get_(0, CONFIG_RESOLUTION_FIRST, 0, nullptr, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(size, 16u);
  size = 0;
  EXPECT_EQ(get_(0, CONFIG_RESOLUTION_FIRST, 2, nullptr, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(value(CONFIG_RESOLUTION_FIRST, 3), 600u);
  EXPECT_EQ(value(CONFIG_RESOLUTION_SECOND, 4), 4800u);
  DWORD all[4] = {};
  size = sizeof all;
  ASSERT_EQ(get_(0, CONFIG_RESOLUTION_SECOND, 0, all, &size), ERROR_CONFIG_SUCCESS);
  EXPECT_EQ(std::vector<DWORD>(all, all + 4), (std::vector<DWORD>{300, 600, 1200, 4800}));
  DWORD one = 0;
  size = sizeof one;
  EXPECT_EQ(get_(0, 10004, 0, &one, &size), ERROR_CONFIG_SUCCESS);
  EXPECT_EQ(one, 10u);
  EXPECT_EQ(value(CONFIG_RESOLUTION_COUNT, 1), 4u);
  EXPECT_EQ(value(CONFIG_JOB_OPTIONS, 1), 0u);
}

TEST_F(ConfigDataTest, UsageDataItemsDescribe744FieldsIn111Groups) {
  DWORD size = 0;
  EXPECT_EQ(get_(0, CONFIG_USAGE_FIELD_IDS, 0, nullptr, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(size, 744u * 4);
  std::vector<DWORD> ids(744);
  ASSERT_EQ(get_(0, CONFIG_USAGE_FIELD_IDS, 0, ids.data(), &size), ERROR_CONFIG_SUCCESS);
  for (std::size_t i = 1; i < ids.size(); ++i) ASSERT_LT(ids[i - 1], ids[i]) << "ids ascend";
  EXPECT_EQ(ids.front(), 0x1001u);
  EXPECT_EQ(ids.back(), 0xF002u);
  // The index counts from 0 here: 1 is the second id.
  EXPECT_EQ(value(CONFIG_USAGE_FIELD_IDS, 1), 0x1002u);

  EXPECT_EQ(text(CONFIG_USAGE_FIELD_NAMES, 0), "PrinterSerial");
  EXPECT_EQ(text(CONFIG_USAGE_FIELD_NAMES, 743), "DateLastArchiveSnapShot");
  DWORD group = 0;
  ASSERT_EQ(get_(0, CONFIG_USAGE_FIELD_GROUPS, 743, &group, &size), ERROR_CONFIG_SUCCESS);
  EXPECT_EQ(group, 50u);
  size = 0;
  EXPECT_EQ(get_(0, CONFIG_USAGE_GROUP_NAMES, 0, nullptr, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
  EXPECT_EQ(size, std::strlen("QzvSWInfo") + 1);
  EXPECT_EQ(text(CONFIG_USAGE_GROUP_NAMES, 38), "DevStatusErrCaptures");
  EXPECT_EQ(text(CONFIG_USAGE_GROUP_NAMES, 110), "SAPhotoCartDropCountsAcc");
}

// Callers that pass indices past the data get an answer, not a read beyond
// the resource.
TEST_F(ConfigDataTest, UnknownItemsAndIndicesPastTheDataAreRefused) {
  char buffer[64] = {};
  DWORD size = sizeof buffer;
  const struct {
    DWORD item;
    DWORD index;
    LONG expected;
  } cases[] = {
      {9999, 0, ERROR_CONFIG_UNDEFINED_ITEM},
      // Item numbers are whole: none of these is the item of its low 16 bits.
      {0x10000u + CONFIG_MODEL_NAME, 0, ERROR_CONFIG_UNDEFINED_ITEM},
      {0x10000u + CONFIG_RESOLUTION_FIRST, 0, ERROR_CONFIG_UNDEFINED_ITEM},
      {0x10000u + 10004, 0, ERROR_CONFIG_UNDEFINED_ITEM},
      {0xFFFF0000u + CONFIG_USAGE_FIELD_NAMES, 0, ERROR_CONFIG_UNDEFINED_ITEM},
      {CONFIG_RESOLUTION_FIRST, 5, ERROR_CONFIG_SUCCESS},  // whole list fits: index not used
      {CONFIG_USAGE_FIELD_IDS, 744, ERROR_CONFIG_OUT_OF_RANGE},
      {CONFIG_USAGE_FIELD_NAMES, 744, ERROR_CONFIG_OUT_OF_RANGE},
      {CONFIG_USAGE_FIELD_GROUPS, 744, ERROR_CONFIG_OUT_OF_RANGE},
      {CONFIG_USAGE_GROUP_NAMES, 111, ERROR_CONFIG_OUT_OF_RANGE},
  };
  for (const auto& each : cases) {
    size = sizeof buffer;
    EXPECT_EQ(get_(0, each.item, each.index, buffer, &size), each.expected) << each.item << " " << each.index;
  }
  DWORD one = 0;
  size = 4;
  EXPECT_EQ(get_(0, CONFIG_RESOLUTION_FIRST, 5, &one, &size), ERROR_CONFIG_OUT_OF_RANGE);
}

// A single value goes only into a buffer whose given size holds it; a smaller
// one is left as it was and the answer names the four bytes needed.
TEST_F(ConfigDataTest, AValueIsStoredOnlyWhereTheGivenSizeHoldsIt) {
  const struct {
    DWORD item;
    DWORD index;
    DWORD size;
  } cases[] = {
      {10004, 0, 0},  // a one-value list
      {10004, 0, 3},
      {CONFIG_RESOLUTION_FIRST, 3, 1},    // one value of a list by index
      {CONFIG_USAGE_FIELD_IDS, 1, 2},     // one field id by index
      {CONFIG_USAGE_FIELD_GROUPS, 0, 0},  // a field's group
      {CONFIG_USAGE_FIELD_GROUPS, 743, 3},
  };
  for (const auto& each : cases) {
    unsigned char buffer[8];
    std::memset(buffer, 0xAB, sizeof buffer);
    DWORD size = each.size;
    EXPECT_EQ(get_(0, each.item, each.index, buffer, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE)
        << each.item << " " << each.index << " " << each.size;
    EXPECT_EQ(size, 4u) << each.item;
    for (unsigned char byte : buffer) EXPECT_EQ(byte, 0xAB) << each.item << ": nothing is written";
    size = 4;
    EXPECT_EQ(get_(0, each.item, each.index, buffer, &size), ERROR_CONFIG_SUCCESS) << each.item;
  }
  EXPECT_EQ(value(CONFIG_USAGE_FIELD_GROUPS, 743), 50u);
  DWORD size = 4;
  EXPECT_EQ(get_(0, CONFIG_USAGE_FIELD_GROUPS, 0, nullptr, &size), ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE);
}

// This edition's file of the library, where the center and the scan side
// find it (the system folder), answers as the option lookup's library does:
// every road names the same product and the same center key.
TEST(EditionConfigTest, TheEditionsFileInTheSystemFolderAnswersAsTheOptionLookupsLibrary) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, sizeof program);
  std::string folder = program;
  folder.resize(folder.find_last_of('\\') + 1);
  char system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryA(system, sizeof system), 0u);
  const std::string installed = std::string(system) + "\\pnqtcfg.dll";
  ASSERT_TRUE(CopyFileA((folder + "pnqtcfg.so").c_str(), (std::string(system) + "\\pnqtcfg.so").c_str(), FALSE));
  HMODULE edition = LoadLibraryA(installed.c_str());
  ASSERT_NE(edition, nullptr) << GetLastError();
  HMODULE lookup = LoadLibraryA("wxhdcfg.dll");
  ASSERT_NE(lookup, nullptr);
  ASSERT_NE(edition, lookup);
  auto exported = [](HMODULE module) {
    return reinterpret_cast<GetConfigDataFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, kGetConfigDataName)));
  };
  const GetConfigDataFunction editionGet = exported(edition);
  const GetConfigDataFunction lookupGet = exported(lookup);
  ASSERT_NE(editionGet, nullptr);
  ASSERT_NE(lookupGet, nullptr);
  // The callers' two steps: the size, then the item in a buffer of that size.
  auto answer = [](GetConfigDataFunction get, DWORD item) {
    DWORD size = 0;
    if (get(0, item, 0, nullptr, &size) != ERROR_CONFIG_INSUFFICIENT_BUFFER_SIZE) return std::string("(no size)");
    std::vector<char> buffer(size);
    if (get(0, item, 0, buffer.data(), &size) != ERROR_CONFIG_SUCCESS) return std::string("(no item)");
    return std::string(buffer.data(), size);
  };
  for (const DWORD item : {CONFIG_MODEL_NAME, CONFIG_SHORT_PREFIX, CONFIG_REGISTRY_ROOT, CONFIG_USAGE_FILE, DWORD{10104},
                           CONFIG_RESOLUTION_FIRST, CONFIG_USAGE_FIELD_IDS, DWORD{9999}})
    EXPECT_EQ(answer(editionGet, item), answer(lookupGet, item)) << item;
  // Texts come with their terminators.
  EXPECT_EQ(answer(editionGet, CONFIG_SHORT_PREFIX) + answer(editionGet, CONFIG_MODEL_NAME),
            std::string("DV\0Sablequist R7430\0", 20));
  EXPECT_EQ(answer(editionGet, CONFIG_REGISTRY_ROOT), std::string("Software\\DravikInkjet\0", 22));
  FreeLibrary(lookup);
  FreeLibrary(edition);
}

}  // namespace
