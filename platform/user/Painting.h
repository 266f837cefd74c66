// Update regions of windows and the WM_PAINT they cause. Private to the
// user module.
//
// A window's update area is kept as one rectangle of its client
// coordinates (the union of what was invalidated); a thread's queue knows
// whether any of its windows has one, and GetMessageA then makes WM_PAINT
// for the first such window, front to back, parents before children.
#pragma once

#include "platform/user/Window.h"

namespace platform::user {

// Adds a rectangle of the window's client coordinates (null: all of it) to
// its update area; children without a clipping parent follow when
// `children` is true. Under the tree lock.
void invalidateLocked(Window* window, const RECT* rect, bool erase, bool children);
void validateLocked(Window* window, const RECT* rect);
// The first window of the thread that needs painting and matches the
// filter (null: any), or null. Under the tree lock.
HWND windowToPaintLocked(DWORD threadId, HWND filter);

// The default handling of DefWindowProcA (painting.cpp).
LRESULT eraseBackground(HWND window, HDC dc);
void defaultPaint(HWND window);
void printWindow(HWND window, HDC dc, UINT flags, bool clientOnly);
HBRUSH defaultControlColor(HDC dc, UINT message);

// Draws the frame of a window (WM_NCPAINT): borders, caption, edges and the
// window's own scroll bars.
void paintFrame(HWND window);
// A scroll bar (arrows, track and thumb) in a rectangle of `dc`.
void paintScrollBar(HDC dc, RECT bar, bool vertical, const ScrollBarState& state, bool enabled);
// Frees the surface and the shape of a window that goes (tree lock held).
void releaseWindowPaint(Window* window);
// Whether a context is open on the surface of this top-level window: its
// pixels are being drawn, by its thread, until the context is released
// (under the tree lock, which every context is made and released under).
bool paintingLocked(Window* top);
// The font a window draws with: its WM_GETFONT, else the system font.
HFONT windowFont(HWND window);

}  // namespace platform::user
