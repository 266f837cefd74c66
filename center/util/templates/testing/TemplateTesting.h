// Templates for the template tests: records built in a line or two, owned
// by a guard that frees them as the library does, and a file's bytes.
#pragma once

#include "center/util/templates/QZVTemplate.h"
#include "platform/base/base.h"
#include "platform/files/files.h"
#include "platform/files/testing/FileHelpers.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace center::util::testing {

inline char* text(const char* value) {
  const std::size_t length = std::strlen(value);
  auto* copy = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(copy, value, length + 1);
  return copy;
}

// A template of w x h millimetres with `frames` empty picture frames
// (z-order = index), named `name`.
inline QZVTemplate* newTemplate(float w, float h, int frames, const char* name = "Plain") {
  auto* t = static_cast<QZVTemplate*>(std::calloc(1, sizeof(QZVTemplate)));
  t->fTemplateCx = w;
  t->fTemplateCy = h;
  t->iResolution = 100;
  t->rgbBkgnd = RGB(255, 255, 255);
  std::strncpy(t->lpTempString, name, sizeof t->lpTempString - 1);
  t->iNumTemplateItems = frames;
  if (frames > 0) t->lpTemplateItemArray = static_cast<TemplateItem*>(std::calloc(frames, sizeof(TemplateItem)));
  for (int i = 0; i < frames; ++i) {
    TemplateItem& item = t->lpTemplateItemArray[i];
    item.iZorder = i;
    item.bkMode = 2;
    item.rgbBkgnd = RGB(255, 255, 255);
    item.outFRect = FRECT{10.0f * i, 10.0f * i, 10.0f * i + 20, 10.0f * i + 20};
  }
  return t;
}

inline void setText(TemplateItem& item, const char* value) {
  std::free(item.lpTextStr);
  item.lpTextStr = text(value);
  item.iszTextSize = static_cast<int>(std::strlen(value));
}

inline void setPath(TemplateItem& item, const char* value) {
  std::free(item.lpPathStr);
  item.lpPathStr = text(value);
  item.iszPathStr = static_cast<int>(std::strlen(value));
}

// A picture frame of `path` showing its cut-out `crop` by `show` in `out`.
inline void setPicture(TemplateItem& item, const char* path, int show, FRECT crop, FRECT out) {
  item.dwType = kTemplateItemPicture;
  item.iShowImage = show;
  item.cropFRect = crop;
  item.outFRect = out;
  setPath(item, path);
}

// Two 0xRRGGBB colours that differ by at most `tolerance` in each part.
inline bool nearColour(DWORD a, DWORD b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int x = static_cast<int>((a >> shift) & 0xFF);
    const int y = static_cast<int>((b >> shift) & 0xFF);
    if (x - y > tolerance || y - x > tolerance) return false;
  }
  return true;
}

// Frees a template made here or copied by the library.
struct TemplateGuard {
  QZVTemplate* t;
  ~TemplateGuard() {
    CQZVTemplate records;
    records.DeleteTemplate(t, 1);
  }
};

// Frees the block of ReadQZVTemplate.
struct ReadGuard {
  QZVTemplate* block = nullptr;
  int count = 0;
  ~ReadGuard() {
    for (int i = 0; block != nullptr && i < count; ++i) freeTemplateContents(block[i]);
    std::free(block);
  }
};

// The host file of a path on drive C.
inline std::string hostPath(const std::string& windowsPath) {
  std::string path = platform::rootPath() + "/drive_c/" + windowsPath.substr(3);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

inline std::vector<char> fileBytes(const std::string& windowsPath) {
  return platform::testing::hostFileBytes<std::vector<char>>(hostPath(windowsPath));
}

inline bool writeBytes(const std::string& windowsPath, const std::vector<char>& bytes) {
  HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE;
  CloseHandle(file);
  return ok && written == bytes.size();
}

}  // namespace center::util::testing
