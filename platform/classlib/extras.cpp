// Smaller members that user-interface code calls beside the core classes:
// drag frames, point-size fonts from a LOGFONT, wrapped image lists, the
// application's help and its wait cursor.
#include "platform/classlib/classlib.h"

#include <mutex>

namespace {

// Inverts the frame of `rect`, `size` thick, with `brush`.
void invertFrame(HDC dc, const RECT& rect, SIZE size, HBRUSH brush) {
  if (size.cx <= 0 && size.cy <= 0) return;
  HGDIOBJ previous = ::SelectObject(dc, brush);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  ::PatBlt(dc, rect.left, rect.top, width, size.cy, PATINVERT);
  ::PatBlt(dc, rect.left, rect.bottom - size.cy, width, size.cy, PATINVERT);
  const int side = height - 2 * size.cy;
  if (side > 0) {
    ::PatBlt(dc, rect.left, rect.top + size.cy, size.cx, side, PATINVERT);
    ::PatBlt(dc, rect.right - size.cx, rect.top + size.cy, size.cx, side, PATINVERT);
  }
  ::SelectObject(dc, previous);
}

// A checkerboard of black and white pixels: inverting with it leaves every
// other pixel, so the frame shows over any picture.
HBRUSH halftoneBrush() {
  static HBRUSH brush = [] {
    const WORD pattern[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    HBITMAP bitmap = ::CreateBitmap(8, 8, 1, 1, pattern);
    HBRUSH made = ::CreatePatternBrush(bitmap);
    ::DeleteObject(bitmap);
    return made;
  }();
  return brush;
}

}  // namespace

void CDC::DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush,
                       CBrush* lastBrush) {
  if (lastRect) {
    CBrush* undo = lastBrush ? lastBrush : brush;
    invertFrame(m_hDC, *lastRect, lastSize, undo ? static_cast<HBRUSH>(*undo) : halftoneBrush());
  }
  if (rect) invertFrame(m_hDC, *rect, size, brush ? static_cast<HBRUSH>(*brush) : halftoneBrush());
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTA* font, CDC*) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LOGFONTA pixels = *font;
  // Points to pixels at 96 dots per inch, as a character height.
  pixels.lfHeight = -((font->lfHeight * 96 + 360) / 720);
  return CreateFontIndirect(&pixels);
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (m_hImageList || !list) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

void CWinApp::WinHelp(DWORD_PTR data, UINT command) {
  CWnd* main = AfxGetMainWnd();
  ::WinHelpA(main ? main->m_hWnd : nullptr, m_pszHelpFilePath, command, data);
}

CPropertyPageEx::CPropertyPageEx(UINT templateId, UINT captionId, UINT headerTitleId, UINT headerSubTitleId)
    : CPropertyPage(templateId, captionId) {
  // The page record points into the strings; they stay as loaded.
  if (headerTitleId && m_strHeaderTitle.LoadString(headerTitleId)) {
    m_psp.dwFlags |= PSP_USEHEADERTITLE;
    m_psp.pszHeaderTitle = m_strHeaderTitle;
  }
  if (headerSubTitleId && m_strHeaderSubTitle.LoadString(headerSubTitleId)) {
    m_psp.dwFlags |= PSP_USEHEADERSUBTITLE;
    m_psp.pszHeaderSubTitle = m_strHeaderSubTitle;
  }
}

int CPalette::GetEntryCount() const {
  WORD count = 0;
  if (!m_hObject || ::GetObjectA(m_hObject, sizeof count, &count) != sizeof count) return 0;
  return count;
}

namespace {

// The process's one wait cursor: how many Begins are open, and the cursor
// that showed before the first.
struct WaitCursorState {
  std::mutex lock;
  int count = 0;
  HCURSOR before = nullptr;
};

WaitCursorState& waitCursorState() {
  static WaitCursorState state;
  return state;
}

}  // namespace

void CCmdTarget::BeginWaitCursor() {
  WaitCursorState& state = waitCursorState();
  std::lock_guard<std::mutex> hold(state.lock);
  HCURSOR previous = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
  if (state.count++ == 0) state.before = previous;
}

void CCmdTarget::EndWaitCursor() {
  WaitCursorState& state = waitCursorState();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.count == 0) return;
  if (--state.count == 0) ::SetCursor(state.before ? state.before : ::LoadCursorA(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
  WaitCursorState& state = waitCursorState();
  std::lock_guard<std::mutex> hold(state.lock);
  if (state.count > 0) ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
}
