// The paper sizes of the preferences' size lists (plain, banner, borderless
// and the short list of two), each with the edition option that offers it,
// its text, its paper code and its small pictures; and which paper codes
// the preferences know at all.
#pragma once

#include "platform/base/base.h"

#include <span>

namespace prefs {

struct PaperSize {
  const char* option;
  UINT text;
  LONG code;
  UINT landscape;
  UINT portrait;
};

std::span<const PaperSize> PlainPaperSizes();
std::span<const PaperSize> BannerPaperSizes();
std::span<const PaperSize> BorderlessPaperSizes();
std::span<const PaperSize> ShortPaperSizes();

// The photo card sizes of the paper and media page.
inline constexpr LONG kFirstPhotoCardSize = 291;
inline constexpr LONG kLastPhotoCardSize = 293;

// A size of one of the lists, an envelope, a photo card size or the custom
// size, whatever the edition offers.
bool IsKnownPaperSize(LONG code);

}  // namespace prefs
