// The summary of the current settings beside the main dialog's pages: an
// icon and a text for the print quality, an icon for the paper with its
// size and orientation, the media, an icon and a text for the layout, and
// two-sided printing. It is read from the settings manager at every paint
// of the main dialog, so it follows every change at once.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CTransStaticBmp.h"

#include <array>
#include <functional>
#include <string>

class PPDevModeManager;

// What the summary shows, as string and bitmap numbers of the companions;
// a bitmap 0 leaves its place empty, a paper text 0 stands for the custom
// size's dimensions.
struct PPSummary {
  UINT qualityText = 0;
  UINT qualityIcon = 0;
  UINT paperIcon = 0;
  UINT paperText = 0;
  UINT orientationText = 0;
  UINT mediaText = 0;
  UINT layoutIcon = 0;
  UINT layoutText = 0;
  UINT duplexText = 0;
};

class CSettingsSummary {
 public:
  // The summary's value lines, in the order quality, media, paper size,
  // orientation, layout, two-sided.
  using Lines = std::array<std::string, 6>;

  static PPSummary Of(PPDevModeManager& manager);
  static Lines TextsOf(PPDevModeManager& manager);
  // `text` shortened with "..." until it fits `width` with 4 pixels to
  // spare, by the widths `widthOf` measures; `textWidth` is the width of the
  // whole text. A text that fits comes back as it is; one of a single
  // character or none gets "..." without measuring; when nothing fits, the
  // first character and "..." remain.
  static std::string FitTextToWidth(const std::string& text, int width, int textWidth,
                                    const std::function<int(const std::string&)>& widthOf);

  // Takes the summary's controls of `dialog` after its initialisation.
  void Attach(CWnd* dialog);
  // Draws the icons on `memory` (the dialog's off-screen context) and sets
  // the value texts, each shortened to its control as the dialog's font
  // measures it.
  void Paint(PPDevModeManager& manager, CDC* memory, CFont* font);

 private:
  CWnd* m_pDialog = nullptr;
  CTransStaticBmp m_icons[3];
  UINT m_shownIcons[3] = {};
};
