// The controls of the libraries' windows that are drawn flat or as their
// text alone on purpose, with the reason, for the gallery's check of
// pictures (galleryPicture's third argument).
#pragma once

#include "platform/user/testing/Gallery.h"

#include <vector>

namespace ui::testing {

// The preferences' main dialog: its three menu buttons are a filled
// rectangle, a caption and a triangle, raised only under the mouse or the
// focus.
inline const std::vector<platform::user::testing::MeantFlat> kPreferencesMenuButtons = {
    {5049, "a menu button is drawn without pictures: one colour, its caption and a triangle"},
    {5048, "a menu button is drawn without pictures: one colour, its caption and a triangle"},
    {5050, "a menu button is drawn without pictures: one colour, its caption and a triangle"},
};

// The utility window's troubleshooting page: the solution links that the
// printer's state chooses are given no pictures, only their texts.
inline const std::vector<platform::user::testing::MeantFlat> kTroubleshootingSolutionLinks = {
    {6052, "a solution link is its text alone"},
    {6053, "a solution link is its text alone"},
    {6204, "a solution link is its text alone"},
};

}  // namespace ui::testing
