// The HID library's calls on an open HID interface: its attributes, serial
// number string and capabilities, as its peer published them.
#include "platform/devices/DeviceFile.h"
#include "platform/devices/devices.h"

#include <cstring>
#include <mutex>
#include <set>

struct HidPreparsedData {
  HIDP_CAPS caps;
};

namespace {

using platform::devices::DeviceFile;

std::shared_ptr<DeviceFile> hidFile(HANDLE device) {
  const auto object = platform::lookupHandle(device);
  if (!object) return nullptr;  // ERROR_INVALID_HANDLE is set
  auto file = std::dynamic_pointer_cast<DeviceFile>(object);
  if (!file || !file->hid()) {
    SetLastError(ERROR_INVALID_FUNCTION);
    return nullptr;
  }
  if (const DWORD failure = file->failure()) {
    SetLastError(failure == ERROR_INVALID_HANDLE ? ERROR_INVALID_HANDLE : ERROR_GEN_FAILURE);
    return nullptr;
  }
  return file;
}

// Preparsed data handed out and not yet freed: anything else given to
// HidP_GetCaps or HidD_FreePreparsedData is refused, not followed.
std::mutex preparsedMutex;
std::set<const HidPreparsedData*>& livePreparsed() {
  static auto* instance = new std::set<const HidPreparsedData*>;
  return *instance;
}

std::u16string utf16Of(const std::string& text) {
  std::u16string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    char32_t code = 0xFFFD;
    std::size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c >> 5) == 0x6 || (c >> 4) == 0xE || (c >> 3) == 0x1E) {
      length = (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
      if (i + length <= text.size()) {
        code = c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
          const auto next = static_cast<unsigned char>(text[i + k]);
          if ((next >> 6) != 0x2) {
            code = 0xFFFD;
            length = k;
            break;
          }
          code = (code << 6) | (next & 0x3F);
        }
      } else {
        length = text.size() - i;
      }
    }
    i += length;
    if (code >= 0x10000 && code <= 0x10FFFF) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(code > 0xFFFF ? char16_t{0xFFFD} : static_cast<char16_t>(code));
    }
  }
  return out;
}

}  // namespace

void HidD_GetHidGuid(LPGUID hidGuid) {
  if (hidGuid) *hidGuid = GUID_DEVINTERFACE_HID;
}

BOOLEAN HidD_GetAttributes(HANDLE device, PHIDD_ATTRIBUTES attributes) {
  const auto file = hidFile(device);
  if (!file) return FALSE;
  if (!attributes) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  attributes->Size = sizeof(HIDD_ATTRIBUTES);
  attributes->VendorID = file->hid()->vendorId;
  attributes->ProductID = file->hid()->productId;
  attributes->VersionNumber = file->hid()->versionNumber;
  return TRUE;
}

BOOLEAN HidD_GetSerialNumberString(HANDLE device, PVOID buffer, ULONG bufferLength) {
  const auto file = hidFile(device);
  if (!file) return FALSE;
  if (file->hid()->serialNumber.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string serial = utf16Of(file->hid()->serialNumber);
  const std::size_t needed = (serial.size() + 1) * sizeof(char16_t);
  if (!buffer || bufferLength < needed) {
    SetLastError(ERROR_INVALID_USER_BUFFER);
    return FALSE;
  }
  std::memcpy(buffer, serial.c_str(), needed);
  return TRUE;
}

BOOLEAN HidD_GetPreparsedData(HANDLE device, PHIDP_PREPARSED_DATA* preparsedData) {
  const auto file = hidFile(device);
  if (!file) return FALSE;
  if (!preparsedData) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* data = new HidPreparsedData{};
  const auto& hid = *file->hid();
  data->caps.Usage = hid.usage;
  data->caps.UsagePage = hid.usagePage;
  data->caps.InputReportByteLength = hid.inputReportByteLength;
  data->caps.OutputReportByteLength = hid.outputReportByteLength;
  data->caps.FeatureReportByteLength = hid.featureReportByteLength;
  data->caps.NumberLinkCollectionNodes = 1;
  {
    std::lock_guard lock(preparsedMutex);
    livePreparsed().insert(data);
  }
  *preparsedData = data;
  return TRUE;
}

BOOLEAN HidD_FreePreparsedData(PHIDP_PREPARSED_DATA preparsedData) {
  {
    std::lock_guard lock(preparsedMutex);
    if (livePreparsed().erase(preparsedData) == 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
  }
  delete preparsedData;
  return TRUE;
}

NTSTATUS HidP_GetCaps(PHIDP_PREPARSED_DATA preparsedData, PHIDP_CAPS capabilities) {
  std::lock_guard lock(preparsedMutex);
  if (!capabilities || livePreparsed().count(preparsedData) == 0) return HIDP_STATUS_INVALID_PREPARSED_DATA;
  *capabilities = preparsedData->caps;
  return HIDP_STATUS_SUCCESS;
}
