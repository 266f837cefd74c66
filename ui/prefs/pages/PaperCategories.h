// The paper category word of the settings (dmPaperCategory): plain paper
// is 0, the others one flag each.
#pragma once

#include "platform/base/base.h"

namespace prefs {

inline constexpr LONG kEnvelopeCategory = static_cast<LONG>(0x80000000u);
inline constexpr LONG kBannerCategory = 0x40000000;
inline constexpr LONG kBorderlessCategory = 0x10000000;
inline constexpr LONG kBannerOrBorderless = kBannerCategory | kBorderlessCategory;
inline constexpr LONG kSpecialCategories = kEnvelopeCategory | kBannerCategory | kBorderlessCategory;

}  // namespace prefs
