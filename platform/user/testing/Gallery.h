// The gallery of dialogs: one helper that every dialog test calls with its
// window once the window shows what a person would see. Where the
// environment variable PNQT_GALLERY names a folder (scripts/gallery sets
// it), the window is saved there as "<name>.png"; in every run its labels
// are checked: a static, button, check box, radio button or group box
// whose text is wider or taller than its control is a clipped label, and
// each one found is also written to "clipped.txt" in the gallery folder.
// Where the folder is named, the picture is also checked for what a person
// would see unpainted, written to "unpainted.txt" (scripts/gallery fails on
// it): a control that draws a picture (an owner-drawn button or static, a
// bitmap or icon static) whose area shows the colour around it but for a
// few pixels (a caption without its face; a small picture standing apart
// beside its caption, as a link's icon, is a picture), and a square of 16
// pixels or more that is pure black and that nothing paints: laid over with
// another colour and painted again, the window leaves it in that colour (a
// black that its paint draws again, as a scanned page's, is its own).
#pragma once

#include "platform/user/user.h"

#include <string>
#include <vector>

namespace platform::user::testing {

// A control of the window that its window draws flat or as its text alone
// on purpose (a menu button of one colour, a link without an icon), and
// why: the check of pictures leaves it out, and the gallery lists it with
// its reason in "meant-flat.txt".
struct MeantFlat {
  int id;
  std::string reason;
};

// Answers the clipped labels of the window (empty when every label fits),
// named with their control, text and sizes, so that a test can show them:
//   EXPECT_EQ(galleryPicture(dialog, "monitorui-add-port"), std::vector<std::string>{});
// The name is a file name (no folder). A picture that cannot be saved is
// reported as a defect too.
std::vector<std::string> galleryPicture(HWND window, const std::string& name,
                                        const std::vector<MeantFlat>& meantFlat = {});

// The unpainted areas of a window of this process as the gallery checks
// them, each named with its control (or place) and size; a control named
// in `meantFlat` that shows no picture is not one of them.
std::vector<std::string> unpaintedAreas(HWND window, const std::vector<MeantFlat>& meantFlat = {});

}  // namespace platform::user::testing
