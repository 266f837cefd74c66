/*
 * Duplicates a template item's texts: copyItemWithinLengths clones the struct, gives it its own
 * four texts through copyItemText, and hands the result over only once all the allocations have
 * succeeded.
 */
#include "center/controls/ItemTexts.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace center::controls {

int itemTextLength(const char* text, int stored) {
  if (text == nullptr || stored <= 0) return 0;
  const void* end = std::memchr(text, '\0', static_cast<std::size_t>(stored));
  // The text "abc" stored as 10 gives 3; "abcdef" stored as 4 has no end within reach and gives 4.
  return end ? static_cast<int>(static_cast<const char*>(end) - text) : stored;
}

char* copyItemText(const char* text, int stored) {
  if (text == nullptr) return nullptr;
  // A non-null text of length 0 still gets one byte, so it comes back as an empty string, not as
  // null.
  const auto length = static_cast<std::size_t>(itemTextLength(text, stored));
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  if (copy == nullptr) throw std::bad_alloc();
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

int copyItemWithinLengths(const TemplateItem* from, TemplateItem& to) {
  if (from == nullptr) return 0;
  TemplateItem copy = *from;
  // The struct copy shares the source's pointers. With them cleared first, a failure part way lets
  // DeleteTemplateItem see only the copies made here and none of the source's texts.
  copy.lpPathStr = copy.lpTextStr = copy.lpBkgndPathStr = copy.szReserved = nullptr;
  try {
    copy.lpPathStr = copyItemText(from->lpPathStr, from->iszPathStr);
    copy.lpTextStr = copyItemText(from->lpTextStr, from->iszTextSize);
    copy.lpBkgndPathStr = copyItemText(from->lpBkgndPathStr, from->iszBkgndPathStr);
    copy.szReserved = copyItemText(from->szReserved, from->iszReserved);
  } catch (const std::bad_alloc&) {
    CQZVTemplate().DeleteTemplateItem(&copy);
    return 0;
  }
  copy.iszPathStr = itemTextLength(from->lpPathStr, from->iszPathStr);
  copy.iszTextSize = itemTextLength(from->lpTextStr, from->iszTextSize);
  copy.iszBkgndPathStr = itemTextLength(from->lpBkgndPathStr, from->iszBkgndPathStr);
  copy.iszReserved = itemTextLength(from->szReserved, from->iszReserved);
  to = copy;
  return 1;
}

}  // namespace center::controls
