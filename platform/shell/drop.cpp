// Dropped files: an HDROP is the HGLOBAL of a DROPFILES block, made by
// dropFiles (or another process's clipboard or drag) and freed by
// DragFinish. Blocks of other processes are read within their size only.
#include "platform/shell/shell.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

HGLOBAL blockOf(HDROP drop) { return reinterpret_cast<HGLOBAL>(drop); }

// Reads the names of the list that starts at `offset`; false when the list
// is not ended within the block or a name is MAX_PATH characters or more.
bool readNames(const BYTE* bytes, std::size_t size, std::size_t offset, bool wide, std::vector<std::string>& files) {
  // Bytes per character; a wide list is read two bytes at a time.
  const std::size_t unit = wide ? 2 : 1;
  std::size_t at = offset;
  for (;;) {
    std::u16string wideName;
    std::string name;
    for (;;) {
      // Checked before each character, so a list without its end stops at the block's edge. In a
      // wide list a single byte left over fails here too, as at + 2 passes the size.
      if (at + unit > size) return false;
      if (wide) {
        char16_t c = 0;
        // Copied rather than read through a pointer, because the offset comes from the block and
        // may be odd.
        std::memcpy(&c, bytes + at, 2);
        at += 2;
        if (!c) break;
        wideName.push_back(c);
      } else {
        const char c = static_cast<char>(bytes[at++]);
        if (!c) break;
        name.push_back(c);
      }
      // Checked as the name grows, so a long run without a NUL is given up at 260 characters; 259
      // still pass.
      if (wideName.size() >= MAX_PATH || name.size() >= MAX_PATH) return false;
    }
    // An empty name is the second NUL that ends the list. A list that starts with it is a valid
    // list of no files.
    if (wideName.empty() && name.empty()) return true;
    if (wide) {
      char converted[MAX_PATH * 2] = {};
      const int length = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const WCHAR*>(wideName.data()),
                                             static_cast<int>(wideName.size()), converted, sizeof converted - 1,
                                             nullptr, nullptr);
      // Measured again in bytes, since a wide character may take more than one: 200 characters of
      // two bytes each make 400 and are refused. A name too long for the buffer makes the
      // conversion return 0, which is refused as well.
      if (length <= 0 || length >= static_cast<int>(MAX_PATH)) return false;
      name.assign(converted, static_cast<std::size_t>(length));
    }
    files.push_back(std::move(name));
  }
}

// The header of a block, false when it is none.
bool headerOf(HGLOBAL block, DROPFILES& header) {
  if (!block || GlobalSize(block) < sizeof(DROPFILES)) return false;
  const void* bytes = GlobalLock(block);
  if (!bytes) return false;
  // The header is copied out, so the callers need no lock to use it.
  std::memcpy(&header, bytes, sizeof header);
  GlobalUnlock(block);
  return true;
}

}  // namespace

void DragAcceptFiles(HWND window, BOOL accept) {
  const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
  SetWindowLongA(
      window, GWL_EXSTYLE,
      accept ? (style | static_cast<LONG>(WS_EX_ACCEPTFILES)) : (style & ~static_cast<LONG>(WS_EX_ACCEPTFILES)));
}

// Reads the list anew on each call. A bad block gives 0 for the count and for each name, and the
// caller's buffer is then left as it was.
UINT DragQueryFileA(HDROP drop, UINT index, LPSTR file, UINT size) {
  std::vector<std::string> files;
  if (!platform::shell::readDropFiles(blockOf(drop), files)) return 0;
  if (index == 0xFFFFFFFFu) return static_cast<UINT>(files.size());
  if (index >= files.size()) return 0;
  const std::string& name = files[index];
  // The length without the NUL; a caller needs one more for its buffer.
  if (!file) return static_cast<UINT>(name.size());
  if (size == 0) return 0;
  // One place is kept for the NUL: a name of 16 characters in a buffer of 8 gives 7 characters and
  // returns 7.
  const std::size_t length = std::min<std::size_t>(name.size(), size - 1);
  std::memcpy(file, name.data(), length);
  file[length] = '\0';
  return static_cast<UINT>(length);
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  DROPFILES header{};
  if (!point || !headerOf(blockOf(drop), header)) return FALSE;
  *point = header.pt;
  // FALSE here only says that the point lies outside the client area; the point has been written
  // all the same. With a bad block it is left untouched.
  return header.fNC ? FALSE : TRUE;
}

void DragFinish(HDROP drop) {
  if (drop) GlobalFree(blockOf(drop));
}

namespace platform::shell {

// Builds the names first, so the block can be allocated once at its full size. The caller owns the
// block until it hands it on; nullptr means there was no memory.
HGLOBAL makeDropFiles(const std::vector<std::string>& files, POINT point, bool nonClient, bool wide) {
  std::vector<BYTE> names;
  for (const std::string& file : files) {
    if (wide) {
      // A character takes at least one byte in the code page, so one place per byte is enough.
      std::vector<WCHAR> converted(file.size() + 1);
      const int length =
          file.empty() ? 0
                       : MultiByteToWideChar(CP_ACP, 0, file.data(), static_cast<int>(file.size()), converted.data(),
                                             static_cast<int>(converted.size()));
      const auto* bytes = reinterpret_cast<const BYTE*>(converted.data());
      names.insert(names.end(), bytes, bytes + static_cast<std::size_t>(length) * 2);
      names.insert(names.end(), 2, 0);
    } else {
      names.insert(names.end(), file.begin(), file.end());
      names.push_back(0);
    }
  }
  // The NUL that ends the list, as wide as its characters. The names "a" and "b" become a 0 b 0 0
  // when narrow: 5 bytes after the 20 of the header.
  names.insert(names.end(), wide ? 2 : 1, 0);
  HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
  if (!block) return nullptr;
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  DROPFILES header{};
  header.pFiles = sizeof(DROPFILES);
  header.pt = point;
  header.fNC = nonClient ? TRUE : FALSE;
  header.fWide = wide ? TRUE : FALSE;
  std::memcpy(bytes, &header, sizeof header);
  std::memcpy(bytes + sizeof header, names.data(), names.size());
  GlobalUnlock(block);
  return block;
}

bool readDropFiles(HGLOBAL block, std::vector<std::string>& files) {
  files.clear();
  DROPFILES header{};
  if (!headerOf(block, header)) return false;
  const std::size_t size = GlobalSize(block);
  // The offset comes from the block: names may not overlap the header and must start inside the
  // block. In a block of 25 bytes, 20 to 24 will do.
  if (header.pFiles < sizeof(DROPFILES) || header.pFiles >= size) return false;
  const auto* bytes = static_cast<const BYTE*>(GlobalLock(block));
  if (!bytes) return false;
  const bool read = readNames(bytes, size, header.pFiles, header.fWide != 0, files);
  GlobalUnlock(block);
  // All or nothing: names read before the fault was met are not handed out.
  if (!read) files.clear();
  return read;
}

bool dropFiles(HWND window, POINT client, const std::vector<std::string>& files) {
  if (!IsWindow(window) || !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) return false;
  RECT area{};
  GetClientRect(window, &area);
  // The client area starts at 0, 0 and its right and bottom are just outside: with a width of 200,
  // x = 199 is inside and 200 counts as the frame.
  const bool inClient = client.x >= 0 && client.y >= 0 && client.x < area.right && client.y < area.bottom;
  HGLOBAL block = makeDropFiles(files, client, !inClient, false);
  if (!block) return false;
  // Once posted, the block belongs to the receiver, who ends it with DragFinish. It is freed here
  // only when the post failed.
  if (PostMessageA(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0)) return true;
  GlobalFree(block);
  return false;
}

}  // namespace platform::shell
