// What the imaging tests share: a pixel of a bitmap, and a fixture that
// holds a screen device context for the calls that draw on one.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

namespace center::util::testing {

inline COLORREF pixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return colour;
}

class ScreenDcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_screen = GetDC(nullptr);
    m_dc.Attach(m_screen);
  }
  void TearDown() override {
    m_dc.Detach();
    ReleaseDC(nullptr, m_screen);
  }
  HDC m_screen = nullptr;
  CDC m_dc;
};

}  // namespace center::util::testing
