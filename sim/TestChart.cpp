/*
 * Paints a test chart into an RGB byte buffer with integer arithmetic alone, so equal sizes give
 * equal bytes. draw() turns the byte count into whole rows, has a Page paint shapes over white in
 * a fixed order, then moves the buffer out and trims it to the requested length. Every shape ends
 * in put(), which drops pixels off the page, so shapes may be placed partly or wholly outside it.
 * Later shapes overwrite earlier ones.
 */
#include "sim/TestChart.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

namespace sim {

namespace {

struct Colour {
  std::uint8_t red, green, blue;
};

constexpr Colour kBlack{0, 0, 0};

// A page of kWidth x rows pixels on white, drawn with clipping.
class Page {
 public:
  // 0xFF in every byte is white; zero rows give an empty buffer, on which put() draws nothing.
  explicit Page(int rows) : rows_(rows), bytes_(static_cast<std::size_t>(rows) * TestChart::kRowBytes, 0xFF) {}

  int rows() const { return rows_; }
  std::vector<std::uint8_t>& bytes() { return bytes_; }

  void put(int x, int y, Colour colour) {
    // Tested while still signed, since a negative x or y cast to std::size_t would become a huge
    // index. Short pages do bring such values: with 4 rows the lower marks are centred on y = 4 -
    // 1 - 9 = -6.
    if (x < 0 || y < 0 || x >= TestChart::kWidth || y >= rows_) return;
    std::uint8_t* pixel = &bytes_[static_cast<std::size_t>(y) * TestChart::kRowBytes + static_cast<std::size_t>(x) * 3];
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
  }

  void fill(int left, int top, int width, int height, Colour colour) {
    for (int y = top; y < top + height; ++y)
      for (int x = left; x < left + width; ++x) put(x, y, colour);
  }

  // The outline is one pixel thick and lies inside the given rectangle, so it covers the outermost
  // pixels of a fill of the same size.
  void frame(int left, int top, int width, int height, Colour colour) {
    fill(left, top, width, 1, colour);
    fill(left, top + height - 1, width, 1, colour);
    fill(left, top, 1, height, colour);
    fill(left + width - 1, top, 1, height, colour);
  }

  // A registration mark: a ring with a cross through its centre.
  void mark(int cx, int cy, int radius) {
    for (int y = -radius - 1; y <= radius + 1; ++y)
      for (int x = -radius - 1; x <= radius + 1; ++x) {
        // The square of the distance, which saves a root: with radius 12 the ring takes the values
        // 121 to 144.
        const int distance = x * x + y * y;
        if (distance >= (radius - 1) * (radius - 1) && distance <= radius * radius) put(cx + x, cy + y, kBlack);
      }
    // The arms reach 4 pixels past the ring on both sides: twice radius + 4, plus the centre
    // pixel.
    fill(cx - radius - 4, cy, 2 * radius + 9, 1, kBlack);
    fill(cx, cy - radius - 4, 1, 2 * radius + 9, kBlack);
  }

  // Capitals, digits and blanks in a 5 x 7 face, each dot `scale` pixels.
  void text(int left, int top, const std::string& line, int scale) {
    for (char c : line) {
      // Null for a character without a glyph, such as the space: the row loop then ends at once
      // and only the advance is left.
      const char* const* rows = glyph(c);
      for (int row = 0; rows && row < 7; ++row)
        for (int column = 0; column < 5; ++column)
          if (rows[row][column] == '#') fill(left + column * scale, top + row * scale, scale, scale, kBlack);
      left += 6 * scale;
    }
  }

 private:
  static const char* const* glyph(char c) {
    // Static, so that the rows handed out stay valid after the call.
    static const struct {
      char c;
      const char* rows[7];
    } kFace[] = {
        {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'C', {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"}},
        {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #", "#   #"}},
        {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
        {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
        {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
        {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
        {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
        {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    };
    for (const auto& each : kFace)
      if (each.c == c) return each.rows;
    return nullptr;
  }

  int rows_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

std::vector<std::uint8_t> TestChart::draw(std::size_t size) {
  const int rows = rowsOf(size);
  Page page(rows);
  const int width = kWidth;
  // Everything is placed by fractions of the page, so that a short page
  // shows the same chart squeezed (and clipped where it is very short).
  page.frame(0, 0, width, rows, kBlack);
  const int radius = std::max(3, std::min(12, rows / 20));
  // The cross reaches radius + 4 from its centre, so this leaves it 2 pixels from the edge, clear
  // of the page frame.
  const int inset = radius + 6;
  page.mark(inset, inset, radius);
  page.mark(width - 1 - inset, inset, radius);
  page.mark(inset, rows - 1 - inset, radius);
  page.mark(width - 1 - inset, rows - 1 - inset, radius);

  // Three is the largest scale that fits: 20 characters take 20 * 6 * 3 = 360 of the 400 pixels,
  // and a scale of 4 would need 480.
  const int scale = std::max(1, std::min(3, rows / 120));
  const std::string title = "PNQT SCAN TEST CHART";
  const int titleWidth = static_cast<int>(title.size()) * 6 * scale;
  page.text((width - titleWidth) / 2, rows * 8 / 100, title, scale);

  // A grey gradient from black to white across the page.
  const int gradientTop = rows * 25 / 100;
  // Below 7 rows 15 percent rounds down to 0, so at least one row is kept.
  const int gradientHeight = std::max(1, rows * 15 / 100);
  for (int x = 20; x < width - 20; ++x) {
    // The divisor is the offset of the last column: x = 379 gives 359 * 255 / 359 = 255, so the
    // ends are exactly black and white.
    const auto level = static_cast<std::uint8_t>((x - 20) * 255 / (width - 41));
    page.fill(x, gradientTop, 1, gradientHeight, Colour{level, level, level});
  }
  // One pixel outside the gradient, so that its end columns keep their levels.
  page.frame(19, gradientTop - 1, width - 38, gradientHeight + 2, kBlack);

  // Colour patches: the primaries, the secondaries, black and white.
  const Colour patches[] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255}, {0, 255, 255},
                            {255, 0, 255}, {255, 255, 0}, kBlack,      {255, 255, 255}};
  const int patchTop = rows * 50 / 100;
  const int patchHeight = std::max(1, rows * 15 / 100);
  const int patchWidth = (width - 40) / 8;
  for (int i = 0; i < 8; ++i) {
    page.fill(20 + i * patchWidth, patchTop, patchWidth - 4, patchHeight, patches[i]);
    // After the fill, because both share the edge pixels; it also makes the white patch visible on
    // the white page.
    page.frame(20 + i * patchWidth, patchTop, patchWidth - 4, patchHeight, kBlack);
  }

  // A grey step wedge of eleven steps under them.
  const int wedgeTop = rows * 72 / 100;
  const int wedgeHeight = std::max(1, rows * 10 / 100);
  const int stepWidth = (width - 40) / 11;
  for (int i = 0; i < 11; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 255 / 10);
    page.fill(20 + i * stepWidth, wedgeTop, stepWidth, wedgeHeight, Colour{level, level, level});
  }

  std::vector<std::uint8_t> bytes = std::move(page.bytes());
  // Only ever shortens, as rowsOf() rounds up: 700000 bytes get 584 rows, which is 700800 bytes,
  // and the last 800 are dropped.
  bytes.resize(size);
  return bytes;
}

}  // namespace sim
