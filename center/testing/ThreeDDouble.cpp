// The 3D effects library's double: the seven entries answer from the
// root's settings and record their calls (ThreeDDouble.h). Built a second
// time without "TDI3DCalcBndRect" (THREED_WITHOUT_BOUNDS) for the center's
// check of an incomplete library.
#include "center/testing/ThreeDDouble.h"

#include "center/util/ThreeDLibrary.h"
#include "platform/files/files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace {

std::string rect(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "%ld,%ld,%ld,%ld", static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom));
  return text;
}

std::string text(const char* value) { return value ? value : "(null)"; }

int answer(const char* entry) {
  return std::atoi(platform::rootSetting(std::string("3dresult_") + entry, "0").c_str());
}

void record(const std::string& line) {
  HANDLE file = CreateFileA(center::testing::kThreeDLog, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string entry = line + "\n";
  DWORD written = 0;
  WriteFile(file, entry.data(), static_cast<DWORD>(entry.size()), &written, nullptr);
  CloseHandle(file);
}

std::string numbers(int a, int b, int c) {
  return std::to_string(a) + "|" + std::to_string(b) + "|" + std::to_string(c);
}

std::string files(char** list, int count) {
  std::string joined = std::to_string(count);
  for (int i = 0; i < count; ++i) joined += "|" + text(list[i]);
  return joined;
}

void made(int* count) {
  if (count) *count = std::atoi(platform::rootSetting("3dmade", "1").c_str());
}

}  // namespace

extern "C" {

int TDIMotionPreview(char** list, int count, char* out, int* pictures, int a, int b, int c) {
  record("TDIMotionPreview|" + files(list, count) + "|" + text(out) + "|" + numbers(a, b, c));
  made(pictures);
  return answer("TDIMotionPreview");
}

int TDIMotionPrint(char** list, int count, char* out, int a, int b, int c, int reserved1, int reserved2) {
  record("TDIMotionPrint|" + files(list, count) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         std::to_string(reserved1) + "|" + std::to_string(reserved2));
  return answer("TDIMotionPrint");
}

int TDI3DPreview(char* first, char* second, char* out, int* pictures, int a, int b, int c, RECT bounds, RECT area) {
  record("TDI3DPreview|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         rect(bounds) + "|" + rect(area));
  made(pictures);
  return answer("TDI3DPreview");
}

int TDI3DPrint(char* first, char* second, char* out, int a, int b, int c, int reserved1, int reserved2, RECT bounds,
               RECT area) {
  record("TDI3DPrint|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         std::to_string(reserved1) + "|" + std::to_string(reserved2) + "|" + rect(bounds) + "|" + rect(area));
  return answer("TDI3DPrint");
}

int TDIMorphPreview(char* first, char* second, char* out, int* pictures, int a, int b, int c) {
  record("TDIMorphPreview|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c));
  made(pictures);
  return answer("TDIMorphPreview");
}

int TDIMorphPrint(char* first, char* second, char* out, int a, int b, int c, int reserved1, int reserved2) {
  record("TDIMorphPrint|" + text(first) + "|" + text(second) + "|" + text(out) + "|" + numbers(a, b, c) + "|" +
         std::to_string(reserved1) + "|" + std::to_string(reserved2));
  return answer("TDIMorphPrint");
}

#ifndef THREED_WITHOUT_BOUNDS
int TDI3DCalcBndRect(char* second, RECT* bounds) {
  record("TDI3DCalcBndRect|" + text(second));
  long l = 10, t = 20, r = 310, b = 420;
  std::sscanf(platform::rootSetting("3dbounds", "10,20,310,420").c_str(), "%ld,%ld,%ld,%ld", &l, &t, &r, &b);
  if (bounds) *bounds = RECT{static_cast<LONG>(l), static_cast<LONG>(t), static_cast<LONG>(r), static_cast<LONG>(b)};
  return answer("TDI3DCalcBndRect");
}
#endif

}  // extern "C"

// Each entry's type is the one the center calls it through.
static_assert(std::is_same_v<decltype(&TDIMotionPreview), TDIMotionPreviewFunction>);
static_assert(std::is_same_v<decltype(&TDIMotionPrint), TDIMotionPrintFunction>);
static_assert(std::is_same_v<decltype(&TDI3DPreview), TDI3DPreviewFunction>);
static_assert(std::is_same_v<decltype(&TDI3DPrint), TDI3DPrintFunction>);
static_assert(std::is_same_v<decltype(&TDIMorphPreview), TDIMorphPreviewFunction>);
static_assert(std::is_same_v<decltype(&TDIMorphPrint), TDIMorphPrintFunction>);
