// Start-up and shut-down, and the table of live objects.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/objects.h"

#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

namespace Gdiplus {
namespace {

struct Library {
  std::mutex lock;
  std::set<ULONG_PTR> tokens;
  ULONG_PTR nextToken = 1;
  // Keyed by address: a pointer from the caller is looked up, never followed.
  std::unordered_map<const void*, std::unique_ptr<internal::Object>> objects;
};

Library& library() {
  static Library* instance = new Library;  // outlives every static object that may still delete
  return *instance;
}

Status hook(ULONG_PTR* token) {
  if (token) *token = 0;
  return Ok;
}
void unhook(ULONG_PTR) {}

}  // namespace

namespace internal {

Status checkSize(long long width, long long height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return OutOfMemory;
  if (static_cast<unsigned long long>(width) * static_cast<unsigned long long>(height) * 4 > platform::ImageByteLimit())
    return OutOfMemory;
  return Ok;
}

Status newImage(long long width, long long height, Image** result) {
  if (Status status = checkSize(width, height)) return status;
  auto bitmap = std::make_unique<Image>();
  bitmap->width = bitmap->pixelWidth = static_cast<int>(width);
  bitmap->height = bitmap->pixelHeight = static_cast<int>(height);
  try {
    bitmap->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  *result = bitmap.release();
  return Ok;
}

void add(Object* object) {
  Library& l = library();
  std::lock_guard<std::mutex> guard(l.lock);
  l.objects.emplace(object->handle(), std::unique_ptr<Object>(object));
}

bool remove(Object* object) {
  std::unique_ptr<Object> gone;  // deleted outside the lock
  Library& l = library();
  {
    std::lock_guard<std::mutex> guard(l.lock);
    auto it = l.objects.find(object->handle());
    if (it == l.objects.end()) return false;
    gone = std::move(it->second);
    l.objects.erase(it);
  }
  return true;
}

Object* find(const void* pointer, Kind kind) {
  if (!pointer) return nullptr;
  Library& l = library();
  std::lock_guard<std::mutex> guard(l.lock);
  auto it = l.objects.find(pointer);
  if (it == l.objects.end() || it->second->kind != kind) return nullptr;
  return it->second.get();
}

std::size_t liveObjectCount() {
  Library& l = library();
  std::lock_guard<std::mutex> guard(l.lock);
  return l.objects.size();
}

bool started() {
  Library& l = library();
  std::lock_guard<std::mutex> guard(l.lock);
  return !l.tokens.empty();
}

}  // namespace internal

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  if (input->SuppressBackgroundThread) {
    if (!output) return InvalidParameter;
    output->NotificationHook = hook;
    output->NotificationUnhook = unhook;
  }
  Library& l = library();
  std::lock_guard<std::mutex> guard(l.lock);
  *token = l.nextToken++;
  l.tokens.insert(*token);
  return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
  Library& l = library();
  std::lock_guard<std::mutex> guard(l.lock);
  l.tokens.erase(token);
}

}  // namespace Gdiplus
