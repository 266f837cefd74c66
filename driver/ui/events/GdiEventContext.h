// The device context of a document event as GDI gives it: escapes through
// the engine's escape call, font families from the context.
#pragma once

#include "driver/ui/events/DocumentEvents.h"
#include "platform/gdi/gdi.h"

namespace driver::ui {

class GdiEventContext : public EventDeviceContext {
 public:
  explicit GdiEventContext(HDC dc) : dc_(dc) {}
  // 0 (not supported) while the library has no escape call.
  int escape(DWORD code, int inputSize, const void* input, int outputSize, void* output) override;
  std::vector<FontFamily> fontFamilies() override;

 private:
  HDC dc_;
};

}  // namespace driver::ui
