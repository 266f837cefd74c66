// A skin's meaning once its library is loaded: the job status window made
// from a skin whose texts (the language, fill direction, colours, which
// pictures and frame buttons it has) and pictures (the shape that gives the
// window its region, the bar, the buttons) the input chooses, through the
// exports of the job status library loaded by name; then the job's
// progress, with each step painted, and the window closed again.
//
// The skin is the block of our own skin0.skn with its texts and pictures
// replaced (the window's dialog template is skin0's or skin1's). The input
// is parts separated by "\n##\n": first the job (a byte of flags, the job
// kind, the label kind, the ink record of 84 bytes, then one byte a
// progress step); then the texts 8003 and 9000 to 9006 (an empty part
// leaves the text out); then the pictures of the skin in the order of
// kPictures (an empty part keeps skin0's picture, a first byte 0 leaves it
// out, 1 takes the rest as the packed picture as it stands, any other
// builds a picture of the width, height and colour depth the next three
// bytes give, its palette and pixels taken from the rest).
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/user/user.h"
#include "ui/testing/FuzzHost.h"
#include "ui/util/HostRecords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace platform::resources;
using JSWCALLBACK = void (*)(INT);
using Init = INT (*)(LPCSTR, LPCSTR, INT, INT, INT, INT, INT, INKINFO*, INT, INT, JSWCALLBACK);
using UpdateInfo = void (*)(INT, INT, INT, INT, INT, INKINFO*);
using NoArguments = void (*)();

constexpr WORD kDialog = 2000;
constexpr WORD kTexts[] = {8003, 9000, 9001, 9002, 9003, 9004, 9005, 9006};
constexpr WORD kPictures[] = {2005, 2074, 2078, 2077, 2076, 2009, 2079, 2008, 1011, 1010, 1009, 1014, 1013, 1012, 1015};

void callback(INT) {}

std::vector<BYTE> resourceOf(HMODULE module, WORD id, LPCSTR type) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (!found) return {};
  const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  return bytes ? std::vector<BYTE>(bytes, bytes + SizeofResource(module, found)) : std::vector<BYTE>();
}

struct Skins {
  ui::testing::FuzzHost host{"pnqtjsw.dll", "JSWFilterDllMsg"};
  // Held for the whole run, so that the window's loads of skin0.skn find
  // this module and the block attached to it.
  HMODULE skin = LoadLibraryExA("skin0.skn", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  std::vector<BYTE> dialogs[2];
  std::vector<BYTE> pictures[std::size(kPictures)];

  Skins() {
    dialogs[0] = resourceOf(skin, kDialog, RT_DIALOG);
    HMODULE plain = LoadLibraryExA("skin1.skn", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    dialogs[1] = resourceOf(plain, kDialog, RT_DIALOG);
    if (plain) FreeLibrary(plain);
    for (std::size_t i = 0; i < std::size(kPictures); ++i) pictures[i] = resourceOf(skin, kPictures[i], RT_BITMAP);
  }
};

Skins& skins() {
  static Skins all;
  return all;
}

std::vector<std::string_view> partsOf(std::string_view all) {
  constexpr std::string_view kSeparator = "\n##\n";
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at <= all.size();) {
    std::size_t end = all.find(kSeparator, at);
    if (end == std::string_view::npos) end = all.size();
    parts.push_back(all.substr(at, end - at));
    at = end + kSeparator.size();
  }
  return parts;
}

// A string block (16 counted UTF-16 strings) of the texts whose ids it
// holds.
std::vector<BYTE> stringBlock(WORD block, const std::vector<std::pair<WORD, std::string>>& texts) {
  std::vector<BYTE> bytes;
  for (WORD index = 0; index < 16; ++index) {
    std::u16string text;
    for (const auto& [id, value] : texts)
      if (id == (block - 1) * 16 + index) text = fromAnsi(value);
    const auto count = static_cast<WORD>(std::min<std::size_t>(text.size(), 0xFFFF));
    bytes.push_back(static_cast<BYTE>(count & 0xFF));
    bytes.push_back(static_cast<BYTE>(count >> 8));
    for (std::size_t i = 0; i < count; ++i) {
      bytes.push_back(static_cast<BYTE>(text[i] & 0xFF));
      bytes.push_back(static_cast<BYTE>(text[i] >> 8));
    }
  }
  return bytes;
}

// A packed picture: the header, the palette and the rows, its colours and
// pixels taken in turn from `fill` (the transparent green among them when
// the fill has it).
std::vector<BYTE> picture(std::string_view recipe) {
  const int width = 1 + static_cast<std::uint8_t>(recipe[1]) % 96;
  const int height = 1 + static_cast<std::uint8_t>(recipe[2]) % 96;
  static constexpr WORD kDepths[] = {1, 4, 8, 16, 24, 32};
  const WORD depth = kDepths[static_cast<std::uint8_t>(recipe[3]) % 6];
  const bool topDown = static_cast<std::uint8_t>(recipe[3]) & 0x80;
  const std::string_view fill = recipe.substr(4);
  const std::size_t palette = depth <= 8 ? (std::size_t{1} << depth) * 4 : 0;
  const std::size_t stride = (static_cast<std::size_t>(width) * depth + 31) / 32 * 4;
  std::vector<BYTE> bytes(40 + palette + stride * height, 0);
  auto put = [&](std::size_t at, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
  };
  put(0, 40, 4);
  put(4, static_cast<std::uint32_t>(width), 4);
  put(8, static_cast<std::uint32_t>(topDown ? -height : height), 4);
  put(12, 1, 2);
  put(14, depth, 2);
  for (std::size_t i = 40; i < bytes.size(); ++i)
    bytes[i] = fill.empty() ? 0 : static_cast<BYTE>(fill[(i - 40) % fill.size()]);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  skins();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Skins& all = skins();
  if (!all.host.loaded() || !all.skin) return 0;
  const auto parts = partsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view job = parts[0];
  if (job.size() < 3 + sizeof(INKINFO)) return 0;
  const auto flags = static_cast<std::uint8_t>(job[0]);

  std::vector<Entry> entries;
  std::vector<std::vector<BYTE>> contents;
  auto add = [&](LPCSTR type, WORD id, std::vector<BYTE> bytes) {
    Entry entry;
    entry.type.number = static_cast<WORD>(reinterpret_cast<UINT_PTR>(type));
    entry.name.number = id;
    entries.push_back(entry);
    contents.push_back(std::move(bytes));
  };
  add(RT_DIALOG, kDialog, all.dialogs[flags & 1]);
  std::vector<std::pair<WORD, std::string>> texts;
  for (std::size_t i = 0; i < std::size(kTexts); ++i)
    if (1 + i < parts.size() && !parts[1 + i].empty()) texts.emplace_back(kTexts[i], std::string(parts[1 + i]));
  for (WORD block : {WORD{8003 / 16 + 1}, WORD{9000 / 16 + 1}}) add(RT_STRING, block, stringBlock(block, texts));
  for (std::size_t i = 0; i < std::size(kPictures); ++i) {
    const std::size_t at = 1 + std::size(kTexts) + i;
    const std::string_view recipe = at < parts.size() ? parts[at] : std::string_view();
    if (recipe.empty()) {
      if (!all.pictures[i].empty()) add(RT_BITMAP, kPictures[i], all.pictures[i]);
    } else if (recipe[0] == 1) {
      add(RT_BITMAP, kPictures[i], std::vector<BYTE>(recipe.begin() + 1, recipe.end()));
    } else if (recipe[0] != 0 && recipe.size() >= 4) {
      add(RT_BITMAP, kPictures[i], picture(recipe));
    }
  }
  const std::vector<BYTE> block = writeBlock(entries, contents);
  const Attachment attached(all.skin, block.data(), block.size());

  INKINFO ink{};
  std::memcpy(&ink, job.data() + 3, sizeof ink);
  const INT jobKind = 1 + static_cast<std::uint8_t>(job[1]) % 3;
  const INT labelKind = static_cast<std::uint8_t>(job[2]) % 4;
  ui::testing::FuzzHost& host = all.host;
  host.answers(reinterpret_cast<const std::uint8_t*>(job.data()), 1);
  host.entry<Init>("JSWInit")("Office Printer", "Report.doc", jobKind, 1, 10, 1, 2, &ink, labelKind, 30, &callback);
  host.pump();
  INT page = 1;
  for (std::size_t i = 3 + sizeof ink; i < job.size() && i < 3 + sizeof ink + 16; ++i) {
    const INT percent = static_cast<std::uint8_t>(job[i]) * 2 - 50;
    host.entry<UpdateInfo>("JSWUpdateInfo")(page++, 1, percent, 0, 30 - static_cast<INT>(i), &ink);
    host.pump();
  }
  host.entry<NoArguments>("JSWTerminate")();
  host.pump();
  return 0;
}
