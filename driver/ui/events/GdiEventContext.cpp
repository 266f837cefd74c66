#include "driver/ui/events/GdiEventContext.h"

#include "driver/ui/events/EventsServices.h"
#include "platform/resources/resources.h"

namespace driver::ui {

int GdiEventContext::escape(DWORD code, int inputSize, const void* input, int outputSize, void* output) {
  const ExtEscapeFunction extEscape = Services().extEscape;
  if (!extEscape || !dc_) return 0;
  return extEscape(dc_, static_cast<int>(code), inputSize, static_cast<const char*>(input), outputSize,
                   static_cast<char*>(output));
}

std::vector<EventDeviceContext::FontFamily> GdiEventContext::fontFamilies() {
  std::vector<FontFamily> families;
  if (!dc_) return families;
  LOGFONTA all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(
      dc_, &all,
      [](const LOGFONTA* font, const TEXTMETRICA*, DWORD fontType, LPARAM parameter) -> int {
        auto* list = reinterpret_cast<std::vector<FontFamily>*>(parameter);
        list->push_back(FontFamily{platform::resources::fromAnsi(font->lfFaceName), fontType});
        return 1;
      },
      reinterpret_cast<LPARAM>(&families), 0);
  return families;
}

}  // namespace driver::ui
