// The media types of the settings' paper group (dmMediaType) that the
// paper and quality pages name.
#pragma once

#include "platform/base/base.h"

namespace prefs {

inline constexpr LONG kPlainMedia = 1;
inline constexpr LONG kTransparencyMedia = 2;
inline constexpr LONG kGlossyMedia = 3;
inline constexpr LONG kAutomaticMedia = 257;
inline constexpr LONG kIronOnMedia = 258;
inline constexpr LONG kEnvelopeMedia = 259;
inline constexpr LONG kBannerMedia = 260;
inline constexpr LONG kCoatedMedia = 261;
inline constexpr LONG kCardStockMedia = 262;
inline constexpr LONG kPhotoCardsMedia = 263;

}  // namespace prefs
