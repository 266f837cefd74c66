// The custom-draw conversation of a list view or trackbar with its parent
// while the control paints (NM_CUSTOMDRAW). Private to the user module.
#pragma once

#include "platform/user/user.h"

namespace platform::user {

class CustomDraw {
 public:
  // Asks the parent at the start of the paint (CDDS_PREPAINT).
  CustomDraw(HWND control, HDC dc, const RECT& client);
  // Asks for the end of the paint (CDDS_POSTPAINT) when the parent wanted it.
  ~CustomDraw();
  CustomDraw(const CustomDraw&) = delete;
  CustomDraw& operator=(const CustomDraw&) = delete;

  // The parent draws everything itself: the control draws nothing.
  bool skipAll() const { return (paintAnswer_ & CDRF_SKIPDEFAULT) != 0; }

  // One item (or part): asks before it when the parent wanted items; the
  // parent may change `text` and `background` (list views). Answers whether
  // the control draws it.
  bool beforeItem(DWORD_PTR item, UINT itemState, LPARAM itemParam, const RECT& rect, COLORREF& text,
                  COLORREF& background);
  // After the item drawn, when the parent asked for it before that item.
  void afterItem();

 private:
  LRESULT ask(DWORD stage);

  HWND control_;
  NMLVCUSTOMDRAW record_{};
  LRESULT paintAnswer_ = CDRF_DODEFAULT;
  LRESULT itemAnswer_ = CDRF_DODEFAULT;
};

}  // namespace platform::user
