/*
 * Checks the template store by round trips: templates are built in memory, written to a file, read
 * back as one block and compared, at times byte by byte. The file is "QZ", a 16-bit count, then
 * the templates one after another. The write mode steers the tests: 1 starts the file anew, 0
 * appends to an existing file, and 2 appends or creates. Damaged files are made by patching or
 * cutting the bytes of a good one. Later tests cover copying, icons, the message box dump and the
 * remembered template, and they read settings and a message log that live outside the objects.
 */
#include "center/util/templates/QZVTemplate.h"

#include "center/util/imaging/testing/ImagingTesting.h"
#include "center/util/templates/testing/TemplateTesting.h"
#include "platform/base/base.h"
#include "platform/files/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using center::util::pathInTemplateFolder;
using center::util::testing::fileBytes;
using center::util::testing::newTemplate;
using center::util::testing::ReadGuard;
using center::util::testing::setPath;
using center::util::testing::setText;
using center::util::testing::TemplateGuard;
using center::util::testing::writeBytes;

// The record calls take a plain char* for the file name. The cast only drops const, so it suits
// callees that do not write through the pointer, because the literals passed here must not be
// modified.
char* path(const char* text) { return const_cast<char*>(text); }

// A template with a text frame and a picture frame, every field set.
QZVTemplate* fullTemplate(DWORD id) {
  // The size is in millimetres, width first: 101.6 by 152.4 is 4 by 6 inches. The caller owns the
  // result, and each test puts it straight into a TemplateGuard.
  QZVTemplate* t = newTemplate(101.6f, 152.4f, 2, "Caption");
  t->dwTemplateID = id;
  t->dwTemplateType = 3;
  t->iPaperSize = 11;
  t->iBorderless = 1;
  t->iOrientation = 2;
  t->iResolution = 300;
  t->iTemplateStringID = 7;
  t->rgbBkgnd = RGB(1, 2, 3);
  t->bBorder = 1;
  t->rgbBorder = RGB(9, 8, 7);
  t->iBorderWidth = 4;
  t->dwReserve2 = 0xABCD;
  t->lpSumBmpStr = center::util::testing::text("sum.bmp");
  // The stored length leaves out the terminator: "sum.bmp" has 7 characters.
  t->iszSumBmpStr = 7;
  TemplateItem& text = t->lpTemplateItemArray[0];
  text.dwType = kTemplateItemText;
  setText(text, "Summer 2026");
  text.iRotation = 15;
  text.iRotationImageText = 90;
  text.LogFont.lfHeight = 24;
  text.LogFont.lfWeight = 700;
  std::strcpy(text.LogFont.lfFaceName, "Sans");
  text.rgbFont = RGB(200, 10, 20);
  // Four bytes fill the clip slot completely. Anything longer is dropped on reading, as the test
  // with the long clip data shows, so a larger value here would not survive the round trip.
  text.iclipSize = 4;
  std::memcpy(text.clipHrgn, "\x01\x02\x03\x04", 4);
  text.dwRgnType = 2;
  text.rgnFRect = FRECT{1, 2, 3, 4};
  TemplateItem& picture = t->lpTemplateItemArray[1];
  picture.dwType = kTemplateItemPicture;
  picture.iShowImage = 1;
  picture.cropFRect = FRECT{0, 0, 640, 480};
  setPath(picture, "photo.jpg");
  picture.bBorder = 1;
  picture.iBorderWidth = 3;
  // This is the frame's own reserved field, where any number will do. The template's field of the
  // same name is left alone here, because a 1 there turns lpTempString from a name into the path
  // of a name library.
  picture.dwReserve1 = 5;
  return t;
}

// GoogleTest builds a new fixture for each test, so nothing held in m_records passes from one test
// to the next. The files, settings and message log lie outside it.
class QZVTemplateTest : public ::testing::Test {
 protected:
  CQZVTemplate m_records;
};

TEST_F(QZVTemplateTest, ATemplateWrittenThenAnotherAppendedReadsBackAsTwoInOrder) {
  TemplateGuard first{fullTemplate(1)};
  TemplateGuard second{newTemplate(210, 297, 1, "Letter")};
  second.t->dwTemplateID = 2;
  // Mode 1 starts the file and mode 0 then adds to it. The append also has to raise the count in
  // the header from 1 to 2, which the raw bytes below confirm.
  ASSERT_EQ(m_records.WriteQZVTemplate(first.t, path("C:\\two.sdf"), 1), 1);
  ASSERT_EQ(m_records.WriteQZVTemplate(second.t, path("C:\\two.sdf"), 0), 1);
  const std::vector<char> bytes = fileBytes("C:\\two.sdf");
  // The header bytes are indexed directly below, so the test stops here if the file is shorter
  // than the four bytes of the header.
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(std::string(bytes.data(), 2), "QZ");
  // The count is stored low byte first: 2, 0 means two templates.
  EXPECT_EQ(bytes[2], 2);
  EXPECT_EQ(bytes[3], 0);
  ReadGuard read;
  // The guard holds the count next to the block, since the block is a plain array that does not
  // carry its own length.
  read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\two.sdf"));
  ASSERT_EQ(read.count, 2);
  EXPECT_EQ(read.block[0].dwTemplateID, 1u);
  EXPECT_EQ(read.block[1].dwTemplateID, 2u);
  EXPECT_STREQ(read.block[1].lpTempString, "Letter");
  EXPECT_EQ(read.block[1].fTemplateCy, 297.0f);
}

TEST_F(QZVTemplateTest, EveryFieldReadsBackAndWritesTheSameBytesAgain) {
  TemplateGuard t{fullTemplate(9)};
  ASSERT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\full.sdf"), 1), 1);
  ReadGuard read;
  read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\full.sdf"));
  ASSERT_EQ(read.count, 1);
  const QZVTemplate& back = read.block[0];
  EXPECT_EQ(back.iNumTemplateItems, 2);
  EXPECT_EQ(back.iResolution, 300);
  EXPECT_EQ(back.rgbBorder, RGB(9, 8, 7));
  EXPECT_EQ(back.dwReserve2, 0xABCDu);
  EXPECT_STREQ(back.lpSumBmpStr, "C:\\sum.bmp") << "a relative path is taken in the template's folder";
  const TemplateItem& text = back.lpTemplateItemArray[0];
  EXPECT_STREQ(text.lpTextStr, "Summer 2026");
  EXPECT_EQ(text.iszTextSize, 11);
  EXPECT_STREQ(text.LogFont.lfFaceName, "Sans");
  EXPECT_EQ(text.LogFont.lfWeight, 700);
  EXPECT_EQ(text.iclipSize, 4);
  EXPECT_EQ(std::memcmp(text.clipHrgn, "\x01\x02\x03\x04", 4), 0);
  EXPECT_EQ(text.rgnFRect.bottom, 4.0f);
  const TemplateItem& picture = back.lpTemplateItemArray[1];
  EXPECT_STREQ(picture.lpPathStr, "C:\\photo.jpg");
  EXPECT_EQ(picture.cropFRect.right, 640.0f);
  EXPECT_EQ(picture.dwReserve1, 5u);

  // The template's own relative paths became absolute ones; written with
  // the read paths made relative again, the bytes are the same.
  QZVTemplate* copy = nullptr;
  // The copy is edited instead of the block that was read. Its frame's dwReserve1 is not restored
  // below, so the final byte comparison also needs CopyQZVTemplate to carry that 5 across, unlike
  // the template's reserved fields.
  ASSERT_EQ(m_records.CopyQZVTemplate(copy, &read.block[0]), 1);
  TemplateGuard copied{copy};
  setPath(copy->lpTemplateItemArray[1], "photo.jpg");
  // The old string must be released before the pointer is replaced. Only the pointer changes:
  // iszSumBmpStr is not updated along with it.
  std::free(copy->lpSumBmpStr);
  copy->lpSumBmpStr = center::util::testing::text("sum.bmp");
  copy->dwReserve2 = 0xABCD;  // a copy leaves the reserved fields zero
  ASSERT_EQ(m_records.WriteQZVTemplate(copy, path("C:\\again.sdf"), 1), 1);
  EXPECT_EQ(fileBytes("C:\\again.sdf"), fileBytes("C:\\full.sdf"));
}

TEST_F(QZVTemplateTest, ATextFrameKeepsNoPicturePath) {
  TemplateGuard t{newTemplate(100, 100, 1)};
  TemplateItem& item = t.t->lpTemplateItemArray[0];
  item.dwType = kTemplateItemText;
  setText(item, "Hello");
  // The frame is given a path although its type is text. After the round trip both the pointer and
  // its length must be gone, so a text frame cannot bring a picture reference along.
  setPath(item, "stray.jpg");
  ASSERT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\text.sdf"), 1), 1);
  ReadGuard read;
  read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\text.sdf"));
  ASSERT_EQ(read.count, 1);
  EXPECT_EQ(read.block[0].lpTemplateItemArray[0].iszPathStr, 0);
  EXPECT_EQ(read.block[0].lpTemplateItemArray[0].lpPathStr, nullptr);
}

TEST_F(QZVTemplateTest, AppendingNeverChangesAFileItCannotAppendTo) {
  // The count field is 16 bits wide, so FF FF is 65535, the largest number it can hold. One more
  // template would wrap the count round to 0.
  std::vector<char> full = {'Q', 'Z', '\xFF', '\xFF'};
  const struct {
    const char* what;
    std::vector<char> bytes;
  } cases[] = {
      {"a foreign header", {'X', 'Y', 1, 0, 5, 6, 7}},
      {"a header cut short", {'Q', 'Z', 1}},
      {"an empty file", {}},
      {"a full file of 65535 templates", full},
  };
  TemplateGuard t{newTemplate(100, 150, 1)};
  for (const auto& c : cases) {
    ASSERT_TRUE(writeBytes("C:\\foreign.sdf", c.bytes));
    EXPECT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\foreign.sdf"), 0), 0) << c.what;
    // The return value alone is not enough: the bytes are compared too, so an append that damaged
    // the file before giving up would be noticed.
    EXPECT_EQ(fileBytes("C:\\foreign.sdf"), c.bytes) << c.what;
  }
}

TEST_F(QZVTemplateTest, AFailedAppendLeavesTheFileAsItWas) {
  TemplateGuard first{newTemplate(100, 150, 1)};
  ASSERT_EQ(m_records.WriteQZVTemplate(first.t, path("C:\\cut.sdf"), 1), 1);
  const std::vector<char> before = fileBytes("C:\\cut.sdf");
  // A template that claims frames it does not have fails half-way.
  TemplateGuard broken{newTemplate(100, 150, 0)};
  // The header and count can look fine when writing starts, and the failure comes only when the
  // frames are reached. By then the file may already have grown, so the append has to restore it.
  broken.t->iNumTemplateItems = 3;
  EXPECT_EQ(m_records.WriteQZVTemplate(broken.t, path("C:\\cut.sdf"), 0), 0);
  EXPECT_EQ(fileBytes("C:\\cut.sdf"), before) << "neither the count nor a half template stays behind";
  // The false count is taken back before the guard goes out of scope, so that a cleanup going by
  // the count does not look for three frames that do not exist.
  broken.t->iNumTemplateItems = 0;
}

TEST_F(QZVTemplateTest, AMissingFileIsCreatedOnlyWhenAModeBitAsks) {
  TemplateGuard t{newTemplate(100, 150, 1)};
  CFileStatus status;
  EXPECT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\none.sdf"), 0), 0);
  EXPECT_FALSE(CFile::GetStatus("C:\\none.sdf", status)) << "no empty file left behind";
  // The value 2 is bit 1. The first call creates the file with one template and the second finds
  // it and appends, which gives the two templates read below. Had bit 1 started the file anew, the
  // count would be 1.
  EXPECT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\none.sdf"), 2), 1);
  EXPECT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\none.sdf"), 2), 1) << "bit 1 appends to a file that exists";
  ReadGuard read;
  read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\none.sdf"));
  EXPECT_EQ(read.count, 2);
}

// A file cut anywhere is refused as a whole: nothing half-read reaches the
// caller (and AddressSanitizer sees nothing leak).
TEST_F(QZVTemplateTest, AFileCutAnywhereReadsAsNothing) {
  TemplateGuard first{fullTemplate(1)};
  ASSERT_EQ(m_records.WriteQZVTemplate(first.t, path("C:\\whole.sdf"), 1), 1);
  ASSERT_EQ(m_records.WriteQZVTemplate(first.t, path("C:\\whole.sdf"), 0), 1);
  const std::vector<char> whole = fileBytes("C:\\whole.sdf");
  // Each length below 400 is tried, then every 37th: 399, 400, 437 and so on. The full length is
  // left out because that file is valid. The later cuts fall inside the second template, so a
  // complete first one must not be returned alone.
  for (std::size_t length = 0; length < whole.size(); length += (length < 400 ? 1 : 37)) {
    writeBytes("C:\\cut.sdf", std::vector<char>(whole.begin(), whole.begin() + static_cast<long>(length)));
    // The pointer starts out as a non-null address of no template, so a null afterwards can only
    // come from the reader clearing it.
    QZVTemplate* out = reinterpret_cast<QZVTemplate*>(&length);
    EXPECT_EQ(m_records.ReadQZVTemplate(&out, path("C:\\cut.sdf")), 0) << length;
    EXPECT_EQ(out, nullptr) << length;
  }
}

// Counts and lengths from a file are checked against what the file holds
// before anything is allocated for them.
TEST_F(QZVTemplateTest, CountsAndLengthsBeyondTheFileAreRefused) {
  TemplateGuard t{fullTemplate(1)};
  ASSERT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\good.sdf"), 1), 1);
  const std::vector<char> good = fileBytes("C:\\good.sdf");
  // Each call starts from the good bytes, so a case differs from a valid file in one 32-bit value
  // only. The value is copied with memcpy, which works at any offset whatever its alignment. As
  // signed numbers, 0xFFFFFFFF is -1 and 0x80000000 is the lowest 32-bit value.
  auto patched = [&](std::size_t offset, std::uint32_t value) {
    std::vector<char> bytes = good;
    std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
  };
  // Offsets: the template count at 2 (16 bits), the frame count at 4, the
  // summary path's length at 4 + 40 + 256.
  std::vector<char> manyTemplates = good;
  manyTemplates[2] = '\xFF';
  manyTemplates[3] = '\xFF';
  const struct {
    const char* what;
    std::vector<char> bytes;
  } cases[] = {
      {"65535 templates", manyTemplates},
      {"two billion frames", patched(4, 0x7FFFFFFF)},
      {"a negative frame count", patched(4, 0xFFFFFFFF)},
      {"a text of two gigabytes", patched(300, 0x7FFFFFFF)},
      {"a negative text length", patched(300, 0x80000000)},
  };
  for (const auto& c : cases) {
    writeBytes("C:\\bad.sdf", c.bytes);
    QZVTemplate* out = nullptr;
    EXPECT_EQ(m_records.ReadQZVTemplate(&out, path("C:\\bad.sdf")), 0) << c.what;
    EXPECT_EQ(out, nullptr) << c.what;
  }
}

TEST_F(QZVTemplateTest, TheNameFieldIsTerminatedAndLongClipDataIsPassedOver) {
  TemplateGuard t{newTemplate(100, 150, 1)};
  // The whole 256-byte field is filled, so the file holds a name without an end. Reading must give
  // up the last character for the terminator, which leaves the 255 checked below.
  std::memset(t.t->lpTempString, 'n', sizeof t.t->lpTempString);  // no terminator at all
  TemplateItem& item = t.t->lpTemplateItemArray[0];
  item.dwRgnType = 77;
  ASSERT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\clip.sdf"), 1), 1);
  // The file is written by now, so the name in memory is ended again before anything treats it as
  // a string.
  t.t->lpTempString[0] = '\0';
  std::vector<char> bytes = fileBytes("C:\\clip.sdf");
  // The frame's clip size (frame offset + 160) grows to 8 with 8 bytes of
  // data where the file had none.
  const std::size_t frame = 4 + 336;
  const std::uint32_t clipSize = 8;
  // The size goes to byte 340 + 156 = 496, and the data is inserted at 500, right behind it.
  std::memcpy(bytes.data() + frame + 156, &clipSize, sizeof clipSize);
  bytes.insert(bytes.begin() + static_cast<long>(frame + 160), 8, '\x55');
  writeBytes("C:\\clip.sdf", bytes);
  ReadGuard read;
  read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\clip.sdf"));
  ASSERT_EQ(read.count, 1);
  EXPECT_EQ(std::strlen(read.block[0].lpTempString), 255u);
  // Eight bytes do not fit the four-byte slot, so the size is reported as 0. The reader still has
  // to skip all eight, or dwRgnType would be read from the 0x55 filler instead of being 77.
  EXPECT_EQ(read.block[0].lpTemplateItemArray[0].iclipSize, 0);
  EXPECT_EQ(read.block[0].lpTemplateItemArray[0].dwRgnType, 77u) << "the fields after the clip data are in place";
}

TEST_F(QZVTemplateTest, ClipDataOfEverySizeTheSlotHoldsReadsBack) {
  // Clip data is stored at its real length, so a size of 3 moves whatever follows to an odd
  // offset. The region type and the next frame's z-order are checked because they go wrong first
  // if writer and reader disagree on that length.
  for (int size = 0; size <= 4; ++size) {
    TemplateGuard t{newTemplate(100, 150, 2)};
    TemplateItem& item = t.t->lpTemplateItemArray[0];
    item.iclipSize = size;
    std::memcpy(item.clipHrgn, "\x0A\x0B\x0C\x0D", 4);
    item.dwRgnType = 3;
    t.t->lpTemplateItemArray[1].iZorder = 42;
    // Each round uses the same file name. Mode 1 replaces the previous file, which is why the
    // count read back stays 1.
    ASSERT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\clips.sdf"), 1), 1);
    ReadGuard read;
    read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\clips.sdf"));
    ASSERT_EQ(read.count, 1) << size;
    const TemplateItem& back = read.block[0].lpTemplateItemArray[0];
    EXPECT_EQ(back.iclipSize, size);
    EXPECT_EQ(std::memcmp(back.clipHrgn, "\x0A\x0B\x0C\x0D", static_cast<std::size_t>(size)), 0) << size;
    EXPECT_EQ(back.dwRgnType, 3u) << size;
    EXPECT_EQ(read.block[0].lpTemplateItemArray[1].iZorder, 42) << size << ": the next frame is in place";
  }
}

TEST(TemplatePathsTest, PathsFromAFileStayInsideTheTemplatesFolder) {
  const struct {
    const char* path;
    const char* expected;
  } cases[] = {
      {"photo.jpg", "C:\\Templates\\photo.jpg"},
      {"sub/photo.jpg", "C:\\Templates\\sub\\photo.jpg"},
      {"C:\\Templates\\sub\\photo.jpg", "C:\\Templates\\sub\\photo.jpg"},
      {"c:\\templates\\photo.jpg", "c:\\templates\\photo.jpg"},
      {"\\Templates\\photo.jpg", "C:\\Templates\\photo.jpg"},
      {"..\\secret.jpg", ""},
      {"sub\\..\\..\\secret.jpg", ""},
      {"C:\\Other\\photo.jpg", ""},
      {"C:\\TemplatesX\\photo.jpg", ""},
      {"D:\\Templates\\photo.jpg", ""},
      {"D:photo.jpg", ""},
      {"\\\\server\\share\\photo.jpg", ""},
      {"\\Other\\photo.jpg", ""},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pathInTemplateFolder("C:\\Templates\\a.sdf", c.path), CString(c.expected)) << c.path;
}

TEST_F(QZVTemplateTest, PicturePathsOutsideTheFolderAreEmptiedOnReading) {
  // The folder has to exist before a template can be written into it.
  ASSERT_TRUE(CreateDirectoryA("C:\\Templates", nullptr));
  TemplateGuard t{newTemplate(100, 150, 2)};
  setPath(t.t->lpTemplateItemArray[0], "..\\Windows\\secret.bmp");
  setPath(t.t->lpTemplateItemArray[1], "\\\\server\\share\\photo.jpg");
  t.t->lpBkgndBmpStr = center::util::testing::text("C:\\Windows\\back.bmp");
  // With dwReserve1 at 1, lpTempString is the path of a name library. Reading clears both the flag
  // and the text: if only the flag went, GetTemplateInfoStr would return the path as the
  // template's name.
  t.t->dwReserve1 = 1;
  std::strcpy(t.t->lpTempString, "C:\\Windows\\system32\\names.dll");
  ASSERT_EQ(m_records.WriteQZVTemplate(t.t, path("C:\\Templates\\a.sdf"), 1), 1);
  ReadGuard read;
  read.count = m_records.ReadQZVTemplate(&read.block, path("C:\\Templates\\a.sdf"));
  ASSERT_EQ(read.count, 1);
  EXPECT_EQ(read.block[0].lpTemplateItemArray[0].lpPathStr, nullptr);
  EXPECT_EQ(read.block[0].lpTemplateItemArray[1].lpPathStr, nullptr);
  EXPECT_EQ(read.block[0].lpBkgndBmpStr, nullptr);
  EXPECT_EQ(read.block[0].dwReserve1, 0u) << "a name library elsewhere is not used";
  EXPECT_STREQ(read.block[0].lpTempString, "");
}

TEST_F(QZVTemplateTest, ACopyIsDeepAndANullSourceIsReported) {
  // Sets the answer for message boxes in advance, so that reporting the null source does not wait
  // for a user.
  platform::setRootSetting("messagebox", "ok");
  TemplateGuard source{fullTemplate(4)};
  QZVTemplate* copy = nullptr;
  ASSERT_EQ(m_records.CopyQZVTemplate(copy, source.t), 1);
  TemplateGuard copied{copy};
  // Different addresses with equal contents show that nothing is shared. A shared string or frame
  // array would be released twice, as source and copy each have a guard.
  EXPECT_NE(copy->lpTemplateItemArray, source.t->lpTemplateItemArray);
  EXPECT_NE(copy->lpTemplateItemArray[0].lpTextStr, source.t->lpTemplateItemArray[0].lpTextStr);
  EXPECT_STREQ(copy->lpTemplateItemArray[0].lpTextStr, "Summer 2026");
  EXPECT_STREQ(copy->lpTemplateItemArray[1].lpPathStr, "photo.jpg");
  EXPECT_STREQ(copy->lpSumBmpStr, "sum.bmp");
  EXPECT_EQ(copy->dwReserve2, 0u) << "the reserved fields stay zero";
  QZVTemplate* none = nullptr;
  EXPECT_EQ(m_records.CopyQZVTemplate(none, nullptr), 0);
  EXPECT_EQ(none, nullptr);
  TemplateItem item{};
  EXPECT_EQ(m_records.CopyTemplateItem(&item, nullptr), 0);
}

TEST_F(QZVTemplateTest, RoundingPrintsToOneDecimalThenRoundsHalfUp) {
  const struct {
    double value;
    int expected;
  } cases[] = {{2.45, 3}, {2.44, 2}, {9.5, 10}, {0.0, 0}, {-0.5, 0}, {44.99, 45}};
  for (const auto& c : cases) EXPECT_EQ(m_records.RoundFloat(c.value), c.expected) << c.value;
}

TEST_F(QZVTemplateTest, AnA4IconIsAPageOf45By64AndItsFramesComeFromTheBack) {
  TemplateGuard t{newTemplate(210, 297, 3)};
  t.t->lpTemplateItemArray[1].dwType = kTemplateItemText;
  TemplateIconInfo info{};
  ASSERT_EQ(m_records.SimplifyTemplate(t.t, &info, 64), 1);
  // The longer side sets the scale: 210 * 64 / 297 is 45.25, so the page is 45 wide. Centred in 64
  // that leaves (64 - 45) / 2 = 9.5 on the left, which rounds to 10.
  EXPECT_EQ(info.left, 10);
  EXPECT_EQ(info.top, 0);
  EXPECT_EQ(info.right - info.left, 45);
  EXPECT_EQ(info.bottom - info.top, 64);
  ASSERT_EQ(info.iNumPictureRects, 2);
  ASSERT_EQ(info.iNumTextRects, 1);
  // z-order 2 (at 20 mm) first, then 0 (at 0 mm); the text frame is z 1.
  const float e = 64.0f / 297.0f;
  // The rectangles are relative to the page, not to the icon: the frame at 0 mm has left 0
  // although the page itself starts at 10. Here 20 mm comes to 4.3, so 4.
  EXPECT_EQ(info.lpPictureRects[0].left, m_records.RoundFloat(20 * e));
  EXPECT_EQ(info.lpPictureRects[1].left, 0);
  EXPECT_EQ(info.lpTextRects[0].left, m_records.RoundFloat(10 * e));
  // SimplifyTemplate allocates both arrays and the caller frees them. The struct is then reset, so
  // the next call does not start with freed pointers or old counts.
  std::free(info.lpPictureRects);
  std::free(info.lpTextRects);
  info = TemplateIconInfo{};
  EXPECT_EQ(m_records.SimplifyTemplate(t.t, &info, 50), 1);
  EXPECT_EQ(info.iIconSize, 64) << "another size counts as 64";
  std::free(info.lpPictureRects);
  std::free(info.lpTextRects);
  EXPECT_EQ(m_records.SimplifyTemplate(nullptr, &info, 64), 0);
}

TEST_F(QZVTemplateTest, TheIconDrawsThePageFramedWithGreyPicturesAndBlackTexts) {
  TemplateGuard t{newTemplate(100, 100, 2)};
  t.t->lpTemplateItemArray[0].outFRect = FRECT{10, 10, 40, 40};
  t.t->lpTemplateItemArray[1].dwType = kTemplateItemText;
  t.t->lpTemplateItemArray[1].outFRect = FRECT{60, 60, 90, 90};
  HBITMAP icon = nullptr;
  ASSERT_EQ(m_records.CreateIconFromTemplate(&icon, t.t, 64), 1);
  BITMAP info{};
  GetObjectA(icon, sizeof info, &info);
  // The bitmap is two pixels larger each way than the size asked for.
  EXPECT_EQ(info.bmWidth, 66);
  EXPECT_EQ(info.bmHeight, 66);
  using center::util::testing::pixelOf;
  EXPECT_EQ(pixelOf(icon, 0, 0), RGB(0, 0, 0)) << "the page's outline";
  EXPECT_EQ(pixelOf(icon, 65, 65), RGB(255, 255, 255)) << "outside the page";
  // The scale is 0.64, so the picture frame from 10 to 40 covers about 6 to 26 and the text frame
  // from 60 to 90 about 38 to 58. The points 16 and 48 lie well inside them and 32 lies in the
  // gap, so a shift of one pixel does not matter.
  EXPECT_EQ(pixelOf(icon, 16, 16), RGB(207, 207, 207)) << "a picture frame";
  EXPECT_EQ(pixelOf(icon, 48, 48), RGB(0, 0, 0)) << "a text frame";
  EXPECT_EQ(pixelOf(icon, 32, 32), RGB(255, 255, 255)) << "the page between them";
  // The caller owns the bitmap and has to delete it.
  DeleteObject(icon);
}

TEST_F(QZVTemplateTest, TheDumpListsTheTemplateThenEachFrameWhileTheAnswerIsYes) {
  TemplateGuard t{fullTemplate(5)};
  for (const char* answer : {"no", "yes"}) {
    platform::setRootSetting("messagebox", answer);
    m_records.DumpQZVTemplate(t.t);
  }
  // Both dumps go to the same log, so the counts below are totals over the two answers. They hold
  // only if the log was empty when the test began.
  std::ifstream file(platform::rootPath() + "/user/messageboxes.log");
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // "no": the template only; "yes": the template and both frames.
  std::size_t templates = 0, frames = 0;
  for (std::size_t at = log.find("DumpQZVTemplate"); at != std::string::npos; at = log.find("DumpQZVTemplate", at + 1))
    ++templates;
  for (std::size_t at = log.find("DumpTemplateItem"); at != std::string::npos; at = log.find("DumpTemplateItem", at + 1))
    ++frames;
  EXPECT_EQ(templates, 2u) << log;
  EXPECT_EQ(frames, 2u) << log;
  EXPECT_NE(log.find("Yes to see TemplateItems of this QZVTemplate"), std::string::npos);
  EXPECT_NE(log.find("RGB( 9, 8, 7 )"), std::string::npos) << "the border colour";
  EXPECT_NE(log.find("Summer 2026"), std::string::npos) << "the text frame";
  EXPECT_NE(log.find("0.00, 0.00, 640.00, 480.00"), std::string::npos) << "the picture's cut-out";
}

TEST_F(QZVTemplateTest, TheLastUsedTemplateIsRemembered) {
  // This needs a settings store in which no template has been remembered yet. The two calls are
  // static, so the value lives in that store and not in m_records.
  EXPECT_EQ(CQZVTemplate::GetLastUsedTemplate(), CString(""));
  CQZVTemplate::UpdateLastUsedTemplate("Two photos on Letter");
  EXPECT_EQ(CQZVTemplate::GetLastUsedTemplate(), CString("Two photos on Letter"));
}

// A plain user, who may not write the machine's keys, reads the machine's
// last template until he chose one himself: his choice is kept in his own
// copy of the key and the machine's stays.
TEST_F(QZVTemplateTest, APlainUserReadsTheLastUsedTemplateAndKeepsHisOwn) {
  CQZVTemplate::UpdateLastUsedTemplate("Four photos");
  platform::setRootSetting("administrator", "0");
  EXPECT_EQ(CQZVTemplate::GetLastUsedTemplate(), CString("Four photos"));
  CQZVTemplate::UpdateLastUsedTemplate("Two photos on Letter");
  EXPECT_EQ(CQZVTemplate::GetLastUsedTemplate(), CString("Two photos on Letter"));
  // Switching back to an administrator reads the machine's key again. The old name is still there,
  // which shows that the plain user's update did not reach it.
  platform::setRootSetting("administrator", "1");
  EXPECT_EQ(CQZVTemplate::GetLastUsedTemplate(), CString("Four photos"));
}

TEST_F(QZVTemplateTest, ANameInlineIsTheFieldAndAMissingNameLibraryIsReported) {
  platform::setRootSetting("messagebox", "ok");
  TemplateGuard t{newTemplate(100, 100, 0, "Four photos")};
  EXPECT_EQ(m_records.GetTemplateInfoStr(t.t), CString("Four photos"));
  // The same field now means a library path instead of a name. When that library cannot be loaded,
  // the result is an empty string and a message box, not the raw path.
  t.t->dwReserve1 = 1;
  std::strcpy(t.t->lpTempString, "C:\\nowhere\\names.dll");
  EXPECT_EQ(m_records.GetTemplateInfoStr(t.t), CString(""));
  std::ifstream file(platform::rootPath() + "/user/messageboxes.log");
  const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("names.dll not loaded!"), std::string::npos) << log;
}

}  // namespace
