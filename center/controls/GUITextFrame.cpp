/*
 * Draws a text as a bitmap sized to the paper the album shows, lets a click edit it in a dialog,
 * and converts text, font, colours and rotation to and from the template item. Text reaches the
 * frame through CreateBitmap or CreateBitmap1, then passes three steps in fixed order: measuring
 * at screen resolution, scaling to the page, drawing and turning. Each step reads what the one
 * before left in the members, so font and rotation must be set before the first. A null m_hDisplay
 * means the frame is empty and the prompt is painted. m_bOwnDisplay tells whether this object
 * frees that bitmap or the image helper does.
 */
#include "center/controls/GUITextFrame.h"

#include "center/controls/AIOEnterText.h"
#include "center/controls/ChainText.h"
#include "center/controls/GUITextFrameOwner.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kCaptionText = 24010;
constexpr UINT kDefaultFace = 24011;
constexpr UINT kPromptText = 24041;
constexpr UINT kMoreOptionsText = 24071;
constexpr COLORREF kPromptGrey = 0xCFCFCF;
constexpr int kDefaultPoints = 36;
constexpr int kPromptPoints = 8;
// Text bitmaps stay well inside what a screen bitmap may take.
constexpr int kLargestSide = 8192;

// Falls back to 96 when the device reports nothing usable, so the result can serve as a divisor.
int screenCaps(int index) {
  CDC screen;
  screen.CreateCompatibleDC(nullptr);
  const int value = screen.GetDeviceCaps(index);
  return value > 0 ? value : 96;
}

bool quarterTurned(int rotation) { return rotation == 90 || rotation == 270; }

// Only quarter turns are drawn; anything else a damaged page holds is none.
int quarterOf(int degrees) {
  // The remainder keeps the sign, hence the addition: -90 becomes 270, 450 becomes 90, and 45
  // becomes 0.
  degrees %= 360;
  if (degrees < 0) degrees += 360;
  return degrees % 90 == 0 ? degrees : 0;
}

// The negated comparison also catches NaN. The range is checked before the cast, so a huge value
// cannot overflow the int: 0.4 gives 1, 133.7 gives 133, 9000 gives 8192.
int boundedSide(double value) {
  if (!(value >= 1)) return 1;
  return value > kLargestSide ? kLargestSide : static_cast<int>(value);
}

}  // namespace

BEGIN_MESSAGE_MAP(CGUITextFrame, CGUIFrameCtrl)
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

CGUITextFrame::CGUITextFrame(CDC* dc) {
  m_item.dwType = kTemplateItemText;
  // Any set serves until a context or the dialog gives the font its own.
  m_lf.lfCharSet = DEFAULT_CHARSET;
  // Clears the whole font except its character set, so that has to be set before this call.
  SetDefaultFont(dc);
  m_nBkMode = OPAQUE;
  m_bBorder = 0;
  m_nBorderWidth = 5;
  m_rgbBorder = RGB(0, 0, 0);
  m_nRotation = 0;
}

CGUITextFrame::~CGUITextFrame() {
  // A turned bitmap belongs to m_dib, so it is deleted here only while the flag says it is ours.
  if (m_bOwnDisplay && m_hDisplay) ::DeleteObject(m_hDisplay);
  m_hDisplay = nullptr;
}

void CGUITextFrame::SetDefaultFont(CDC* dc) {
  const BYTE charSet = m_lf.lfCharSet;
  std::memset(&m_lf, 0, sizeof m_lf);
  m_lf.lfCharSet = charSet;
  // A negative height asks GDI for character height rather than cell height; 36 points at 96 dots
  // per inch give -48.
  m_lf.lfHeight = -MulDiv(kDefaultPoints, screenCaps(LOGPIXELSY), 72);
  if (dc && dc->GetSafeHdc()) {
    TEXTMETRICA metrics{};
    if (dc->GetTextMetrics(&metrics)) m_lf.lfCharSet = metrics.tmCharSet;
  }
  // The structure was zeroed above and the last byte is never written, so a long face name is cut
  // but still terminated.
  std::strncpy(m_lf.lfFaceName, center::controls::chainText(kDefaultFace), LF_FACESIZE - 1);
}

void CGUITextFrame::CTActivateToolTip() {
  if (m_toolTip.m_hWnd) m_toolTip.Activate(TRUE);
}

// Runs on each paint through DrawControl, so an unchanged text returns early and leaves the
// tooltip alone.
void CGUITextFrame::setTip(UINT text) {
  if (m_nTipText == text) return;
  m_nTipText = text;
  if (m_toolTip.m_hWnd) m_toolTip.UpdateTipText(center::controls::chainText(text), this);
}

// ------------------------------------------------------------ settings

void CGUITextFrame::SetProperty(CGUITextFrame* source) {
  m_lf = source->m_lf;
  m_rgbText = source->m_rgbText;
  m_rgbTextBackground = source->m_rgbTextBackground;
  m_nBkMode = source->m_nBkMode;
  m_strText = source->m_strText;
  m_nRotation = source->m_nRotation;
}

void CGUITextFrame::SetProperty(TemplateItem* item) {
  m_lf = item->LogFont;
  // A stored face name may fill the whole array, so it is terminated before GDI reads it.
  m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  // Template items keep the height in points and the frame in pixels: 36 or -36 becomes -48 at 96
  // dots per inch. GetTemplateItem does the reverse.
  m_lf.lfHeight = -std::abs(MulDiv(item->LogFont.lfHeight, screenCaps(LOGPIXELSY), 72));
  m_rgbText = item->rgbFont;
  m_rgbTextBackground = item->rgbBkgnd;
  m_nBkMode = item->bkMode == TRANSPARENT ? TRANSPARENT : OPAQUE;
  // The length is bounded by the stored size, so a text without a terminator is not read past its
  // end. An item without text leaves the current one in place.
  if (item->lpTextStr && item->iszTextSize > 0)
    m_strText = CString(item->lpTextStr, static_cast<int>(::strnlen(item->lpTextStr, item->iszTextSize)));
  int stored = m_item.iRotationImageText;
  if (stored >= 360) stored -= 360;
  // The stored angle runs the other way round: 270 gives 90. A stored 0 gives 360 here and falls
  // to the second form, which yields 0; -90 gives 450 and then 90.
  const int rotation = 360 - stored;
  m_nRotation = quarterOf(rotation >= 360 ? -stored : rotation);
}

// ------------------------------------------------------------ the text

int CGUITextFrame::CreateBitmap(CString file, CGUIFrameCtrl* source, TemplateItem* item, int) {
  // The album counts its filled frames by 2585: it goes once each time the
  // frame turns from empty to showing a text, also for a stored text laid
  // out with the page.
  const bool wasShowing = m_hDisplay != nullptr;
  // Null for no source and for a source that is not a text frame; both are then treated as no
  // source.
  auto* textSource = dynamic_cast<CGUITextFrame*>(source);
  if (!file.IsEmpty()) {
    m_strText = file;
  } else if (textSource) {
    m_strText = textSource->m_strText;
  } else if (item == nullptr) {
    // Nothing to show was passed, so the frame is emptied. The text is empty afterwards and the
    // call ends with 0 below.
    DeleteBitmap();
    m_rgbText = RGB(0, 0, 0);
    m_rgbTextBackground = RGB(255, 255, 255);
  } else if (item->lpTextStr && item->iszTextSize > 0) {
    m_strText = CString(item->lpTextStr, static_cast<int>(::strnlen(item->lpTextStr, item->iszTextSize)));
  }
  if (m_strText.IsEmpty()) {
    m_rgbText = RGB(0, 0, 0);
    m_rgbTextBackground = RGB(255, 255, 255);
    return 0;
  }
  m_nBkMode = OPAQUE;
  // Both overloads can set the text as well, so the source's text, or a non-empty stored one,
  // replaces what came in as `file`.
  if (textSource) SetProperty(textSource);
  else if (item) SetProperty(item);
  CreateBitmap();
  CalculateDefaultPictureRect();
  ScaleBitmap();
  if (m_bEditable) CTActivateToolTip();
  if (!wasShowing && m_hDisplay) PostFrameFilled();
  return 1;
}

// Takes the font height in pixels as it stands, without the point conversion of template items. A
// null font keeps the current one. Unlike CreateBitmap it posts no filled message, and it returns
// 1 for an empty text too.
int CGUITextFrame::CreateBitmap1(CString text, LOGFONT* font, COLORREF background, COLORREF textColour) {
  m_strText = text;
  if (font) {
    m_lf = *font;
    m_lf.lfFaceName[LF_FACESIZE - 1] = '\0';
  }
  m_rgbTextBackground = background;
  m_rgbText = textColour;
  m_nBkMode = OPAQUE;
  if (m_strText.IsEmpty()) {
    // Nothing typed: the preview shows the prompt.
    if (m_bOwnDisplay && m_hDisplay) ::DeleteObject(m_hDisplay);
    m_hDisplay = nullptr;
    m_bOwnDisplay = false;
  } else {
    CreateBitmap();
    CalculateDefaultPictureRect();
    ScaleBitmap();
  }
  DrawFrame();
  return 1;
}

// The caller owns the returned font. It must save the context before this call and restore it
// before deleting the font, because GDI does not delete a font properly while it is selected.
HFONT CGUITextFrame::prepare(CDC& dc) {
  HFONT font = ::CreateFontIndirectA(&m_lf);
  ::SelectObject(dc.GetSafeHdc(), font);
  dc.SetBkMode(m_nBkMode);
  ::SetMapMode(dc.GetSafeHdc(), MM_TEXT);
  dc.SetBkColor(m_rgbTextBackground);
  dc.SetTextColor(m_rgbText);
  return font;
}

// Makes no bitmap: it measures the text, unturned and unscaled, into m_nPictureWidth and
// m_nPictureHeight for the steps that follow.
int CGUITextFrame::CreateBitmap() {
  CDC measure;
  if (!measure.CreateCompatibleDC(nullptr)) return 0;
  const int saved = measure.SaveDC();
  HFONT font = prepare(measure);
  SIZE size{};
  ParseCalculateDrawText(size, &measure);
  m_nPictureWidth = size.cx;
  m_nPictureHeight = size.cy;
  measure.RestoreDC(saved);
  ::DeleteObject(font);
  m_rgbBackground = m_rgbTextBackground;
  return 1;
}

void CGUITextFrame::ParseCalculateDrawText(SIZE& size, CDC* dc) {
  size = SIZE{0, 0};
  TEXTMETRICA metrics{};
  dc->GetTextMetrics(&metrics);
  // Only the height of this extent is used. With a height of 55, a descent of 11 and a leading of
  // 1, a line takes 67 pixels, or 68 when underlined, and two lines take 136.
  LONG lineHeight = dc->GetTextExtent(m_strText).cy;
  if (m_lf.lfUnderline) lineHeight += metrics.tmDescent / 10;
  lineHeight += metrics.tmDescent + metrics.tmExternalLeading;

  const char* whole = m_strText;
  const int length = m_strText.GetLength();
  int start = 0;
  auto measureLine = [&](int from, int count) {
    LONG width = dc->GetTextExtent(whole + from, count).cx;
    if (m_lf.lfItalic) width += metrics.tmMaxCharWidth / 10;
    // The allowance for bold counts the characters from this line's start to the end of the whole
    // text: a widest character of 40 and 10 characters left add 20 pixels.
    if (m_lf.lfWeight == FW_BOLD) width += metrics.tmMaxCharWidth * (length - from) / 20;
    size.cx = std::max(size.cx, width);
    size.cy += lineHeight;
  };
  // Empty lines between two breaks count with their full height. For "ab\r\ncd" the loop measures
  // two characters from 0, then start becomes 4 and the rest is measured after it.
  for (const char* at = std::strstr(whole, "\r\n"); at; at = std::strstr(whole + start, "\r\n")) {
    const int end = static_cast<int>(at - whole);
    measureLine(start, end - start);
    start = end + 2;
  }
  // The piece after the last line break is a line only when it holds
  // something; a text without a break is one line, also an empty one.
  if (start < length || start == 0) measureLine(start, length - start);

  // DrawText also breaks at a lone carriage return or line feed, which the search above does not
  // see, so its height serves as a lower limit. Its width is not used.
  CRect block(0, 0, size.cx, size.cy);
  CString copy = m_strText;
  ::DrawTextExA(dc->GetSafeHdc(), copy.GetBuffer(length + 1), length, &block, DT_NOPREFIX | DT_CALCRECT, nullptr);
  copy.ReleaseBuffer();
  if (block.Height() > size.cy) size.cy = block.Height();
}

void CGUITextFrame::GetWidthHeight(int& width, int& height) {
  double textWidth = m_nPictureWidth, textHeight = m_nPictureHeight;
  // Swapped first, so that width and height mean the sides as shown after the turn.
  if (quarterTurned(m_nRotation)) std::swap(textWidth, textHeight);
  const double dpiX = screenCaps(LOGPIXELSX), dpiY = screenCaps(LOGPIXELSY);
  CRect owner(0, 0, 0, 0);
  if (m_pOwner && m_pOwner->m_hWnd) m_pOwner->GetWindowRect(&owner);
  float paperWidth = 0, paperHeight = 0;
  // Without an album the text shows as the screen draws it.
  if (auto* album = dynamic_cast<CGUITextFrameOwner*>(m_pOwner)) {
    album->GetPaperSize(paperWidth, paperHeight);
    if (m_nOrientation == 1) std::swap(paperWidth, paperHeight);
  }
  if (paperWidth > 0 && paperHeight > 0 && owner.Width() > 0 && owner.Height() > 0) {
    // Text pixels over screen dots per inch give inches, and owner pixels over paper size give
    // page pixels per inch. A text of 192 pixels at 96 dots, on paper 8 wide shown 800 pixels
    // wide, becomes 200.
    width = boundedSide(owner.Width() / (dpiX * paperWidth) * textWidth);
    height = boundedSide(textHeight * owner.Height() / (dpiY * paperHeight));
  } else {
    width = boundedSide(textWidth);
    height = boundedSide(textHeight);
  }
}

// m_rcPicture is the whole scaled text and m_rcVisible the part that fits the client area, centred
// where it overflows. A 300 x 50 text in a 200 x 80 frame shows 50 to 250 across and 0 to 50 down.
// Without a window the client area counts as empty, and so is the visible part.
void CGUITextFrame::CalculateDefaultPictureRect() {
  int width = 0, height = 0;
  GetWidthHeight(width, height);
  CRect client(0, 0, 0, 0);
  if (m_hWnd) GetClientRect(&client);
  const int cw = client.Width(), ch = client.Height();
  m_rcPicture = CRect(0, 0, width, height);
  const int left = width < cw ? 0 : (width - cw) / 2;
  const int top = height < ch ? 0 : (height - ch) / 2;
  m_rcVisible = CRect(left, top, left + std::min(width, cw), top + std::min(height, ch));
}

// Draws the text at its measured size, stretches that to the page's scale and turns the result
// last. If a bitmap cannot be created, m_hDisplay stays null and the prompt is painted instead.
void CGUITextFrame::ScaleBitmap() {
  CClientDC screen(nullptr);
  CDC textDc, displayDc;
  if (!textDc.CreateCompatibleDC(&screen) || !displayDc.CreateCompatibleDC(&screen)) return;
  const int savedText = textDc.SaveDC();
  HFONT font = prepare(textDc);
  int resultWidth = m_rcPicture.Width(), resultHeight = m_rcPicture.Height();
  // m_rcPicture has the sides after the turn, but the text is drawn upright first: a 50 x 300
  // rectangle at 90 degrees is drawn as 300 x 50.
  if (quarterTurned(m_nRotation)) std::swap(resultWidth, resultHeight);
  resultWidth = boundedSide(resultWidth);
  resultHeight = boundedSide(resultHeight);
  if (m_bOwnDisplay && m_hDisplay) ::DeleteObject(m_hDisplay);
  m_hDisplay = nullptr;
  m_bOwnDisplay = false;

  HBITMAP display = ::CreateCompatibleBitmap(screen.GetSafeHdc(), resultWidth, resultHeight);
  const int textWidth = boundedSide(m_nPictureWidth), textHeight = boundedSide(m_nPictureHeight);
  HBITMAP textBitmap = ::CreateCompatibleBitmap(screen.GetSafeHdc(), textWidth, textHeight);
  if (display && textBitmap) {
    HGDIOBJ oldDisplay = ::SelectObject(displayDc.GetSafeHdc(), display);
    displayDc.FillSolidRect(0, 0, resultWidth, resultHeight, m_rgbTextBackground);
    HGDIOBJ oldText = ::SelectObject(textDc.GetSafeHdc(), textBitmap);
    textDc.FillSolidRect(0, 0, textWidth, textHeight, m_rgbTextBackground);
    textDc.SetBkColor(m_rgbTextBackground);
    TEXTMETRICA metrics{};
    textDc.GetTextMetrics(&metrics);
    const int length = m_strText.GetLength();
    CString copy = m_strText;
    CRect block(0, 0, textWidth, textHeight);
    ::DrawTextExA(textDc.GetSafeHdc(), copy.GetBuffer(length + 1), length, &block,
                  DT_NOPREFIX | DT_CALCRECT | DT_NOCLIP, nullptr);
    copy.ReleaseBuffer();
    int blockWidth = block.Width(), blockHeight = block.Height();
    if (m_lf.lfUnderline) blockHeight += metrics.tmDescent;
    // The block is centred in the measured bitmap: 180 x 55 in 200 x 67 starts at 10, 6. DT_CENTER
    // then centres each line within the block, which is why its width had to be calculated first.
    CRect place((textWidth - blockWidth) / 2, (textHeight - blockHeight) / 2, 0, 0);
    place.right = place.left + blockWidth;
    place.bottom = place.top + blockHeight;
    ::DrawTextExA(textDc.GetSafeHdc(), copy.GetBuffer(length + 1), length, &place, DT_NOPREFIX | DT_NOCLIP | DT_CENTER,
                  nullptr);
    copy.ReleaseBuffer();
    ::SelectObject(textDc.GetSafeHdc(), oldText);
    // The text bitmap is passed by handle and has already left textDc, since a bitmap can be
    // selected into only one context at a time.
    CGUIDIB::GDIStretchBlt(&displayDc, 0, 0, resultWidth, resultHeight, &textBitmap, 0, 0, textWidth, textHeight);
    ::SelectObject(displayDc.GetSafeHdc(), oldDisplay);
    m_hDisplay = display;
    m_bOwnDisplay = true;
    // Ownership has passed to m_hDisplay; without this the cleanup below would delete the bitmap
    // being shown.
    display = nullptr;
    if (m_nRotation != 0) {
      // The angle is counted in half turns, so 180 degrees is 1.0. If turning fails, the upright
      // bitmap stays and remains ours to free.
      const float angle = m_nRotation == 90 ? 0.5f : m_nRotation == 180 ? 1.0f : 1.5f;
      // The turned picture is the image helper's to free.
      if (HBITMAP turned = m_dib.RotateBitmap(m_hDisplay, angle)) {
        ::DeleteObject(m_hDisplay);
        m_hDisplay = turned;
        m_bOwnDisplay = false;
      }
    }
  }
  if (display) ::DeleteObject(display);
  if (textBitmap) ::DeleteObject(textBitmap);
  InvalidateFrame();
  textDc.RestoreDC(savedText);
  ::DeleteObject(font);
}

// Returns the frame to its empty state. Border width and colour survive, only the border itself is
// switched off, and the font keeps its character set.
void CGUITextFrame::DeleteBitmap() {
  if (m_bOwnDisplay && m_hDisplay) ::DeleteObject(m_hDisplay);
  m_hDisplay = nullptr;
  m_bOwnDisplay = false;
  m_bBorder = 0;
  m_strText.Empty();
  m_nRotation = quarterOf(m_item.iRotationImageText);
  m_rgbText = RGB(0, 0, 0);
  m_rgbTextBackground = RGB(255, 255, 255);
  SetDefaultFont(nullptr);
  InvalidateFrame();
  if (m_toolTip.m_hWnd) m_toolTip.Activate(FALSE);
}

// ----------------------------------------------------------- the item

TemplateItem* CGUITextFrame::GetTemplateItem() {
  // Shortens the frame's own text, not just the stored copy, which limits the copy below to
  // kMaxText bytes.
  if (m_strText.GetLength() > kMaxText) m_strText = m_strText.Left(kMaxText);
  std::memset(m_szText, 0, sizeof m_szText);
  std::memcpy(m_szText, m_strText.GetString(), static_cast<std::size_t>(m_strText.GetLength()));
  const std::size_t length = std::strlen(m_szText);
  // The item owns its strings, allocated with calloc and released here on the next call. Callers
  // get a pointer into the frame, so its strings must be copied if they are to outlast that.
  std::free(m_item.lpTextStr);
  m_item.lpTextStr = static_cast<char*>(std::calloc(length + 1, 1));
  m_item.iszTextSize = 0;
  // When the allocation fails, the item holds a null text of size 0, which the readers above take
  // as no text.
  if (m_item.lpTextStr) {
    std::memcpy(m_item.lpTextStr, m_szText, length);
    m_item.iszTextSize = static_cast<int>(length);
  }
  std::free(m_item.lpPathStr);
  // A text frame has no picture path, so the item gets an empty string rather than null.
  m_item.lpPathStr = static_cast<char*>(std::calloc(1, 1));
  m_item.iszPathStr = 0;
  m_item.LogFont = m_lf;
  // Back from pixels to points: -48 at 96 dots per inch is stored as -36.
  m_item.LogFont.lfHeight = -std::abs(MulDiv(m_lf.lfHeight, 72, screenCaps(LOGPIXELSY)));
  m_item.rgbFont = m_rgbText;
  m_item.rgbBkgnd = m_rgbTextBackground;
  m_item.bkMode = m_nBkMode;
  m_item.iRotation = 0;
  // A turn of 90 is stored as 270, which SetProperty turns back into 90.
  m_item.iRotationImageText = m_nRotation == 0 ? 0 : 360 - m_nRotation;
  m_item.bBorder = m_bBorder;
  m_item.rgbBorder = m_rgbBorder;
  m_item.iBorderWidth = m_nBorderWidth;
  return &m_item;
}

// ------------------------------------------------------------ painting

void CGUITextFrame::DrawControl(CDC* dc) {
  const bool showing = m_hDisplay != nullptr;
  setTip(showing ? kMoreOptionsText : kPromptText);
  if (m_bEditable) CTActivateToolTip();
  if (showing) CGUIFrameCtrl::DrawControl(dc);
  else DrawInitialText(dc);
}

void CGUITextFrame::DrawItem(LPDRAWITEMSTRUCT item) {
  if (item == nullptr) return;
  CDC* target = CDC::FromHandle(item->hDC);
  CRect client;
  GetClientRect(&client);
  // Painting goes to a bitmap in memory first and reaches the window in one copy, which avoids
  // flicker.
  CDC memory;
  if (!memory.CreateCompatibleDC(target)) return;
  CBitmap surface;
  if (!surface.CreateCompatibleBitmap(target, client.Width(), client.Height())) return;
  CBitmap* old = memory.SelectObject(&surface);
  memory.FillSolidRect(&client, RGB(255, 255, 255));
  DrawControl(&memory);
  target->BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The surface is destroyed before the memory context, so it must be deselected here for its
  // bitmap to be deleted.
  memory.SelectObject(old);
}

void CGUITextFrame::DrawInitialText(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(255, 255, 255));
  const COLORREF oldColour = dc->SetTextColor(kPromptGrey);
  const LONG height = m_lf.lfHeight;
  LOGFONT prompt = m_lf;
  // The size is changed in a copy, so the frame's own height stays as set; 8 points at 96 dots per
  // inch give -11.
  prompt.lfHeight = -MulDiv(kPromptPoints, dc->GetDeviceCaps(LOGPIXELSY), 72);
  prompt.lfWeight = FW_NORMAL;
  m_lf.lfWeight = FW_NORMAL;
  HFONT font = ::CreateFontIndirectA(&prompt);
  HGDIOBJ oldFont = ::SelectObject(dc->GetSafeHdc(), font);
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  dc->DrawText(center::controls::chainText(kPromptText), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
  dc->SetBkMode(oldMode);
  dc->Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));
  m_lf.lfHeight = height;
  ::SelectObject(dc->GetSafeHdc(), oldFont);
  ::DeleteObject(font);
  dc->SetTextColor(oldColour);
}

// --------------------------------------------------------------- mouse

void CGUITextFrame::OnLButtonDown(UINT flags, CPoint point) {
  CGUIFrameCtrl::OnLButtonDown(flags, point);
  if (!m_bEditable) return;
  CAIOEnterText dialog(center::controls::chainText(kCaptionText), m_strText, &m_lf, m_rgbText, m_rgbTextBackground, nullptr);
  dialog.InitTextFramePreview(&m_item, m_pOwner, m_nOrientation, m_fTemplateCx, m_fTemplateCy, m_nRotation);
  if (dialog.DoModal() != IDOK) return;
  // Read before CreateBitmap puts the new text in, so it describes the frame as it was before this
  // edit.
  m_bFilledByLastEdit = IsEmpty();
  dialog.GetLogFont(&m_lf);
  CString text;
  dialog.GetText(text);
  m_rgbText = dialog.GetForeColor();
  m_rgbTextBackground = dialog.GetBackColor();
  // With neither source nor item, the font and colours just taken from the dialog stay in force.
  // An empty text empties the frame and resets them to the defaults.
  CreateBitmap(text, nullptr, nullptr, 0);
}

void CGUITextFrame::OnRButtonDown(UINT flags, CPoint point) {
  CGUIFrameCtrl::OnRButtonDown(flags, point);
  if (!m_bEditable || m_hDisplay == nullptr) return;
  CreateFramePopupMenu();
  if (!m_menu.m_hMenu) return;
  if (m_dwMenuStyle & kMenuBorder) {
    m_menu.CheckMenuItem(kShowBorderCommand, MF_BYCOMMAND | (m_bBorder ? MF_CHECKED : MF_UNCHECKED));
    const UINT enabled = MF_BYCOMMAND | (m_bBorder ? MF_ENABLED : MF_GRAYED);
    m_menu.EnableMenuItem(kBorderColourCommand, enabled);
    // A negative position means there is no such entry to enable.
    if (m_nMenuPositions[7] >= 0)
      m_menu.EnableMenuItem(static_cast<UINT>(m_nMenuPositions[7]), MF_BYPOSITION | (m_bBorder ? MF_ENABLED : MF_GRAYED));
    const UINT items[] = {kThinBorderItem, kMediumBorderItem, kThickBorderItem};
    const int widths[] = {2, 5, 10};
    for (int i = 0; i < 3; ++i) {
      // Any other border width leaves the three entries as they are.
      if (m_nBorderWidth != 2 && m_nBorderWidth != 5 && m_nBorderWidth != 10) break;
      m_borderMenu.CheckMenuItem(items[i], MF_BYCOMMAND | (m_nBorderWidth == widths[i] ? MF_CHECKED : MF_UNCHECKED));
    }
  }
  // The mouse message gives client coordinates, while TrackPopupMenu expects screen coordinates.
  CPoint screen = point;
  ClientToScreen(&screen);
  m_menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, this);
}
