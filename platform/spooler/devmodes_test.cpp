// The narrow device mode record of the printing calls and the drivers' wide
// one: what the conversion keeps, what it reads of a shorter record, what
// the calls refuse, and the printer's own settings through levels 2, 8 and 9.
#include "platform/base/base.h"
#include "platform/registry/registry.h"
#include "platform/spooler/driverui.h"
#include "platform/spooler/spooler.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

using platform::spooler::narrowDevmode;
using platform::spooler::wideDevmode;

// Offsets of the wide record (the drivers' DEVMODEW).
constexpr std::size_t kWideSizeAt = 68;
// A wide offset is the narrow one plus 32 for the doubled device name, and plus another 32 once
// past the form name: dmFields moves from 40 to 72, dmMediaType from 132 to 196. Being plain
// numbers, these do not follow a mistake in the offset arithmetic of the conversion.
constexpr std::size_t kWideFieldsAt = 72;
constexpr std::size_t kWidePaperAt = 78;
constexpr std::size_t kWideFormNameAt = 102;
constexpr std::size_t kWideMediaTypeAt = 196;
constexpr std::size_t kWidePanningHeightAt = 216;

// Copies the value out instead of casting the byte pointer, so neither alignment nor the type of
// the buffer matters. It checks no bounds: a test asserts the size of the record first.
template <typename T>
T readAt(const std::vector<BYTE>& bytes, std::size_t at) {
  T value{};
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// A narrow record with every public field set and `extra` private bytes
// after it, each its own index plus one.
std::vector<BYTE> narrowRecord(WORD extra) {
  // Zeroed before it is filled, so the rest of both names is zero and two records can be compared
  // byte by byte.
  std::vector<BYTE> bytes(sizeof(DEVMODEA) + extra, 0);
  auto* record = reinterpret_cast<DEVMODEA*>(bytes.data());
  std::strcpy(reinterpret_cast<char*>(record->dmDeviceName), "Office Printer");
  record->dmSpecVersion = 0x401;
  record->dmDriverVersion = 0x0A01;
  record->dmSize = sizeof(DEVMODEA);
  record->dmDriverExtra = extra;
  record->dmFields = 0x0200FF13;
  record->dmOrientation = 2;
  record->dmPaperSize = 9;
  record->dmPaperLength = 2970;
  record->dmPaperWidth = 2100;
  record->dmScale = 100;
  record->dmCopies = 3;
  record->dmDefaultSource = 7;
  // A negative value, so the round trip also covers a field with its sign bit set.
  record->dmPrintQuality = -3;
  record->dmColor = 2;
  record->dmDuplex = 1;
  record->dmYResolution = 600;
  record->dmTTOption = 2;
  record->dmCollate = 1;
  std::strcpy(reinterpret_cast<char*>(record->dmFormName), "A4");
  record->dmLogPixels = 96;
  record->dmBitsPerPel = 24;
  record->dmPelsWidth = 4960;
  record->dmPelsHeight = 7016;
  record->dmNup = 1;
  record->dmDisplayFrequency = 60;
  record->dmICMMethod = 1;
  record->dmICMIntent = 2;
  record->dmMediaType = 270;
  record->dmDitherType = 4;
  // Four different neighbours at the end of the record: a tail copied to a shifted offset would
  // not compare equal.
  record->dmReserved1 = 11;
  record->dmReserved2 = 12;
  record->dmPanningWidth = 13;
  record->dmPanningHeight = 14;
  for (WORD i = 0; i < extra; ++i) bytes[sizeof(DEVMODEA) + i] = static_cast<BYTE>(i + 1);
  return bytes;
}

// The conversion takes its narrow offsets from this struct and computes the wide ones from them,
// so a change of packing or field order here would move the fields in both forms.
TEST(Devmodes, TheNarrowRecordIsThePublicFormOf156Bytes) {
  EXPECT_EQ(sizeof(DEVMODEA), 156u);
  EXPECT_EQ(offsetof(DEVMODEA, dmSize), 36u);
  EXPECT_EQ(offsetof(DEVMODEA, dmFields), 40u);
  EXPECT_EQ(offsetof(DEVMODEA, dmFormName), 70u);
  EXPECT_EQ(offsetof(DEVMODEA, dmMediaType), 132u);
  EXPECT_EQ(offsetof(DEVMODEA, dmPanningHeight), 152u);
}

TEST(Devmodes, NarrowToWideAndBackKeepsEveryPublicFieldAndThePrivatePart) {
  const std::vector<BYTE> narrow = narrowRecord(24);
  const std::vector<BYTE> wide = wideDevmode(reinterpret_cast<const DEVMODEA*>(narrow.data()));
  ASSERT_EQ(wide.size(), 220u + 24u);
  // The names in wide characters, the fields at the wide offsets.
  EXPECT_EQ(readAt<char16_t>(wide, 0), u'O');
  // "Office Printer" has 14 characters: index 13 is the last letter, at byte 26, and index 14 the
  // terminator.
  EXPECT_EQ(readAt<char16_t>(wide, 2 * 13), u'r');
  EXPECT_EQ(readAt<char16_t>(wide, 2 * 14), 0);
  EXPECT_EQ(readAt<WORD>(wide, kWideSizeAt), 220);
  EXPECT_EQ(readAt<WORD>(wide, kWideSizeAt + 2), 24);
  EXPECT_EQ(readAt<DWORD>(wide, kWideFieldsAt), 0x0200FF13u);
  EXPECT_EQ(readAt<SHORT>(wide, kWidePaperAt), 9);
  EXPECT_EQ(readAt<char16_t>(wide, kWideFormNameAt), u'A');
  EXPECT_EQ(readAt<char16_t>(wide, kWideFormNameAt + 2), u'4');
  EXPECT_EQ(readAt<DWORD>(wide, kWideMediaTypeAt), 270u);
  EXPECT_EQ(readAt<DWORD>(wide, kWidePanningHeightAt), 14u);
  // The private part follows the 220 public bytes directly; its 24 bytes take 220 to 243 and hold
  // 1 to 24.
  EXPECT_EQ(wide[220], 1);
  EXPECT_EQ(wide[243], 24);

  // Equality of the whole record also covers the fields not checked singly. It holds because the
  // source stated 156 bytes, the size narrowDevmode writes, and because its names fit in one byte
  // per character.
  EXPECT_EQ(narrowDevmode(wide.data()), narrow);
}

// An older program's record states a smaller size: only what it states is
// read, the rest of the public part is zero and its private part starts at
// its own end.
TEST(Devmodes, AShorterNarrowRecordIsReadOnlyUpToItsSize) {
  // The sizes sit on field ends: 44 is the smallest record accepted and ends with dmFields, 70
  // ends with dmCollate just before the form name, 124 cuts the tail before dmMediaType, 136 ends
  // with it, and 156 is the full record.
  const struct {
    WORD size;
    bool collate;    // dmCollate (offset 68) within the record
    bool mediaType;  // dmMediaType (offset 132) within it
  } cases[] = {{44, false, false}, {70, true, false}, {124, true, false}, {136, true, true}, {156, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    std::vector<BYTE> bytes = narrowRecord(0);
    auto* record = reinterpret_cast<DEVMODEA*>(bytes.data());
    record->dmSize = c.size;
    record->dmDriverExtra = 4;
    // Cuts the record right after the four private bytes, or grows it from 156 to 160 for the full
    // size. Growing may move the storage, so from here on the bytes are reached through the vector
    // and no longer through the record pointer.
    bytes.resize(c.size + 4u);
    for (int i = 0; i < 4; ++i) bytes[c.size + i] = static_cast<BYTE>(0xA0 + i);
    const std::vector<BYTE> wide = wideDevmode(reinterpret_cast<const DEVMODEA*>(bytes.data()));
    ASSERT_EQ(wide.size(), 224u);
    EXPECT_EQ(readAt<WORD>(wide, kWideSizeAt), 220);
    EXPECT_EQ(readAt<DWORD>(wide, kWideFieldsAt), 0x0200FF13u);
    // Counted from dmSize: 2 bytes for it, 2 for dmDriverExtra, 4 for dmFields and 24 for the
    // twelve fields before dmCollate, which gives 68 + 32 = 100.
    EXPECT_EQ(readAt<SHORT>(wide, kWideSizeAt + 2 + 2 + 4 + 24), c.collate ? 1 : 0);
    EXPECT_EQ(readAt<DWORD>(wide, kWideMediaTypeAt), c.mediaType ? 270u : 0u);
    EXPECT_EQ(readAt<DWORD>(wide, kWidePanningHeightAt), c.size == 156 ? 14u : 0u);
    EXPECT_EQ(std::vector<BYTE>(wide.begin() + 220, wide.end()), (std::vector<BYTE>{0xA0, 0xA1, 0xA2, 0xA3}));
  }
}

TEST(Devmodes, ARecordTooSmallToStateItsFieldsIsNone) {
  std::vector<BYTE> bytes = narrowRecord(0);
  auto* record = reinterpret_cast<DEVMODEA*>(bytes.data());
  // One byte less than the 44 that reach the end of dmFields.
  record->dmSize = 43;
  EXPECT_TRUE(wideDevmode(record).empty());
  EXPECT_TRUE(wideDevmode(nullptr).empty());
  std::vector<BYTE> wide(220, 0);
  // The wide limit is 44 + 32 = 76, so 75 is the largest size refused. The second word is
  // dmDriverExtra, which follows dmSize.
  const WORD sizes[2] = {75, 0};
  std::memcpy(wide.data() + kWideSizeAt, sizes, sizeof sizes);
  EXPECT_TRUE(narrowDevmode(wide.data()).empty());
  EXPECT_TRUE(narrowDevmode(nullptr).empty());
}

TEST(Devmodes, AWideNameCharacterBeyondTheNarrowOnesBecomesAQuestionMark) {
  std::vector<BYTE> wide = wideDevmode(reinterpret_cast<const DEVMODEA*>(narrowRecord(0).data()));
  const char16_t omega = u'\u03A9';
  // Byte 2 is the second character of the device name; U+03A9 is above 0xFF and so has no narrow
  // form.
  std::memcpy(wide.data() + 2, &omega, sizeof omega);
  const std::vector<BYTE> narrow = narrowDevmode(wide.data());
  EXPECT_STREQ(reinterpret_cast<const char*>(reinterpret_cast<const DEVMODEA*>(narrow.data())->dmDeviceName),
               "O?fice Printer");
}

// A printer of the spooler (its driver is not recorded).
class DevmodePrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PRINTER_INFO_2A info{};
    info.pPrinterName = const_cast<LPSTR>("Devmode Printer");
    info.pPortName = const_cast<LPSTR>("LPT1:");
    info.pDriverName = const_cast<LPSTR>("Any");
    printer = AddPrinterA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(printer, nullptr) << GetLastError();
  }
  void TearDown() override {
    if (printer) ClosePrinter(printer);
  }

  // Asks twice, as callers of GetPrinterA do: the first call fails and only gives the size, the
  // second fills the buffer. Pointers in the record point into that buffer, so they are valid only
  // while the returned vector lives.
  std::vector<BYTE> level(DWORD number) {
    DWORD needed = 0;
    GetPrinterA(printer, number, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    EXPECT_TRUE(GetPrinterA(printer, number, buffer.data(), needed, &needed)) << GetLastError();
    return buffer;
  }
  // Copies the public and private bytes by the sizes the record states, which lets a caller pass a
  // pointer into a temporary buffer of level().
  static std::vector<BYTE> devmodeOf(const DEVMODEA* devmode) {
    if (!devmode) return {};
    const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
    return std::vector<BYTE>(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
  }

  // Stays null when SetUp could not add the printer; TearDown still runs then and must not close
  // it.
  HANDLE printer = nullptr;
};

TEST_F(DevmodePrinterTest, LevelsTwoEightAndNineHandOutTheNarrowRecordSetAtAnyOfThem) {
  // A new printer was given no settings, so the pointer is null although the call succeeds.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8A*>(level(8).data())->pDevMode, nullptr);
  std::vector<BYTE> narrow = narrowRecord(12);
  PRINTER_INFO_9A mine{reinterpret_cast<DEVMODEA*>(narrow.data())};
  ASSERT_TRUE(SetPrinterA(printer, 9, reinterpret_cast<LPBYTE>(&mine), 0)) << GetLastError();
  EXPECT_EQ(devmodeOf(reinterpret_cast<PRINTER_INFO_2A*>(level(2).data())->pDevMode), narrow);
  EXPECT_EQ(devmodeOf(reinterpret_cast<PRINTER_INFO_8A*>(level(8).data())->pDevMode), narrow);
  EXPECT_EQ(devmodeOf(reinterpret_cast<PRINTER_INFO_9A*>(level(9).data())->pDevMode), narrow);

  // A short buffer: the size of the record with its devmode.
  DWORD needed = 0;
  // Large enough for the pointer alone, but not for the settings behind it: those start at 8 and
  // take 156 + 12 bytes, so 176 are needed.
  PRINTER_INFO_8A small{};
  EXPECT_FALSE(GetPrinterA(printer, 8, reinterpret_cast<LPBYTE>(&small), sizeof small, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_GE(needed, sizeof small + narrow.size());
  EXPECT_FALSE(GetPrinterA(printer, 3, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
}

TEST_F(DevmodePrinterTest, ARecordTooSmallToStateItsSizesIsRefusedByTheCalls) {
  std::vector<BYTE> narrow = narrowRecord(0);
  // 40 ends before dmFields, below the minimum of 44.
  reinterpret_cast<DEVMODEA*>(narrow.data())->dmSize = 40;
  PRINTER_INFO_8A global{reinterpret_cast<DEVMODEA*>(narrow.data())};
  // Cleared so that the error checked below can only come from this call.
  SetLastError(0);
  EXPECT_FALSE(SetPrinterA(printer, 8, reinterpret_cast<LPBYTE>(&global), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  PRINTER_INFO_8A none{};
  EXPECT_FALSE(SetPrinterA(printer, 8, reinterpret_cast<LPBYTE>(&none), 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // Neither refused call left anything in the printer's settings.
  EXPECT_EQ(reinterpret_cast<PRINTER_INFO_8A*>(level(8).data())->pDevMode, nullptr);

  std::vector<BYTE> output(sizeof(DEVMODEA));
  SetLastError(0);
  EXPECT_EQ(DocumentPropertiesA(nullptr, printer, nullptr, reinterpret_cast<DEVMODEA*>(output.data()),
                                reinterpret_cast<DEVMODEA*>(narrow.data()), DM_IN_BUFFER | DM_OUT_BUFFER),
            -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
