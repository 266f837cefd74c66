// The colour dialog's grids of cells.
#include "platform/commdlg/ColourGrid.h"

#include <algorithm>
#include <mutex>

namespace platform::commdlg {

namespace {

constexpr char kClassName[] = "PNQT_ColourGrid";
// Room around each cell's colour for the marks of the chosen cell and focus.
constexpr int kCellInset = 3;

// The slot holds null until WM_NCCREATE fills it and again after WM_NCDESTROY, so callers check
// the result. The window must be of this class, since the stored value is cast as it stands.
ColourGrid* gridOf(HWND window) {
  return window ? reinterpret_cast<ColourGrid*>(GetWindowLongPtrA(window, GWLP_USERDATA)) : nullptr;
}

}  // namespace

const char* ColourGrid::className() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS | CS_DBLCLKS;
    windowClass.lpfnWndProc = &ColourGrid::procedure;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
  });
  return kClassName;
}

void ColourGrid::setColours(HWND grid, const std::vector<COLORREF>& colours, int columns) {
  ColourGrid* self = gridOf(grid);
  if (!self) return;
  self->colours_ = colours;
  // rows() and cellRect() divide by the column count, so it is kept at 1 or more.
  self->columns_ = std::max(columns, 1);
  if (self->selected_ >= static_cast<int>(colours.size())) self->selected_ = -1;
  InvalidateRect(grid, nullptr, TRUE);
}

void ColourGrid::select(HWND grid, int cell) {
  ColourGrid* self = gridOf(grid);
  if (!self) return;
  // Unlike choose(), this sends no WM_COMMAND, so the parent can move the mark without being told
  // of its own change.
  self->selected_ = cell >= 0 && cell < static_cast<int>(self->colours_.size()) ? cell : -1;
  InvalidateRect(grid, nullptr, TRUE);
}

int ColourGrid::selection(HWND grid) {
  // Asked through the window, so that a test's driver thread may ask too.
  return grid ? static_cast<int>(SendMessageA(grid, kSelectionMessage, 0, 0)) : -1;
}

// Rounds up, so a part-filled last row counts: with 8 columns, 48 cells give (48 + 7) / 8 = 6 rows
// and 50 give 7. An empty grid still has one row, which keeps cellRect() from dividing by zero.
int ColourGrid::rows() const {
  return std::max(1, static_cast<int>((colours_.size() + static_cast<std::size_t>(columns_) - 1) /
                                      static_cast<std::size_t>(columns_)));
}

RECT ColourGrid::cellRect(HWND window, int cell) const {
  RECT client{};
  GetClientRect(window, &client);
  const int row = cell / columns_;
  const int column = cell % columns_;
  // Whole-number division can leave a strip at the right and bottom that belongs to no cell: a
  // client width of 100 with 8 columns gives cells of 12 and 4 spare pixels, where cellAt() finds
  // -1.
  const int width = client.right / columns_;
  const int height = client.bottom / rows();
  return RECT{column * width, row * height, (column + 1) * width, (row + 1) * height};
}

int ColourGrid::cellAt(HWND window, POINT point) const {
  for (int cell = 0; cell < static_cast<int>(colours_.size()); ++cell) {
    const RECT rect = cellRect(window, cell);
    if (PtInRect(&rect, point)) return cell;
  }
  return -1;
}

void ColourGrid::paint(HWND window) const {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  const bool focused = GetFocus() == window;
  for (int cell = 0; cell < static_cast<int>(colours_.size()); ++cell) {
    RECT rect = cellRect(window, cell);
    if (cell == selected_) {
      // The chosen cell is framed in the text colour, and dotted inside
      // while the grid has the focus.
      FrameRect(dc, &rect, GetSysColorBrush(COLOR_BTNTEXT));
      if (focused) {
        RECT inner = rect;
        InflateRect(&inner, -1, -1);
        DrawFocusRect(dc, &inner);
      }
    }
    InflateRect(&rect, -kCellInset, -kCellInset);
    HBRUSH brush = CreateSolidBrush(colours_[static_cast<std::size_t>(cell)]);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
  }
  EndPaint(window, &paint);
}

// Clicks and keys both end here. selected_ is set before the message goes out because SendMessageA
// runs the parent's handler before it returns, and a call to selection() from there must see the
// new cell. A -1 from cellAt() is dropped without notice.
void ColourGrid::choose(HWND window, int cell) {
  if (cell < 0 || cell >= static_cast<int>(colours_.size())) return;
  selected_ = cell;
  InvalidateRect(window, nullptr, TRUE);
  SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), kCellChosen),
               reinterpret_cast<LPARAM>(window));
}

// Left and right wrap round the whole grid, while up and down stay put at the edge: with 48 cells
// in 8 columns, left from 0 gives (0 + 48 - 1) % 48 = 47, but down from 43 would be 51 and stays
// at 43. With nothing chosen yet, an arrow key takes cell 0.
void ColourGrid::move(HWND window, UINT key) {
  const int count = static_cast<int>(colours_.size());
  if (count == 0) return;
  int cell = std::max(selected_, 0);
  if (selected_ >= 0) {
    switch (key) {
      case VK_LEFT:
        cell = (cell + count - 1) % count;
        break;
      case VK_RIGHT:
        cell = (cell + 1) % count;
        break;
      case VK_UP:
        cell = cell >= columns_ ? cell - columns_ : cell;
        break;
      case VK_DOWN:
        cell = cell + columns_ < count ? cell + columns_ : cell;
        break;
      default:
        return;
    }
  }
  choose(window, cell);
}

LRESULT CALLBACK ColourGrid::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ColourGrid* self = gridOf(window);
  switch (message) {
    case WM_NCCREATE:
      // The grid object belongs to its window: made here and deleted at WM_NCDESTROY. The message
      // still goes on to DefWindowProcA, whose TRUE lets the window's creation continue.
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ColourGrid));
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      delete self;
      break;
    case WM_PAINT:
      if (!self) break;
      self->paint(window);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!self) break;
      SetFocus(window);
      self->choose(window, self->cellAt(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
      return 0;
    case WM_KEYDOWN:
      if (!self) break;
      self->move(window, static_cast<UINT>(wParam));
      return 0;
    case kSelectionMessage:
      return self ? self->selected_ : -1;
    case WM_GETDLGCODE:
      // Without this answer the dialog manager would use the arrow keys to move between controls,
      // and move() would not see them.
      return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace platform::commdlg
