// What the test driver does inside the process that owns a window: wait
// until the input queued for it was taken, ask and move the focus of its
// thread, read item texts, render it into a PNG. The driver calls these
// directly for windows of its own process; for a window of another
// process, that process's port runs them on its driver thread (see
// MessagePort.h). Private to the user module and its test driver.
#pragma once

#include "platform/user/user.h"

#include <functional>
#include <string>
#include <vector>

namespace platform::user::driving {

// Whether a menu of this process shows (a visible window of class "#32768").
bool menuShows();
// How many menu calls (TrackPopupMenu, a menu bar's loop) of the thread have
// returned, each after posting its command; it moves once the command is in
// the owner's queue. Answers a number no call gives once the thread is gone.
std::uint64_t menuLoopsEnded(DWORD threadId);
// Waits until the thread of `window` has taken and handled the input queued
// for it, or the input closed the window or hid its top-level window, or
// (with `menuShowed`) the menus closed, or `abandon` holds. False when the
// time ran out first.
bool settle(HWND window, bool menuShowed, DWORD timeout, const std::function<bool()>& abandon = {});
// The focus of the window's thread (NULL for none, or when the thread did
// not answer in time).
HWND focusOf(HWND window, DWORD timeout);
// Gives the window the focus on its thread, as the keyboard interface of
// its dialog moves it (a focused push button becomes the default one).
bool focusOn(HWND window, DWORD timeout);
// The item texts of a list box, combo box, tab control, list view, tree
// view or shown menu.
std::vector<std::string> itemTexts(HWND control);
// Renders the window with its frame and saves it as a PNG file of the host.
bool saveAsPng(HWND window, const std::string& hostPath);
// The labels of the window's shown statics, buttons, check boxes, radio
// buttons and group boxes that are wider or taller than the room their
// control gives them, each named with its class, id, text and sizes.
std::vector<std::string> clippedLabels(HWND window);

}  // namespace platform::user::driving
