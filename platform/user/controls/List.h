// What the combo box needs from its list (a list box of the class
// "ComboLBox"). Private to the user module.
#pragma once

#include "platform/user/Window.h"

namespace platform::user {

// Ties a list to its combo box: the list then tells the combo box (not its
// own parent) what the user did, through kComboListNotify.
void attachListToCombo(HWND list, HWND combo);

// The list tells its combo box: wParam LBN_SELCHANGE (the selection moved)
// or kListSelectionDone (the user chose: the mouse went up over an item)
// or kListSelectionCancelled.
inline constexpr UINT kComboListNotify = 0x03F8;
inline constexpr WPARAM kListSelectionDone = 0x100;
inline constexpr WPARAM kListSelectionCancelled = 0x101;

}  // namespace platform::user
