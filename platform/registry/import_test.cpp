/*
 * Runs registry texts through the import and compares what the registry then holds with what the
 * text asked for. Most tests call importRegistryText(), which parses and writes; others start from
 * files on disk or stop after the parse. Texts of one kind sit in a table whose cases share the
 * registry, so a case can meet what earlier ones left. For refused texts the tests check the
 * error, the line number in the message and the absence of a key that an earlier line asked for.
 */
#include "platform/registry/import.h"

#include "platform/registry/registry.h"
#include "platform/registry/testing/RegistryTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace {

using platform::testing::createKey;
using platform::testing::openKey;
using platform::testing::queryBytes;
using platform::testing::ScopedKey;
using platform::testing::setDword;
using platform::testing::subkeyNames;
using platform::testing::valueNames;

// One value as it has to stand after an import. An empty path means the root itself, an empty name
// the default value.
struct Expected {
  HKEY root;
  const char* path;
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
};

// REG_SZ data includes its NUL: sz("y") gives two bytes, and sz("") one zero byte, not an empty
// vector.
std::vector<BYTE> sz(const std::string& text) {
  std::vector<BYTE> data(text.begin(), text.end());
  data.push_back(0);
  return data;
}

// A failed ASSERT ends this helper but not the calling test, so the other values of the case are
// still checked.
void expectValue(const Expected& expected, const std::string& context) {
  ScopedKey key;
  ASSERT_EQ(openKey(expected.root, expected.path, key, KEY_READ), ERROR_SUCCESS) << context << ": " << expected.path;
  DWORD type = 0;
  LONG error = -1;
  const auto data = queryBytes(key, expected.name, &type, &error);
  EXPECT_EQ(error, ERROR_SUCCESS) << context << ": " << expected.name;
  EXPECT_EQ(type, expected.type) << context << ": " << expected.name;
  EXPECT_EQ(data, expected.data) << context << ": " << expected.name;
}

TEST(RegistryImport, WritesEveryKindOfValue) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Expected> expected;
  };
  // Backslashes are doubled for C++ and again for the file. In "escapes" the file holds
  // C:\\Program Files\\\"x\" and the registry gets C:\Program Files\"x"; the ;=[] behind it shows
  // that these characters mean nothing inside quotes.
  const Case cases[] = {
      {"string",
       "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Test]\r\n\"Name\"=\"Value\"\r\n",
       {{HKEY_LOCAL_MACHINE, "Software\\Test", "Name", REG_SZ, sz("Value")}}},
      {"escapes",
       "REGEDIT4\n[HKEY_CURRENT_USER\\Esc]\n\"Path\"=\"C:\\\\Program Files\\\\\\\"x\\\" ;=[]\"\n",
       {{HKEY_CURRENT_USER, "Esc", "Path", REG_SZ, sz("C:\\Program Files\\\"x\" ;=[]")}}},
      {"escaped name", "REGEDIT4\n[HKEY_CURRENT_USER\\Esc]\n\"a\\\\b\\\"c\"=\"\"\n",
       {{HKEY_CURRENT_USER, "Esc", "a\\b\"c", REG_SZ, sz("")}}},
      {"default value", "REGEDIT4\n[HKEY_CLASSES_ROOT\\.pnq]\n@=\"PNQ.File\"\n",
       {{HKEY_CLASSES_ROOT, ".pnq", "", REG_SZ, sz("PNQ.File")}}},
      {"dwords", "REGEDIT4\n[HKEY_CURRENT_USER\\D]\n\"a\"=dword:0000001f\n\"b\"=dword:FFFFFFFF\n\"c\"=DWORD:7\n",
       {{HKEY_CURRENT_USER, "D", "a", REG_DWORD, {0x1f, 0, 0, 0}},
        {HKEY_CURRENT_USER, "D", "b", REG_DWORD, {0xff, 0xff, 0xff, 0xff}},
        {HKEY_CURRENT_USER, "D", "c", REG_DWORD, {7, 0, 0, 0}}}},
      {"hex forms",
       "REGEDIT4\n[HKEY_CURRENT_USER\\H]\n\"bin\"=hex:01,02,ff,A\n\"empty\"=hex:\n"
       "\"expand\"=hex(2):25,50,25,00\n\"multi\"=hex(7):61,00,62,00,00\n\"none\"=hex(0):\n"
       "\"typed\"=hex(4):01,00,00,00\n\"trailing\"=hex:05,\n",
       {{HKEY_CURRENT_USER, "H", "bin", REG_BINARY, {1, 2, 0xff, 0xa}},
        {HKEY_CURRENT_USER, "H", "empty", REG_BINARY, {}},
        {HKEY_CURRENT_USER, "H", "expand", REG_EXPAND_SZ, {'%', 'P', '%', 0}},
        {HKEY_CURRENT_USER, "H", "multi", REG_MULTI_SZ, {'a', 0, 'b', 0, 0}},
        {HKEY_CURRENT_USER, "H", "none", REG_NONE, {}},
        {HKEY_CURRENT_USER, "H", "typed", REG_DWORD, {1, 0, 0, 0}},
        {HKEY_CURRENT_USER, "H", "trailing", REG_BINARY, {5}}}},
      {"continued lines",
       "REGEDIT4\r\n[HKEY_CURRENT_USER\\C]\r\n\"long\"=hex:01,02,\\\r\n  03,04,\\\r\n\t05\r\n\"after\"=dword:1\r\n",
       {{HKEY_CURRENT_USER, "C", "long", REG_BINARY, {1, 2, 3, 4, 5}},
        {HKEY_CURRENT_USER, "C", "after", REG_DWORD, {1, 0, 0, 0}}}},
      {"comments, blanks, spaces and case",
       "\xEF\xBB\xBFregedit4\n; a comment\n\n  [hkey_current_user\\Spaced]  \n  ; another\n"
       "\"x\" = \"y\"\n@ = dword:2\n",
       {{HKEY_CURRENT_USER, "Spaced", "x", REG_SZ, sz("y")}, {HKEY_CURRENT_USER, "Spaced", "", REG_DWORD, {2, 0, 0, 0}}}},
      {"no final line end", "REGEDIT4\n[HKEY_USERS\\.DEFAULT\\Pnqt]\n\"last\"=\"v\"",
       {{HKEY_USERS, ".DEFAULT\\Pnqt", "last", REG_SZ, sz("v")}}},
      {"several sections and a root",
       "REGEDIT4\n[HKEY_CURRENT_USER]\n\"top\"=dword:1\n[HKEY_CURRENT_USER\\A\\B]\n\"deep\"=dword:2\n"
       "[HKEY_CURRENT_USER\\A]\n\"mid\"=dword:3\n",
       {{HKEY_CURRENT_USER, "", "top", REG_DWORD, {1, 0, 0, 0}},
        {HKEY_CURRENT_USER, "A\\B", "deep", REG_DWORD, {2, 0, 0, 0}},
        {HKEY_CURRENT_USER, "A", "mid", REG_DWORD, {3, 0, 0, 0}}}},
  };
  // The cases can share a registry because no two set the same value: the two under "Esc" use
  // different names.
  for (const auto& c : cases) {
    std::string message;
    ASSERT_EQ(platform::importRegistryText(c.text, &message), ERROR_SUCCESS) << c.what << ": " << message;
    for (const auto& expected : c.expected) expectValue(expected, c.what);
  }
}

TEST(RegistryImport, DeletesValuesAndKeys) {
  {
    ScopedKey key;
    // Two levels below the key the file deletes, and with a value in it, so the deletion has to
    // take a whole tree.
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Old\\Deep\\Deeper", key), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "x", 1), ERROR_SUCCESS);
    ScopedKey values;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Values", values), ERROR_SUCCESS);
    ASSERT_EQ(setDword(values, "Gone", 1), ERROR_SUCCESS);
    ASSERT_EQ(setDword(values, "Kept", 1), ERROR_SUCCESS);
  }
  // Deleting the key and the value called NeverThere has to count as success. "gone" has to find
  // "Gone", and the last section has no values, so the key alone must appear.
  const std::string text =
      "REGEDIT4\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\Old]\n"
      "[-HKEY_LOCAL_MACHINE\\Software\\NeverThere]\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Values]\n"
      "\"gone\"=-\n"
      "\"NeverThere\"=-\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Empty]\n";
  std::string message;
  ASSERT_EQ(platform::importRegistryText(text, &message), ERROR_SUCCESS) << message;
  ScopedKey software;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software", software), ERROR_SUCCESS);
  // Covers three outcomes at once: Old is gone, deleting NeverThere did not create it, and Empty
  // exists.
  EXPECT_EQ(subkeyNames(software), (std::vector<std::string>{"Empty", "Values"}));
  ScopedKey values;
  ASSERT_EQ(openKey(HKEY_LOCAL_MACHINE, "Software\\Values", values), ERROR_SUCCESS);
  EXPECT_EQ(valueNames(values), std::vector<std::string>{"Kept"});
}

// A bad line is reported with its number and the file changes nothing,
// not even the lines before it.
TEST(RegistryImport, RefusesABadFileWhole) {
  const std::string before = "REGEDIT4\n[HKEY_CURRENT_USER\\Before]\n\"v\"=dword:1\n";
  struct Case {
    const char* what;
    std::string text;
    // 0 leaves the line number in the message unchecked.
    unsigned line;
  };
  const Case cases[] = {
      {"empty file", "", 0},
      {"another header", "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Before]\n", 1},
      {"value before any key", "REGEDIT4\n\"v\"=dword:1\n[HKEY_CURRENT_USER\\Before]\n", 2},
      {"unknown root", before + "[HKEY_NOWHERE\\x]\n", 4},
      {"unclosed key", before + "[HKEY_CURRENT_USER\\x\n", 4},
      {"empty key name", before + "[HKEY_CURRENT_USER\\\\x]\n", 4},
      {"doubled backslash", before + "[HKEY_CURRENT_USER\\A\\\\B]\n", 4},
      {"doubled backslash at the end", before + "[HKEY_CURRENT_USER\\A\\\\]\n", 4},
      {"root and two backslashes", before + "[HKEY_CURRENT_USER\\\\]\n", 4},
      {"empty key name to delete", before + "[-HKEY_CURRENT_USER\\A\\\\B]\n", 4},
      {"empty key name in a long path", before + "[HKEY_CURRENT_USER\\" + std::string(100000, 'p') + "\\\\x]\n", 4},
      {"unknown root of 100,000 characters", before + "[" + std::string(100000, 'R') + "\\x]\n", 4},
      {"deleting a root", before + "[-HKEY_LOCAL_MACHINE]\n", 4},
      {"value after a deleted key", before + "[-HKEY_CURRENT_USER\\x]\n\"a\"=\"b\"\n", 5},
      {"unclosed name", before + "\"name=\"x\"\n", 4},
      {"unclosed text", before + "\"name\"=\"x\n", 4},
      {"unknown escape", before + "\"name\"=\"a\\nb\"\n", 4},
      {"text after the quote", before + "\"name\"=\"x\" y\n", 4},
      {"missing equals", before + "\"name\" \"x\"\n", 4},
      {"dword too long", before + "\"d\"=dword:123456789\n", 4},
      {"dword not hex", before + "\"d\"=dword:12g4\n", 4},
      {"dword empty", before + "\"d\"=dword:\n", 4},
      {"hex byte too long", before + "\"h\"=hex:123\n", 4},
      {"hex byte not hex", before + "\"h\"=hex:0g\n", 4},
      {"hex empty byte", before + "\"h\"=hex:01,,02\n", 4},
      {"hex type not hex", before + "\"h\"=hex(zz):01\n", 4},
      {"hex type unclosed", before + "\"h\"=hex(2:01\n", 4},
      {"hex without colon", before + "\"h\"=hex;01\n", 4},
      {"unknown value", before + "\"u\"=qword:1\n", 4},
      {"stray text", before + "just words\n", 4},
      {"NUL byte", before + std::string("\"n\"=\"a\0b\"\n", 11), 4},
      {"bad continued line", before + "\"h\"=hex:01,\\\n  zz\n\"ok\"=dword:1\n", 4},
      {"line after continuation", before + "\"h\"=hex:01,\\\n  02\n\"bad\"=\n", 6},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(platform::importRegistryText(c.text, &message), ERROR_INVALID_DATA) << c.what;
    if (c.line) {
      EXPECT_EQ(message.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << c.what << ": " << message;
    }
    // Names from the file are quoted, not repeated whole.
    EXPECT_LT(message.size(), 300u) << c.what;
    ScopedKey key;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Before", key), ERROR_FILE_NOT_FOUND) << c.what;
  }
}

// A write that fails half-way undoes the writes before it.
TEST(RegistryImport, AFailedWriteUndoesTheWholeImport) {
  {
    ScopedKey key;
    ASSERT_EQ(createKey(HKEY_LOCAL_MACHINE, "Software\\Theirs", key), ERROR_SUCCESS);
  }
  // With "0" the write under HKEY_LOCAL_MACHINE is denied while the one under HKEY_CURRENT_USER
  // goes through, so the import breaks off in the middle.
  platform::setRootSetting("administrator", "0");
  const std::string text =
      "REGEDIT4\n"
      "[HKEY_CURRENT_USER\\Mine]\n"
      "\"a\"=\"1\"\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Theirs]\n"
      "\"b\"=\"2\"\n";
  std::string message;
  EXPECT_EQ(platform::importRegistryText(text, &message), ERROR_ACCESS_DENIED);
  EXPECT_NE(message.find("line 4"), std::string::npos) << message;
  EXPECT_NE(message.find("HKEY_LOCAL_MACHINE\\Software\\Theirs"), std::string::npos) << message;
  ScopedKey mine;
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Mine", mine), ERROR_FILE_NOT_FOUND);

  // The same text now succeeds, so the failure above came from the setting and not from the text.
  platform::setRootSetting("administrator", "1");
  ASSERT_EQ(platform::importRegistryText(text, &message), ERROR_SUCCESS) << message;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Mine", mine), ERROR_SUCCESS);
}

// Keys the registry refuses (a name too long, a key too deep) fail the
// import with the registry's number, a message that names the line and
// quotes the key briefly, and nothing written.
TEST(RegistryImport, KeysTheRegistryRefusesFailTheImportWithItsNumber) {
  // Puts a backslash before each name, so deep(2) gives "\d\d" and can follow the root name
  // directly.
  auto deep = [](std::size_t levels) {
    std::string path;
    for (std::size_t i = 0; i < levels; ++i) path += "\\d";
    return path;
  };
  const std::string before = "REGEDIT4\n[HKEY_CURRENT_USER\\Before]\n\"v\"=dword:1\n";
  // Two of the cases are one past a limit: 256 characters where 255 are accepted, 513 levels where
  // 512 are.
  const struct {
    const char* what;
    std::string key;
    DWORD expected;
  } cases[] = {
      {"a name of 100,000 characters", "\\" + std::string(100000, 'n'), ERROR_INVALID_PARAMETER},
      {"a name of 256 characters", "\\" + std::string(256, 'n'), ERROR_INVALID_PARAMETER},
      {"a key 513 levels deep", deep(513), ERROR_FILENAME_EXCED_RANGE},
      {"a key 5000 levels deep", deep(5000), ERROR_FILENAME_EXCED_RANGE},
  };
  for (const auto& c : cases) {
    std::string message;
    EXPECT_EQ(platform::importRegistryText(before + "[HKEY_CURRENT_USER" + c.key + "]\n\"x\"=\"y\"\n", &message),
              c.expected)
        << c.what;
    EXPECT_EQ(message.rfind("line 4: cannot write HKEY_CURRENT_USER\\", 0), 0u) << c.what << ": " << message.substr(0, 300);
    EXPECT_LT(message.size(), 400u) << c.what;
    // Even the shortest path here, 256 characters, is over the 160 that are quoted whole.
    EXPECT_NE(message.find("..."), std::string::npos) << c.what << ": " << message.substr(0, 300);
    ScopedKey key;
    EXPECT_EQ(openKey(HKEY_CURRENT_USER, "Before", key), ERROR_FILE_NOT_FOUND) << c.what;
  }
  // The deepest key the registry keeps, and the longest name, are imported.
  std::string message;
  // One character or one level fewer succeeds, which pins both limits to the exact number.
  ASSERT_EQ(platform::importRegistryText(
                "REGEDIT4\n[HKEY_CURRENT_USER" + deep(512) + "]\n[HKEY_CURRENT_USER\\" + std::string(255, 'n') + "]\n",
                &message),
            ERROR_SUCCESS)
      << message;
  ScopedKey deepest;
  EXPECT_EQ(openKey(HKEY_CURRENT_USER, deep(512).substr(1).c_str(), deepest), ERROR_SUCCESS);
}

TEST(RegistryImport, ImportingTwiceGivesTheSameRegistry) {
  const std::string text = "REGEDIT4\n[HKEY_CURRENT_USER\\Twice]\n\"b\"=dword:1\n\"a\"=\"x\"\n";
  ASSERT_EQ(platform::importRegistryText(text), ERROR_SUCCESS);
  ASSERT_EQ(platform::importRegistryText(text), ERROR_SUCCESS);
  ScopedKey key;
  ASSERT_EQ(openKey(HKEY_CURRENT_USER, "Twice", key), ERROR_SUCCESS);
  // The expected order is that of the file, b before a; the second import must neither reorder nor
  // double the names.
  EXPECT_EQ(valueNames(key), (std::vector<std::string>{"b", "a"}));
}

TEST(RegistryImport, ReadsFilesAndReportsMissingOnes) {
  const std::string path = platform::rootPath() + "/settings.loc";
  {
    std::ofstream out(path, std::ios::binary);
    out << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\FromFile]\r\n\"DefaultModelName\"=\"Model_1\"\r\n";
  }
  std::string message;
  ASSERT_EQ(platform::importRegistryFile(path, &message), ERROR_SUCCESS) << message;
  expectValue({HKEY_LOCAL_MACHINE, "Software\\FromFile", "DefaultModelName", REG_SZ, sz("Model_1")}, "file");

  EXPECT_EQ(platform::importRegistryFile(platform::rootPath() + "/missing.loc", &message), ERROR_FILE_NOT_FOUND);
  EXPECT_NE(message.find("missing.loc"), std::string::npos);
  // A folder can be opened for reading, so this refusal comes from the check of the file type,
  // with the same number as a missing file.
  EXPECT_EQ(platform::importRegistryFile(platform::rootPath(), &message), ERROR_FILE_NOT_FOUND);
}

// Only a regular file is read: a FIFO without a writer, a device or a
// folder is refused at once instead of blocking or reading for ever.
TEST(RegistryImport, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = platform::rootPath() + "/fifo.reg";
  // The FIFO gets no writer: an open that waited for one would hang the test instead of failing
  // it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Reading /dev/zero would end at the size limit with ERROR_INVALID_DATA, so the number expected
  // here shows that it was refused before the first read.
  for (const std::string& path : {fifo, std::string("/dev/zero"), platform::rootPath()}) {
    std::string message;
    EXPECT_EQ(platform::importRegistryFile(path, &message), ERROR_FILE_NOT_FOUND) << path;
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << path << ": " << message;
  }
}

TEST(RegistryImport, ParsingAloneWritesNothing) {
  std::vector<platform::registry::ImportStep> steps;
  std::string message;
  ASSERT_EQ(platform::registry::parseRegistryText("REGEDIT4\n[HKEY_CURRENT_USER\\P]\n\"v\"=dword:2\n\"w\"=-\n",
                                                  &steps, &message),
            ERROR_SUCCESS);
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].kind, platform::registry::ImportStep::Kind::CreateKey);
  EXPECT_EQ(steps[1].kind, platform::registry::ImportStep::Kind::SetValue);
  EXPECT_EQ(steps[1].line, 3u);
  EXPECT_EQ(steps[2].kind, platform::registry::ImportStep::Kind::DeleteValue);
  // Needs a root with no keys when the test starts; a parse that wrote would leave P there.
  EXPECT_TRUE(subkeyNames(HKEY_CURRENT_USER).empty());
}

}  // namespace
