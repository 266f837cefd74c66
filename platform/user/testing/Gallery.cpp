#include "platform/user/testing/Gallery.h"

#include "platform/user/testing/UiDriver.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace platform::user::testing {
namespace {

// A black square this wide is no text or line: an area nothing painted.
constexpr int kBlackSquare = 16;
// A picture leaves more than this share of its control in other colours
// than its most common one; a caption alone does not.
constexpr double kPictureShare = 0.12;
// A small picture beside a caption in a wide row (a link's icon) shows as a
// group of columns at least this tall, this far from the rest: taller than
// a line of dialog text, farther than the space between two words.
constexpr int kPictureHeight = 16;
constexpr int kPictureGap = 10;
// A picture right beside its caption shows as columns this many side by
// side, each drawn unbroken as tall as a picture: no letter of a line of
// text and no one-pixel edge is.
constexpr int kPictureWidth = 4;
// Laid over a window to see what its paint covers: no window of ours
// paints in it, and it is not black.
constexpr COLORREF kProbe = RGB(1, 254, 3);
constexpr std::uint32_t kProbePixel = 0x01FE03;

// The window as it shows, 0x00RRGGBB top-down.
struct Shot {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
};

bool shoot(HWND window, Shot& shot) {
  RECT frame{};
  if (!GetWindowRect(window, &frame)) return false;
  shot.width = frame.right - frame.left;
  shot.height = frame.bottom - frame.top;
  if (shot.width <= 0 || shot.height <= 0) return false;
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), shot.width, -shot.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap || !bits) return false;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const bool printed = PrintWindow(window, dc, 0) != FALSE;
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  shot.pixels.assign(first, first + static_cast<std::size_t>(shot.width) * shot.height);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return printed;
}

// Controls whose look is a picture rather than a text.
bool drawsPicture(HWND control) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  const DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
  const std::string kind = name;
  if (kind == "Button" || kind == "button") return (style & BS_TYPEMASK) == BS_OWNERDRAW;
  if (kind == "Static" || kind == "static") {
    const DWORD type = style & SS_TYPEMASK;
    return type == SS_OWNERDRAW || type == SS_BITMAP || type == SS_ICON;
  }
  return false;
}

void visibleDescendants(HWND parent, std::vector<HWND>& found) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    found.push_back(child);
    visibleDescendants(child, found);
  }
}

// True when the area shows, apart from the rest, a group of columns
// drawn in other colours than `ground` that is as tall as a picture.
bool showsPictureBesideCaption(const Shot& shot, int left, int top, int right, int bottom, std::uint32_t ground) {
  struct Group {
    int last = -1;  // its last column
    int high = 0;   // its highest and lowest rows
    int low = -1;
  };
  std::vector<Group> groups;
  for (int x = left; x < right; ++x) {
    int high = bottom;
    int low = -1;
    for (int y = top; y < bottom; ++y)
      if (shot.at(x, y) != ground) {
        high = std::min(high, y);
        low = std::max(low, y);
      }
    if (low < 0) continue;
    if (groups.empty() || x - groups.back().last > kPictureGap) groups.push_back(Group{x, high, low});
    Group& group = groups.back();
    group.last = x;
    group.high = std::min(group.high, high);
    group.low = std::max(group.low, low);
  }
  if (groups.size() < 2) return false;
  return std::any_of(groups.begin(), groups.end(),
                     [](const Group& group) { return group.low - group.high + 1 >= kPictureHeight; });
}

// True when the area shows a solid block of other colours than `ground`
// as tall as a picture: a picture that touches its caption.
bool showsSolidPicture(const Shot& shot, int left, int top, int right, int bottom, std::uint32_t ground) {
  int side = 0;
  for (int x = left; x < right; ++x) {
    int run = 0;
    int longest = 0;
    for (int y = top; y < bottom; ++y) {
      run = shot.at(x, y) != ground ? run + 1 : 0;
      longest = std::max(longest, run);
    }
    side = longest >= kPictureHeight ? side + 1 : 0;
    if (side >= kPictureWidth) return true;
  }
  return false;
}

// The top-left corner of the first square of kBlackSquare pixels that
// `counts` holds for: a pixel ending a run of kBlackSquare in its row, in
// kBlackSquare rows one above the other, ends a square.
template <typename Counts>
bool findSquare(const Shot& shot, const Counts& counts, POINT& corner) {
  std::vector<int> rows(static_cast<std::size_t>(shot.width));
  for (int y = 0; y < shot.height; ++y) {
    int length = 0;
    for (int x = 0; x < shot.width; ++x) {
      length = counts(x, y) ? length + 1 : 0;
      int& tall = rows[static_cast<std::size_t>(x)];
      tall = length >= kBlackSquare ? tall + 1 : 0;
      if (tall == kBlackSquare) {
        corner = POINT{x - kBlackSquare + 1, y - kBlackSquare + 1};
        return true;
      }
    }
  }
  return false;
}

// Lays the probe colour over the window and every visible window in it,
// has them all painted again at once on their thread, and shoots the
// window: what still shows the probe is what nothing painted.
bool shootRepainted(HWND window, Shot& shot) {
  std::vector<HWND> windows{window};
  visibleDescendants(window, windows);
  const bool laid = runOnWindowThread(
      window,
      [&] {
        HBRUSH probe = CreateSolidBrush(kProbe);
        for (HWND each : windows) {
          // The window's own frame is left as it is; its children's frames
          // are theirs to paint.
          HDC dc = each == window ? GetDC(each) : GetWindowDC(each);
          RECT all{};
          if (each == window) {
            GetClientRect(each, &all);
          } else {
            GetWindowRect(each, &all);
            OffsetRect(&all, -all.left, -all.top);
          }
          FillRect(dc, &all, probe);
          ReleaseDC(each, dc);
        }
        DeleteObject(probe);
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
      },
      10000);
  return laid && shoot(window, shot);
}

std::string named(HWND control) {
  char name[32] = {};
  GetClassNameA(control, name, sizeof name);
  char text[64] = {};
  GetWindowTextA(control, text, sizeof text);
  return std::string(name) + " " + std::to_string(GetDlgCtrlID(control)) + " \"" + text + "\"";
}

const MeantFlat* meantFlatOf(HWND control, const std::vector<MeantFlat>& meantFlat) {
  const int id = GetDlgCtrlID(control);
  for (const MeantFlat& each : meantFlat)
    if (each.id == id) return &each;
  return nullptr;
}

// The unpainted areas, and in `excused` the controls named meant flat that
// show no picture, each with its reason.
std::vector<std::string> checkPictures(HWND window, const std::vector<MeantFlat>& meantFlat,
                                       std::vector<std::string>& excused) {
  std::vector<std::string> found;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  Shot shot;
  if (process != GetCurrentProcessId() || !shoot(window, shot)) return found;
  RECT frame{};
  GetWindowRect(window, &frame);
  std::vector<HWND> controls;
  visibleDescendants(window, controls);
  for (HWND control : controls) {
    if (!drawsPicture(control)) continue;
    RECT place{};
    GetWindowRect(control, &place);
    // Only the part its parents show: a control scrolled out of a list
    // window is not seen.
    for (HWND up = GetParent(control); up && up != window; up = GetParent(up)) {
      RECT client{};
      GetClientRect(up, &client);
      POINT origin{0, 0};
      ClientToScreen(up, &origin);
      OffsetRect(&client, origin.x, origin.y);
      if (!IntersectRect(&place, &place, &client)) SetRectEmpty(&place);
    }
    const int left = std::max<int>(0, place.left - frame.left), top = std::max<int>(0, place.top - frame.top);
    const int right = std::min<int>(shot.width, place.right - frame.left);
    const int bottom = std::min<int>(shot.height, place.bottom - frame.top);
    if (right - left < 4 || bottom - top < 4) continue;
    std::map<std::uint32_t, int> counts;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ++counts[shot.at(x, y)];
    // The ground around the control: its most common colour in a band of
    // two pixels outside it.
    std::map<std::uint32_t, int> around;
    for (int y = top - 2; y < bottom + 2; ++y)
      for (int x = left - 2; x < right + 2; ++x)
        if ((y < top || y >= bottom || x < left || x >= right) && x >= 0 && y >= 0 && x < shot.width &&
            y < shot.height)
          ++around[shot.at(x, y)];
    auto commonest = [](const std::map<std::uint32_t, int>& colours) {
      std::pair<std::uint32_t, int> best{0, -1};
      for (const auto& each : colours)
        if (each.second > best.second) best = each;
      return best;
    };
    const auto [colour, most] = commonest(counts);
    const int all = (right - left) * (bottom - top);
    // A flat face of its own colour is a picture; the ground showing
    // through (a caption at most) is none.
    if (all - most <= kPictureShare * all && !around.empty() && commonest(around).first == colour &&
        !showsPictureBesideCaption(shot, left, top, right, bottom, colour) &&
        !showsSolidPicture(shot, left, top, right, bottom, colour)) {
      if (const MeantFlat* flat = meantFlatOf(control, meantFlat)) {
        excused.push_back(named(control) + " is flat on purpose: " + flat->reason);
        continue;
      }
      char size[48];
      std::snprintf(size, sizeof size, " shows no picture (%d x %d)", right - left, bottom - top);
      found.push_back(named(control) + size);
    }
  }
  // Outside a shaped window's region nothing shows, black or not.
  HRGN shape = CreateRectRgn(0, 0, 0, 0);
  const bool shaped = GetWindowRgn(window, shape) != ERROR;
  auto black = [&](int x, int y) { return shot.at(x, y) == 0 && (!shaped || PtInRegion(shape, x, y)); };
  POINT corner{};
  if (findSquare(shot, black, corner)) {
    // Black that the window paints again over the probe is its own (a
    // scanned page, a dark picture); black that the probe stays over is
    // an area nothing paints. A window that cannot be shot again keeps the
    // black as found.
    Shot again;
    if (shootRepainted(window, again) && again.width == shot.width && again.height == shot.height) {
      auto unpainted = [&](int x, int y) { return black(x, y) && again.at(x, y) == kProbePixel; };
      if (!findSquare(shot, unpainted, corner)) {
        DeleteObject(shape);
        return found;
      }
    }
    char where[96];
    std::snprintf(where, sizeof where, "a black area at %ld, %ld is left unpainted", static_cast<long>(corner.x),
                  static_cast<long>(corner.y));
    // The first square found stands for the area.
    found.emplace_back(where);
  }
  DeleteObject(shape);
  return found;
}

}  // namespace

std::vector<std::string> unpaintedAreas(HWND window, const std::vector<MeantFlat>& meantFlat) {
  std::vector<std::string> excused;
  return checkPictures(window, meantFlat, excused);
}

std::vector<std::string> galleryPicture(HWND window, const std::string& name, const std::vector<MeantFlat>& meantFlat) {
  UiDriver ui;
  std::vector<std::string> clipped = ui.clippedLabels(window);
  const char* folder = std::getenv("PNQT_GALLERY");
  if (!folder || !*folder) return clipped;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path base(folder);
  if (!ui.savePng(window, (base / (name + ".png")).string())) clipped.push_back("the picture could not be saved");
  std::vector<std::string> excused;
  const std::vector<std::string> unpainted = checkPictures(window, meantFlat, excused);
  if (!unpainted.empty()) {
    std::ofstream list(base / "unpainted.txt", std::ios::app);
    for (const auto& each : unpainted) list << name << ": " << each << '\n';
  }
  if (!excused.empty()) {
    std::ofstream list(base / "meant-flat.txt", std::ios::app);
    for (const auto& each : excused) list << name << ": " << each << '\n';
  }
  if (!clipped.empty()) {
    // Tests run in parallel: one line per write, appended.
    std::ofstream list(base / "clipped.txt", std::ios::app);
    for (const auto& each : clipped) list << name << ": " << each << '\n';
  }
  return clipped;
}

}  // namespace platform::user::testing
