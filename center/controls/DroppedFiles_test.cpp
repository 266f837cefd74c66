// DROPFILES blocks as they arrive from another process: read within the
// block, with the width their flag gives; a name too long for a frame's
// buffer is skipped, never cut.
#include "center/controls/DroppedFiles.h"

#include "platform/shell/shell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace dropped_files_test {
namespace {

using center::controls::droppedFileNames;

// A block of `size` bytes (0: just what it holds) with the header and the
// bytes after it.
HGLOBAL block(DWORD offset, BOOL wide, const std::vector<BYTE>& names, SIZE_T size = 0) {
  const SIZE_T bytes = size ? size : sizeof(DROPFILES) + names.size();
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  auto* at = static_cast<BYTE*>(GlobalLock(handle));
  DROPFILES header{};
  header.pFiles = offset;
  header.fWide = wide;
  // A block smaller than the header takes only the part that fits, as in the row with 12 bytes.
  std::memcpy(at, &header, std::min<SIZE_T>(bytes, sizeof header));
  if (bytes > sizeof header)
    std::memcpy(at + sizeof header, names.data(), std::min(bytes - sizeof header, names.size()));
  GlobalUnlock(handle);
  return handle;
}

// Each name with its NUL, then one more NUL to end the list: "a" and "b" give the bytes a, 0, b,
// 0, 0.
std::vector<BYTE> narrow(const std::vector<std::string>& names) {
  std::vector<BYTE> bytes;
  for (const auto& name : names) {
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
  }
  bytes.push_back(0);
  return bytes;
}

// The same list in two-byte units, low byte first. The high byte is always 0, so this holds for
// ASCII names only.
std::vector<BYTE> wide(const std::vector<std::string>& names) {
  std::vector<BYTE> bytes;
  for (const auto& name : names) {
    for (char c : name) {
      bytes.push_back(static_cast<BYTE>(c));
      bytes.push_back(0);
    }
    bytes.push_back(0);
    bytes.push_back(0);
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Frees the block after reading it, so a handle can be passed here only once.
std::vector<std::string> read(HGLOBAL handle) {
  std::vector<std::string> names;
  for (const CString& name : droppedFileNames(handle)) names.emplace_back(name.GetString());
  GlobalFree(handle);
  return names;
}

TEST(DroppedFilesTest, ReadsNamesWithinTheBlockAndSkipsOnesTooLongForAFrame) {
  const std::string longName = "C:\\" + std::string(256, 'a') + ".jpg";  // 263 characters
  // 3 and 255 characters make 258; names are kept up to 259 and skipped from 260 on.
  const std::string longest = "C:\\" + std::string(255, 'b');            // 258: still fits
  struct Row {
    const char* what;
    HGLOBAL handle;
    std::vector<std::string> names;
  };
  // DROPFILES takes 20 bytes, so offset 20 puts the names right after the header, while 8 points
  // into it and 4000 past the end. The odd wide block is 23 bytes long: after the C at 20 the next
  // unit would need bytes 22 and 23, so the name never ends and none is given. In the rows with a
  // name too long, the names around it must still come out, in their order.
  const Row rows[] = {
      {"the album's private format", block(20, FALSE, narrow({"C:\\Photos\\a.jpg"})), {"C:\\Photos\\a.jpg"}},
      {"the shell's wide names", block(20, TRUE, wide({"C:\\a.jpg", "C:\\b.png"})), {"C:\\a.jpg", "C:\\b.png"}},
      {"a name too long is skipped",
       block(20, FALSE, narrow({"C:\\a.jpg", longName, longest})),
       {"C:\\a.jpg", longest}},
      {"a wide name too long is skipped", block(20, TRUE, wide({longName, "C:\\c.bmp"})), {"C:\\c.bmp"}},
      {"the offset inside the header", block(8, FALSE, narrow({"C:\\a.jpg"})), {}},
      {"the offset past the block", block(4000, FALSE, narrow({"C:\\a.jpg"})), {}},
      {"a name not ended in the block", block(20, FALSE, {'C', ':', '\\', 'x'}), {}},
      {"a block shorter than its header", block(20, FALSE, {}, 12), {}},
      {"an odd wide block", block(20, TRUE, {'C', 0, ':'}), {}},
  };
  for (const Row& row : rows) {
    // Names the row in a failure's message, as the loop shares one check.
    SCOPED_TRACE(row.what);
    EXPECT_EQ(read(row.handle), row.names);
  }
  // No block at all gives an empty list; it is checked apart from the rows, which all hold a real
  // block.
  EXPECT_TRUE(droppedFileNames(nullptr).empty());
}

}  // namespace
}  // namespace dropped_files_test
