// The resource compiler: what it makes of each kind of statement, and the
// faults it refuses with the file and line.
#include "platform/resources/compiler/ResourceCompiler.h"

#include "platform/base/base.h"
#include "platform/gdi/testing/AviFile.h"
#include "platform/kernel/kernel.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using platform::resources::CompileError;
using platform::resources::compileResourceText;
using platform::resources::Entry;

namespace {

// The read is checked with EXPECT because an ASSERT needs a void function; after a failed read the
// caller goes on with whatever the reader left in the list. An Entry holds an offset and a size,
// not the bytes, so the block has to outlive any use of its entries.
std::vector<Entry> entriesOf(const std::vector<BYTE>& block) {
  std::vector<Entry> entries;
  EXPECT_EQ(platform::resources::readBlock(block.data(), block.size(), entries), ERROR_SUCCESS);
  return entries;
}

// A folder of the test's root for resource files and the files they name.
std::string folder() { return platform::rootPath(); }

// Binary mode and a std::string keep each byte as given, zero bytes included. A file that cannot
// be opened is not reported here; it shows later, as a failure in the compile that reads it.
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A string's block is id / 16 + 1, the same sum LoadStringA uses: ids 1 and 15 fall into block 1,
// 16 into block 2, and LATE, which is 40, into block 3. LANGUAGE holds for the statements after
// it, so the second table's id 1 opens a block 1 of its own.
TEST(ResourceCompilerTest, StringsFallIntoBlocksOfSixteenPerLanguage) {
  const auto compiled = compileResourceText(
      "DEFINE LATE 40\n"
      "STRINGS\n  1 \"a\"\n  15 \"b\"\n  16 \"c\"\n  LATE \"d\"\nEND\n"
      "LANGUAGE 0x0407\nSTRINGS\n  1 \"A\"\nEND\n",
      folder() + "/strings.rc");
  const auto entries = entriesOf(compiled.block);
  std::vector<std::pair<int, int>> blocks;  // (block, language)
  for (const Entry& entry : entries) {
    EXPECT_EQ(entry.type.number, 6);
    blocks.emplace_back(entry.name.number, entry.language);
  }
  // Sorted first, so that the test does not depend on the order in which the compiler lays out the
  // blocks.
  std::sort(blocks.begin(), blocks.end());
  EXPECT_EQ(blocks, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0x0407}, {2, 0}, {3, 0}}));
  for (const Entry& entry : entries) {
    if (entry.name.number != 1 || entry.language != 0) continue;
    std::u16string text;
    // The index is the id's place within its block, id % 16, so 15 in block 1 is string 15.
    ASSERT_TRUE(platform::resources::stringOfBlock(compiled.block.data() + entry.offset, entry.size, 15, text));
    EXPECT_EQ(text, u"b");
    // Id 2 was not defined, yet its place in the block exists and reads as empty text. The call
    // still succeeds; LoadStringA is what turns empty text into "not found".
    ASSERT_TRUE(platform::resources::stringOfBlock(compiled.block.data() + entry.offset, entry.size, 2, text));
    EXPECT_EQ(text, u"");
  }
}

TEST(ResourceCompilerTest, DialogsKeepTheirControlsInOrderWithKindStyles) {
  const auto compiled = compileResourceText(
      "DIALOG \"main\" 1 2 100 50\n"
      "  TITLE \"Caf\xC3\xA9\"\n"
      "  STYLE WS_POPUP | WS_CAPTION\n"
      "  FONT 9 \"Tahoma\"\n"
      "  LTEXT -1 \"Label\" 1 1 20 8\n"
      "  AUTOCHECKBOX 5 \"Check\" 1 10 40 10 NOT WS_TABSTOP\n"
      "  CONTROL \"msctls_updown32\" 6 \"\" 1 20 10 10 UDS_SETBUDDYINT EXSTYLE WS_EX_CLIENTEDGE\n"
      "END\n",
      folder() + "/dialog.rc");
  const auto entries = entriesOf(compiled.block);
  ASSERT_EQ(entries.size(), 1u);
  // The script says "main". Names are kept in capitals because the lookup raises the caller's name
  // to capitals before it compares.
  EXPECT_EQ(entries[0].name.text, "MAIN");
  platform::user::DialogTemplate description;
  ASSERT_TRUE(platform::user::decodeDialogTemplate(compiled.block.data() + entries[0].offset, entries[0].size,
                                                   description));
  // The two UTF-8 bytes C3 A9 come back as the single byte E9 of the Western page.
  EXPECT_EQ(description.title, "Caf\xE9");
  // The script's STYLE does not name DS_SETFONT; the FONT line adds it, and it tells a reader of
  // the template that a point size and face follow.
  EXPECT_EQ(description.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
  EXPECT_EQ(description.pointSize, 9);
  EXPECT_EQ(description.faceName, "Tahoma");
  ASSERT_EQ(description.items.size(), 3u);
  EXPECT_EQ(description.items[0].id, static_cast<DWORD>(-1));
  // Compared whole, not bit by bit, so a WS_TABSTOP that survived the NOT would fail here. The
  // child, visible and check box bits come from the statement's kind; the script names none of
  // them.
  EXPECT_EQ(description.items[1].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX));
  EXPECT_EQ(description.items[2].className, "msctls_updown32");
  EXPECT_EQ(description.items[2].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
  // Only the one bit is tested, so the other styles a CONTROL line is given stay open.
  EXPECT_TRUE(description.items[2].style & UDS_SETBUDDYINT);
}

TEST(ResourceCompilerTest, ADialogsTextsBeyondTheWesternPageReachAProcessOfTheirPage) {
  // "确定" on a button and the face "宋体", in UTF-8.
  const auto compiled = compileResourceText(
      "DIALOG 7 0 0 100 50\n"
      "  FONT 9 \"\xE5\xAE\x8B\xE4\xBD\x93\"\n"
      "  PUSHBUTTON IDOK \"\xE7\xA1\xAE\xE5\xAE\x9A\" 1 1 40 14\n"
      "END\n",
      folder() + "/dialog.rc");
  const auto entries = entriesOf(compiled.block);
  ASSERT_EQ(entries.size(), 1u);
  // Points into compiled.block. The same bytes are decoded twice below, which shows that the page
  // is applied when a template is read and not when it is compiled.
  const BYTE* bytes = compiled.block.data() + entries[0].offset;
  platform::user::DialogTemplate description;
  // Has to come before the decoding, which turns the template's text into the page set at that
  // moment.
  platform::setRootSetting("codepage", "936");
  ASSERT_TRUE(platform::user::decodeDialogTemplate(bytes, entries[0].size, description));
  // Two characters: six bytes of UTF-8 in the script, four bytes in page 936.
  EXPECT_EQ(description.faceName, "\xCB\xCE\xCC\xE5");
  ASSERT_EQ(description.items.size(), 1u);
  EXPECT_EQ(description.items[0].text, "\xC8\xB7\xB6\xA8");
  // Written again in the process's page, the same template.
  EXPECT_EQ(platform::user::encodeDialogTemplate(description), std::vector<BYTE>(bytes, bytes + entries[0].size));
  // The Western page shows what it lacks as '?'.
  platform::setRootSetting("codepage", "1252");
  ASSERT_TRUE(platform::user::decodeDialogTemplate(bytes, entries[0].size, description));
  // One '?' for each character, not for each byte: the two characters took four bytes in page 936.
  EXPECT_EQ(description.items[0].text, "??");
}

TEST(ResourceCompilerTest, ClassNamesThatLookLikeNumbersStayNames) {
  // A name with '#' and letters, or with more digits than an ordinal has,
  // is a name both ways (it once made the template reader throw).
  const auto compiled = compileResourceText(
      "DIALOG 1 0 0 50 50\n"
      "  CONTROL \"#Custom\" 1 \"\" 1 1 10 10\n"
      "  CONTROL \"#12345678901234567890\" 2 \"#98765432109876543210\" 1 1 10 10\n"
      "  CONTROL \"#128\" 3 \"\" 1 1 10 10\n"
      "END\n",
      folder() + "/names.rc");
  const auto entries = entriesOf(compiled.block);
  ASSERT_EQ(entries.size(), 1u);
  platform::user::DialogTemplate description;
  ASSERT_TRUE(platform::user::decodeDialogTemplate(compiled.block.data() + entries[0].offset, entries[0].size,
                                                   description));
  ASSERT_EQ(description.items.size(), 3u);
  // Case is kept as well: a class name is not raised to capitals as a resource's name is.
  EXPECT_EQ(description.items[0].className, "#Custom");
  EXPECT_EQ(description.items[1].className, "#12345678901234567890");
  EXPECT_EQ(description.items[1].text, "#98765432109876543210");
  EXPECT_EQ(description.items[2].className, "Button");  // the ordinal of the button class
}

TEST(ResourceCompilerTest, IncludedHeadersNameIdsAndFilesAreFoundBesideTheResourceFile) {
  writeFile(folder() + "/ids.h", "#pragma once\n#define IDR_DATA 12\n#define NOT_A_NUMBER (1 + 2)\n");
  // The length is given because the first byte is zero; without it the string would end there and
  // the file would be empty.
  writeFile(folder() + "/blob.bin", std::string("\x00\x01\x02", 3));
  // x.rc itself is not written to disk. Its path serves to find the files named in the text and to
  // name the script in the inputs.
  const auto compiled = compileResourceText("INCLUDE \"ids.h\"\nDATA IDR_DATA RCDATA \"blob.bin\"\n", folder() + "/x.rc");
  const auto entries = entriesOf(compiled.block);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name.number, 12);
  EXPECT_EQ(entries[0].size, 3u);
  // The script comes first, then the files in the order they were read. pnqt_rc writes this list
  // into its depfile, so a file left out here would not cause a rebuild when it changes.
  EXPECT_EQ(compiled.inputs, (std::vector<std::string>{folder() + "/x.rc", folder() + "/ids.h", folder() + "/blob.bin"}));
}

TEST(ResourceCompilerTest, AnimationClipsAreCheckedAndKeptWholeUnderTheTypeAvi) {
  const auto clip = platform::gdi::testing::aviFile({});
  writeFile(folder() + "/clip.avi", std::string(clip.begin(), clip.end()));
  const auto compiled = compileResourceText("AVI 6512 \"clip.avi\"\nAVI \"spin\" \"clip.avi\"\n", folder() + "/x.rc");
  const auto entries = entriesOf(compiled.block);
  ASSERT_EQ(entries.size(), 2u);
  // One clip is named by number and one by text; both have to hold the whole file, byte for byte.
  for (const Entry& entry : entries) {
    EXPECT_EQ(entry.type.text, "AVI");
    EXPECT_EQ(std::vector<BYTE>(compiled.block.begin() + entry.offset, compiled.block.begin() + entry.offset + entry.size),
              clip);
  }
}

TEST(ResourceCompilerTest, InlineDataKeepsWordsLittleEndianAndTextsZeroEndedInLineOrder) {
  const auto compiled = compileResourceText(
      "DEFINE COUNT 2\nDATA 10402 RCDATA\n  WORDS COUNT 0x1234 -1\n  TEXTS \"ab\" \"\"\n  WORDS 65535\nEND\n",
      folder() + "/x.rc");
  const auto entries = entriesOf(compiled.block);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].type.number, 10);
  EXPECT_EQ(entries[0].name.number, 10402);
  // Traced: COUNT is 2, so 02 00; 0x1234 gives 34 12; -1 gives FF FF; "ab" gives its letters and a
  // zero; "" gives just its zero; 65535 gives FF FF, the same bytes as -1. That makes 12 bytes.
  const std::vector<BYTE> expected{2, 0, 0x34, 0x12, 0xFF, 0xFF, 'a', 'b', 0, 0, 0xFF, 0xFF};
  ASSERT_EQ(entries[0].size, expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), compiled.block.begin() + entries[0].offset));
}

TEST(ResourceCompilerTest, FaultsAreRefusedWithTheFileAndLine) {
  // Begins with a bitmap's two letters, so that the BITMAP case has to look beyond the signature.
  // The ICON and AVI cases use the same file.
  writeFile(folder() + "/notapicture.bmp", "BM but not really");
  const struct {
    const char* text;
    int line;
    const char* message;
  } cases[] = {
      {"FROBNICATE 1\n", 1, "unknown statement"},
      {"\nSTRINGS\n 1 \"a\"\n", 3, "END is missing"},
      {"STRINGS\n 1 \"a\n", 2, "closing quote"},
      {"STRINGS\n 1 \"a\"\n 1 \"b\"\nEND\n", 3, "defined twice"},
      {"STRINGS\n 70000 \"a\"\nEND\n", 2, "out of range"},
      {"STRINGS\n 1 \"\"\nEND\n", 2, "may not be empty"},
      {"STRINGS\n 1 \"a\\q\"\nEND\n", 2, "unknown escape"},
      {"STRINGS\n 1x \"a\"\nEND\n", 2, "bad number"},
      {"DIALOG 1 0 0 10 10\n PUSHBUTTON IDOK \"OK\" 1 1 10 10 WS_NOSUCH\nEND\n", 2, "unknown name \"WS_NOSUCH\""},
      {"DIALOG 1 0 0 10 10\n PUSHBUTTON IDOK \"OK\" 1 1 10 10 WS_GROUP WS_TABSTOP\nEND\n", 2, "joined with '|'"},
      {"DIALOG 1 0 0 10 10\n PUSHBUTTON 1 \"OK\" 1 1\nEND\n", 2, "width is missing"},
      {"DIALOG 1 0 0 10 10\n PUSHBUTTON 1 \"OK\" 1 1 1 1\n TITLE \"x\"\nEND\n", 3, "before the controls"},
      {"MENU 1\n ITEM \"\xE2\x82\xAC\xE4\xB8\xAD\" 1\nEND\n", 2, "code page 1252 lacks"},
      {"DIALOG 1 0 0 10 10\n TITLE \"\xC3\"\nEND\n", 2, "not UTF-8"},
      {"DIALOG 1 0 0 10 10\nEND\nDIALOG 1 0 0 10 10\nEND\n", 3, "defined twice"},
      {"MENU 1\nEND\n", 2, "without items"},
      {"MENU 1\n ITEM \"a\" 1 BOLD\nEND\n", 2, "unknown menu item option"},
      {"ACCELERATORS 1\n \"ab\" 1\nEND\n", 2, "one character"},
      {"ACCELERATORS 1\n \"a\" 1 CONTROL\nEND\n", 2, "need VIRTKEY"},
      {"VERSION 1\n FILEVERSION 1 2 3\nEND\n", 2, "version part is missing"},
      {"BITMAP 1 \"missing.bmp\"\n", 1, "cannot read"},
      {"\n\nBITMAP 1 \"notapicture.bmp\"\n", 3, "no readable picture"},
      {"ICON 1 \"notapicture.bmp\"\n", 1, "no BMP or PNG picture"},
      {"AVI 1 \"notapicture.bmp\"\n", 1, "no clip the animation control plays: no AVI signature"},
      {"DATA 0 RCDATA \"x\"\n", 1, "out of range"},
      {"DATA 1 RCDATA\n WORDS 65536\nEND\n", 2, "out of range"},
      {"DATA 1 RCDATA\n WORDS\nEND\n", 2, "without numbers"},
      {"DATA 1 RCDATA\n BYTES 1\nEND\n", 2, "unknown data line"},
      {"DATA 1 RCDATA\nEND\n", 2, "without data"},
      {"DATA 1 RCDATA\n WORDS 1\n", 2, "END is missing"},
  };
  for (const auto& each : cases) {
    // Names the script in any failure below, since all cases share the same checks.
    SCOPED_TRACE(each.text);
    try {
      compileResourceText(each.text, folder() + "/bad.rc");
      // Reached only when nothing was thrown.
      ADD_FAILURE() << "compiled";
    } catch (const CompileError& error) {
      // The script is the file at fault even when the trouble lies in a picture it names.
      EXPECT_EQ(error.file(), folder() + "/bad.rc");
      EXPECT_EQ(error.line(), each.line);
      EXPECT_NE(std::string(error.what()).find(each.message), std::string::npos) << error.what();
      // rfind with position 0 matches only at the start, so this checks that the message opens
      // with "file:line: ", the form build tools read.
      EXPECT_EQ(std::string(error.what()).rfind(folder() + "/bad.rc:" + std::to_string(each.line) + ": ", 0), 0u);
    }
  }
}

TEST(ResourceCompilerTest, TheBuildToolRefusesABadFileWithItsLineAndWritesNothing) {
  const std::string input = folder() + "/tool.rc", output = folder() + "/tool.cpp";
  writeFile(input, "STRINGS\n 1 \"ok\"\n oops\nEND\n");
  const std::string tool = platform::programFolder() + "/pnqt_rc";
  // The quotes keep a path with spaces in one piece. The tool's error output goes to a file
  // because std::system hands back only a status.
  const std::string command = "'" + tool + "' '" + input + "' '" + output + "' 2>'" + folder() + "/tool.err'";
  EXPECT_NE(std::system(command.c_str()), 0);
  std::ifstream error(folder() + "/tool.err");
  // The extra parentheses keep this from being read as the declaration of a function.
  std::string message((std::istreambuf_iterator<char>(error)), std::istreambuf_iterator<char>());
  EXPECT_EQ(message.rfind(input + ":3: ", 0), 0u) << message;
  // The refused script has to be run first: after the good run below, the output exists. The tool
  // compiles before it opens any output file.
  EXPECT_FALSE(std::ifstream(output).good());

  writeFile(input, "STRINGS\n 1 \"ok\"\nEND\n");
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream made(output);
  std::string source((std::istreambuf_iterator<char>(made)), std::istreambuf_iterator<char>());
  EXPECT_NE(source.find("platform::resources::Attachment"), std::string::npos);
}

}  // namespace
