// The image the simulated scanner scans: a test chart a person recognises
// at a glance (a title, a grey gradient, colour patches, registration
// marks at the corners), drawn the same for the same size every time, so
// that what the host received can still be compared byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sim {

class TestChart {
 public:
  // Rows of kWidth pixels, 3 bytes each (red, green, blue), top row first.
  static constexpr int kWidth = 400;
  static constexpr std::size_t kRowBytes = static_cast<std::size_t>(kWidth) * 3;

  // The chart's first `size` bytes, for a page as tall as they fill (the
  // last row may be cut); smaller sizes show less of the chart.
  static std::vector<std::uint8_t> draw(std::size_t size);
  // The rows of the page a chart of `size` bytes is drawn on (the last one
  // cut when `size` ends inside it).
  static int rowsOf(std::size_t size) { return static_cast<int>((size + kRowBytes - 1) / kRowBytes); }
};

}  // namespace sim
