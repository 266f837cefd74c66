// The system's icons (LoadIconA with no instance): drawn once per process
// from shapes, 32 by 32 with an alpha channel, so that a message box or a
// window class shows the sign its icon id asks for.
#include "platform/user/StockIcons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::user {
namespace {

constexpr int kSize = 32;
// Sub-samples per pixel along each axis: the edges come out smooth.
constexpr int kSamples = 4;

using Colour = std::uint32_t;  // 0xRRGGBB
// The colour a shape gives to a point, or none where it does not cover it.
using Shape = std::function<std::optional<Colour>(double x, double y)>;

bool inCircle(double x, double y, double cx, double cy, double r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Within `half` of the segment from (ax, ay) to (bx, by).
bool nearSegment(double x, double y, double ax, double ay, double bx, double by, double half) {
  const double dx = bx - ax, dy = by - ay;
  const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  const double px = ax + t * dx - x, py = ay + t * dy - y;
  return px * px + py * py <= half * half;
}

bool inTriangle(double x, double y, const std::array<double, 6>& p) {
  auto side = [&](int a, int b) {
    return (p[2 * b] - p[2 * a]) * (y - p[2 * a + 1]) - (p[2 * b + 1] - p[2 * a + 1]) * (x - p[2 * a]);
  };
  const double s0 = side(0, 1), s1 = side(1, 2), s2 = side(2, 0);
  return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// A disc with a darker rim and a sign over it.
Shape signOnDisc(Colour disc, Colour rim, std::function<bool(double, double)> sign) {
  return [=](double x, double y) -> std::optional<Colour> {
    if (!inCircle(x, y, 16, 16, 15)) return std::nullopt;
    if (sign(x, y)) return 0xFFFFFF;
    return inCircle(x, y, 16, 16, 14) ? disc : rim;
  };
}

Shape shapeOf(WORD id) {
  switch (id) {
    case 32513:  // hand: a red disc with a white cross
      return signOnDisc(0xD83A2E, 0x8E1F17, [](double x, double y) {
        return nearSegment(x, y, 10.5, 10.5, 21.5, 21.5, 1.9) || nearSegment(x, y, 21.5, 10.5, 10.5, 21.5, 1.9);
      });
    case 32514:  // question: a blue disc with a white question mark
      return signOnDisc(0x2F6FD0, 0x1B4488, [](double x, double y) {
        const double r = std::hypot(x - 16, y - 12.5);
        const bool bow = r >= 3.3 && r <= 6.3 && (y <= 12.5 || x >= 16);
        return bow || nearSegment(x, y, 16, 18.5, 16, 20.5, 1.6) || nearSegment(x, y, 19.5, 16, 16, 18.5, 1.6) ||
               inCircle(x, y, 16, 24.8, 1.9);
      });
    case 32515: {  // exclamation: a yellow triangle with a black exclamation mark
      return [](double x, double y) -> std::optional<Colour> {
        if (!inTriangle(x, y, {16, 1.5, 31, 29.5, 1, 29.5})) return std::nullopt;
        if (nearSegment(x, y, 16, 11, 16, 20, 1.7) || inCircle(x, y, 16, 24.6, 1.9)) return 0x000000;
        return inTriangle(x, y, {16, 4.2, 28.7, 28, 3.3, 28}) ? 0xF7C82B : 0x8A6A00;
      };
    }
    case 32516:  // asterisk: a blue disc with a white "i"
      return signOnDisc(0x2F6FD0, 0x1B4488, [](double x, double y) {
        return inCircle(x, y, 16, 9.2, 2.2) || (x >= 14.3 && x <= 17.7 && y >= 13 && y <= 24.5);
      });
    default:  // application and the logo: a plain window
      return [](double x, double y) -> std::optional<Colour> {
        if (x < 3 || x > 29 || y < 5 || y > 27) return std::nullopt;
        if (x < 4 || x > 28 || y < 6 || y > 26) return 0x404040;
        return y < 11 ? 0x2F6FD0 : 0xFFFFFF;
      };
  }
}

HICON drawIcon(WORD id) {
  const Shape shape = shapeOf(id);
  std::vector<std::uint32_t> pixels(kSize * kSize);
  std::vector<BYTE> mask(kSize * kSize / 8, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      double red = 0, green = 0, blue = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const auto colour = shape(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
          if (!colour) continue;
          ++covered;
          red += (*colour >> 16) & 0xFF;
          green += (*colour >> 8) & 0xFF;
          blue += *colour & 0xFF;
        }
      std::uint32_t pixel = 0;
      if (covered) {
        const auto channel = [&](double sum) { return static_cast<std::uint32_t>(std::lround(sum / covered)); };
        const auto alpha = static_cast<std::uint32_t>(covered * 255 / (kSamples * kSamples));
        pixel = alpha << 24 | channel(red) << 16 | channel(green) << 8 | channel(blue);
      } else {
        // The mask keeps the background where nothing is drawn.
        mask[static_cast<std::size_t>(y * kSize + x) / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
      }
      pixels[static_cast<std::size_t>(y * kSize + x)] = pixel;
    }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kSize;
  info.bmiHeader.biHeight = -kSize;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP colour = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HBITMAP andMask = CreateBitmap(kSize, kSize, 1, 1, mask.data());
  HICON icon = nullptr;
  if (colour && bits && andMask) {
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    ICONINFO parts{};
    parts.fIcon = TRUE;
    parts.hbmMask = andMask;
    parts.hbmColor = colour;
    icon = CreateIconIndirect(&parts);
  }
  if (colour) DeleteObject(colour);
  if (andMask) DeleteObject(andMask);
  return icon;
}

}  // namespace

HICON stockIcon(WORD id) {
  if (id < 32512 || id > 32517) return nullptr;
  static std::mutex lock;
  static std::map<WORD, HICON> drawn;
  std::lock_guard guard(lock);
  HICON& icon = drawn[id];
  if (!icon) icon = drawIcon(id);
  return icon;
}

}  // namespace platform::user
