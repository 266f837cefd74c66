#include "export/Common/RegistryPaths.h"

#include "platform/modules/modules.h"
#include "platform/registry/registry.h"

#include <cstring>
#include <string>

namespace {

// One row of the brand table, as the editions define it.
struct BrandRow {
  char code[3];
  char productKey[33];
  std::int32_t laser;
  char maker[20];
};
static_assert(sizeof(BrandRow) == 60);

constexpr BrandRow kBrands[12] = {
    {"qz", "CorvexaInkjet", 0, "Corvexa"}, {"tk", "OrnaInkJet", 0, "Orna"},
    {"ts", "TesvinInkJet", 0, "Tesvin"},   {"pn", "NuvelaInkjet", 0, "Nuvela"},
    {"qx", "QuorbexInkJet", 0, "Quorbex"}, {"kl", "BrimsolInkJet", 0, "Kelmo"},
    {"qr", "CorvexaLaser", 1, "Corvexa"},  {"wy", "WYXLaser", 1, "WYX"},
    {"gn", "QmxLaser", 1, "Generic"},      {"gn", "QmxScanner", 1, "Generic"},
    {"wy", "WYXScanner", 1, "WYX"},        {"wx", "DravikInkJet", 0, ""},
};

bool sameCode(const char* prefix, const BrandRow& row) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return lower(prefix[0]) == row.code[0] && lower(prefix[1]) == row.code[1] && prefix[0] && prefix[1];
}

void copyOut(char* out, const std::string& text) {
  const std::size_t length = std::min<std::size_t>(text.size(), MAX_PATH - 1);
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
}

}  // namespace

int getModulePrefix(HINSTANCE module, char* out) {
  if (!out) return 0;
  char fileName[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(module, fileName, MAX_PATH);
  if (length == 0) return 0;
  for (DWORD i = 0; i < length; ++i) {
    if (fileName[i] >= 'A' && fileName[i] <= 'Z') fileName[i] = static_cast<char>(fileName[i] - 'A' + 'a');
  }
  const char* base = std::strrchr(fileName, '\\');
  base = base ? base + 1 : fileName;
  std::strncpy(out, base, 4);
  out[4] = '\0';
  return 1;
}

int getProductRegistryKey(HINSTANCE module, char* out) {
  if (!out) return 0;
  char prefix[MAX_PATH] = {};
  if (!getModulePrefix(module, prefix)) return 0;
  for (const BrandRow& row : kBrands) {
    if (sameCode(prefix, row)) {
      copyOut(out, std::string("Software\\") + row.productKey);
      return 1;
    }
  }
  copyOut(out, kDefaultProductKeyPath);
  return 0;
}

int getQmxRoot(HINSTANCE module, char* out) {
  if (!out) return 0;
  // An unreadable prefix leaves the buffer alone: start from the fallback.
  char key[MAX_PATH] = {};
  copyOut(key, kDefaultProductKeyPath);
  getProductRegistryKey(module, key);
  copyOut(out, std::string(key) + "\\Qmx\\");
  return 1;
}

int getRegistryPath(HINSTANCE module, int scope, char* out) {
  if (!out) return 0;
  if (scope != 0 && scope != 1) {
    copyOut(out, kTemporaryRegistryPath);
    return 1;
  }
  char root[MAX_PATH] = {};
  getQmxRoot(module, root);
  if (scope == 1) {
    copyOut(out, std::string(root) + "Shared\\");
    return 1;
  }
  char prefix[MAX_PATH] = {};
  if (!getModulePrefix(module, prefix)) return 0;
  copyOut(out, std::string(root) + "Local\\" + prefix + "\\");
  return 1;
}

int isLaserBrand(HINSTANCE module) {
  char prefix[MAX_PATH] = {};
  if (!getModulePrefix(module, prefix)) return 0;
  for (const BrandRow& row : kBrands) {
    if (sameCode(prefix, row) && row.laser) return 1;
  }
  return 0;
}

int isSupportedVendor(HINSTANCE module, const std::string& deviceId) {
  char prefix[MAX_PATH] = {};
  if (!getModulePrefix(module, prefix)) return 0;
  const std::string edition = prefix;
  const int laser = isLaserBrand(module);
  auto names = [&](const BrandRow& row) { return row.laser == laser && deviceId.find(row.maker) != std::string::npos; };
  if (edition.find("gn") != std::string::npos) {
    for (const BrandRow& row : kBrands)
      if (names(row)) return 0;
    return 1;
  }
  for (const BrandRow& row : kBrands)
    if (names(row) && edition.find(row.code) != std::string::npos) return 1;
  return 0;
}

DWORD getRuntimeValue(HINSTANCE module, const char* name, const char* valueName, void* buffer, int size) {
  if (!name || !valueName || !buffer) return ERROR_INVALID_PARAMETER;
  char root[MAX_PATH] = {};
  if (!getQmxRoot(module, root)) return ERROR_NOT_FOUND;
  const std::string path = std::string(root) + "Local\\" + name + "\\Runtime";
  HKEY key = nullptr;
  LONG result = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key);
  if (result != ERROR_SUCCESS) return static_cast<DWORD>(result);
  DWORD length = size > 0 ? static_cast<DWORD>(size) : 0;
  result = RegQueryValueExA(key, valueName, nullptr, nullptr, static_cast<BYTE*>(buffer), &length);
  RegCloseKey(key);
  return static_cast<DWORD>(result);
}

DWORD getRuntimeLong(HINSTANCE module, const char* name, const char* valueName, DWORD* value) {
  return getRuntimeValue(module, name, valueName, value, sizeof(DWORD));
}

DWORD GetLocalizedString(HINSTANCE module, const char* prefix, const char* valueName, char* buffer, int size) {
  return getRuntimeValue(module, prefix, valueName, buffer, size);
}
