// Operations on the shell's item-identifier lists for the center's folder
// tree: measuring, joining and copying lists, display names, icons and
// the context menu.
// Every list made here comes from the shell's allocator; the caller frees
// it with the same allocator.
#pragma once

#include "platform/shell/shell.h"

class CShellPidl {
 public:
  // The item after the first.
  LPITEMIDLIST Next(LPCITEMIDLIST list);
  // 0 for null; else every item's count and the terminator's two bytes.
  UINT GetSize(LPCITEMIDLIST list);
  // Zero-filled; null when the allocator cannot be had or runs out.
  LPITEMIDLIST CreatePidl(UINT size);
  // The items of `first` (none for null) followed by `second` (null is the
  // empty list) with its terminator; null when out of memory.
  LPITEMIDLIST ConcatPidls(LPCITEMIDLIST first, LPCITEMIDLIST second);
  // The first item and the two bytes after it, made with `allocator`.
  LPITEMIDLIST CopyITEMID(LPMALLOC allocator, LPITEMIDLIST list);
  // The item's name as the folder gives it, into `out` (MAX_PATH bytes);
  // a wide name in the ANSI code page. FALSE on failure.
  BOOL GetName(LPSHELLFOLDER folder, LPITEMIDLIST list, DWORD flags, char* out);
  // The absolute list of an item of `folder`, through its parsing name;
  // null on any failure.
  LPITEMIDLIST GetFullyQualPidl(LPSHELLFOLDER folder, LPITEMIDLIST list);
  // Shows the item's context menu cut to its Paste command at the screen
  // point (the cursor's when null) and carries out what the user picks.
  // FALSE when the menu cannot be had or the command fails; TRUE also
  // when nothing was picked.
  BOOL DoTheMenuThing(HWND owner, LPSHELLFOLDER folder, LPITEMIDLIST item, LPPOINT point);
  // The picture index the shell gives the absolute list (the caller's
  // flags with SHGFI_PIDL); -1 when the shell cannot tell.
  int GetItemIcon(LPITEMIDLIST list, UINT flags);
};
