/*
 * Makes what the simulated scanner sees and turns it into scan data. A Glass holds the page as RGB
 * pixels at one fixed resolution; it starts white and is filled from a picture or drawn as the
 * default page, then handed out as a pointer to const so that several scans can share it.
 * ScanSettings take their values from ESC requests or from a scan tree, and valid() checks the
 * window as a whole against the page. FlatbedScan resamples that window row by row as its bytes
 * are asked for, and is read once from front to back. It divides by the resolutions, so its
 * settings should have passed valid() first.
 */
#include "sim/Flatbed.h"

#include "platform/base/errornames.h"
#include "platform/files/files.h"
#include "platform/gdi/gdi.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace sim {

namespace {

constexpr double kPi = 3.14159265358979323846;

int glassPixel(double inches) { return static_cast<int>(std::lround(inches * Glass::kDpi)); }

// The colours of the default page's photos: smooth pictures with a few
// shapes, so that a scan's rows and columns can be told apart.
struct Rgb {
  std::uint8_t red, green, blue;
};

// The picture is chosen by the photo's index modulo 4, so a fifth photo would look like the first.
// The clamp keeps each computed level within 0 to 255 before the cast, since converting a double
// outside the range of a byte is undefined.
Rgb photoColour(std::size_t photo, double u, double v) {  // u, v in 0..1 across the photo
  const auto clamp = [](double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); };
  switch (photo % 4) {
    case 0: {  // sky over hills, a sun
      const double sunU = u - 0.75, sunV = v - 0.25;
      // The radius is about 0.11 of the photo's sides (the root of 0.012), so the sun is an
      // ellipse on a photo that is not square.
      if (sunU * sunU + sunV * sunV < 0.012) return {250, 210, 40};
      // The ridge swings between 0.54 and 0.70 of the height, one and a half waves across the
      // photo.
      const double hill = 0.62 + 0.08 * std::sin(u * 2 * kPi * 1.5);
      if (v > hill) return {clamp(40 + 60 * u), clamp(140 - 50 * (v - hill)), 50};
      return {clamp(90 + 80 * v), clamp(150 + 60 * v), 235};
    }
    case 1: {  // a warm diagonal with rings
      const double du = u - 0.5, dv = v - 0.55;
      const double ring = std::sqrt(du * du + dv * dv);
      // Pale where the distance lies in 0 to 0.05, 0.16 to 0.21, 0.32 to 0.37 and so on: a disc
      // with rings around it.
      if (std::fmod(ring, 0.16) < 0.05) return {250, 245, 230};
      return {clamp(200 + 50 * u), clamp(60 + 120 * v), clamp(40 + 40 * (1 - u))};
    }
    case 2: {  // soft tiles
      // Six tiles across and four down, in two alternating colours: u 0.2 and v 0.3 fall in column
      // 1, row 1, whose sum 2 is even and gives the green and blue tile.
      const int tile = (static_cast<int>(u * 6) + static_cast<int>(v * 4)) % 2;
      return tile ? Rgb{clamp(80 + 60 * v), 40, clamp(120 + 80 * u)}
                  : Rgb{30, clamp(140 + 60 * u), clamp(150 + 50 * v)};
    }
    default: {  // a portrait-like blob on a green ground
      const double du = (u - 0.5) / 0.3, dv = (v - 0.45) / 0.38;
      if (du * du + dv * dv < 1) return {clamp(220 - 30 * v), clamp(170 - 40 * v), 140};
      return {60, clamp(120 + 60 * u), 70};
    }
  }
}

// Walks the upright box around the turned photo and maps each glass pixel back into the photo, so
// that the turn leaves no holes as drawing forwards could. The clipping goes by kHeight and not by
// the height of this glass, which must therefore have at least that many rows.
void drawPhoto(Glass& glass, const DefaultPage::Photo& photo, std::size_t index) {
  const double angle = photo.degrees * kPi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  // One pixel of margin on each side makes up for the rounding of the edges; pixels too many are
  // dropped by the test of u and v below.
  const int left = std::max(0, glassPixel(photo.left()) - 1);
  const int right = std::min(Glass::kWidth, glassPixel(photo.right()) + 1);
  const int top = std::max(0, glassPixel(photo.top()) - 1);
  const int bottom = std::min(Glass::kHeight, glassPixel(photo.bottom()) + 1);
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* row = glass.row(y);
    for (int x = left; x < right; ++x) {
      // Back into the photo's own frame (turned clockwise on the glass,
      // whose y axis points down).
      const double dx = (x + 0.5) / Glass::kDpi - photo.centreX;
      const double dy = (y + 0.5) / Glass::kDpi - photo.centreY;
      // The inverse turn. At 90 degrees a point straight below the centre (dx 0, dy 1) gives px 1
      // and py 0, the photo's right side, which is where a clockwise turn puts it.
      const double px = dx * c + dy * s;
      const double py = -dx * s + dy * c;
      const double u = px / photo.width + 0.5, v = py / photo.height + 0.5;
      // The upper ends are excluded, so u * 6 in the tile pattern stays below 6.
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      const Rgb colour = photoColour(index, u, v);
      row[x * 3] = colour.red;
      row[x * 3 + 1] = colour.green;
      row[x * 3 + 2] = colour.blue;
    }
  }
}

// The text lines through the drawing module: black on white in a band of
// the glass, copied in by their darkness.
void drawText(Glass& glass) {
  const int lineHeight = glassPixel(0.28);
  const int bandTop = glassPixel(DefaultPage::kTextTop);
  // Half a line more than the text needs by count: five lines make a band of five and a half line
  // heights.
  const int bandHeight = lineHeight * static_cast<int>(DefaultPage::textLines().size()) + lineHeight / 2;
  void* bits = nullptr;
  HBITMAP bitmap = platform::createTopDownBitmap(Glass::kWidth, bandHeight, &bits);
  HDC dc = CreateCompatibleDC(nullptr);
  // Without a bitmap or a device context the text is left out and the glass stays as it was;
  // whichever of the two was made is still released.
  if (!bitmap || !dc || !bits) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    return;
  }
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  RECT all{0, 0, Glass::kWidth, bandHeight};
  HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
  FillRect(dc, &all, white);
  DeleteObject(white);
  // A negative height asks GDI for the height of the characters rather than of the line cell.
  HFONT font = CreateFontA(-glassPixel(0.17), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0,
                           "DejaVu Sans");
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  int y = 0;
  for (const std::string& line : DefaultPage::textLines()) {
    TextOutA(dc, glassPixel(DefaultPage::kTextLeft), y, line.c_str(), static_cast<int>(line.size()));
    y += lineHeight;
  }
  // GDI may batch its drawing, so it has to be finished before the bitmap's memory is read
  // directly.
  GdiFlush();
  for (int row = 0; row < bandHeight && bandTop + row < Glass::kHeight; ++row) {
    const auto* from = static_cast<const std::uint8_t*>(bits) + static_cast<std::size_t>(row) * Glass::kWidth * 4;
    std::uint8_t* to = glass.row(bandTop + row);
    for (int x = 0; x < Glass::kWidth; ++x) {
      // The darkest channel becomes the grey level of all three. White is copied too, across the
      // full width, so anything drawn in the band earlier is lost; defaultPage() therefore draws
      // the text first.
      const std::uint8_t level = std::min({from[x * 4], from[x * 4 + 1], from[x * 4 + 2]});
      to[x * 3] = to[x * 3 + 1] = to[x * 3 + 2] = level;
    }
  }
  // The old objects go back in before the font and bitmap are deleted, because GDI objects must
  // not be deleted while a device context holds them.
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBitmap);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

}  // namespace

// ================================================================= glass

Glass::Glass(int lengthMils)
    : lengthMils_(std::clamp(lengthMils, 1, kFeederLengthMils)),
      height_(lengthMils_ * kDpi / 1000),
      pixels_(static_cast<std::size_t>(kWidth) * height_ * 3, 0xFF) {}

// Lays the picture in the top-left corner at its real size: one 600 pixels wide at 300 dpi covers
// two inches. What reaches past the glass is cut off and what it does not cover stays white.
std::shared_ptr<const Glass> Glass::withPicture(const std::vector<std::uint8_t>& rgb, int width, int height, int dpi,
                                                int lengthMils) {
  auto glass = std::make_shared<Glass>(lengthMils);
  // Unusable sizes, or fewer bytes than the sizes call for, give a blank glass and not null.
  if (width <= 0 || height <= 0 || dpi <= 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3) return glass;
  // Each glass pixel takes the picture's pixel under its centre.
  const int across = std::min<long long>(kWidth, static_cast<long long>(width) * kDpi / dpi);
  const int down = std::min<long long>(glass->height(), static_cast<long long>(height) * kDpi / dpi);
  for (int y = 0; y < down; ++y) {
    // The centre of row y is (2y + 1) / 2 glass pixels down, scaled by dpi / kDpi in whole
    // numbers. At half the glass's resolution rows 0 and 1 both take picture row 0, and row 2
    // takes row 1; at twice the resolution rows 0 and 1 take rows 1 and 3.
    const int from = std::min(height - 1, static_cast<int>((2LL * y + 1) * dpi / (2LL * kDpi)));
    std::uint8_t* to = glass->row(y);
    for (int x = 0; x < across; ++x) {
      const int column = std::min(width - 1, static_cast<int>((2LL * x + 1) * dpi / (2LL * kDpi)));
      std::memcpy(to + x * 3, rgb.data() + (static_cast<std::size_t>(from) * width + column) * 3, 3);
    }
  }
  return glass;
}

// Unpacks the file into RGB rows, top row first, as withPicture() wants them. On failure it
// returns null with the reason in `error`.
std::shared_ptr<const Glass> Glass::withPngFile(const std::string& hostPath, int dpi, std::string& error,
                                                int lengthMils) {
  // A file of its own only: no device or pipe to read without end.
  struct stat facts {};
  // When stat itself fails, the check is passed over and the reader below reports the failure.
  if (::stat(hostPath.c_str(), &facts) == 0 && (!S_ISREG(facts.st_mode) || facts.st_size > kMaxPictureFile)) {
    error = hostPath + " is no picture file of at most " + std::to_string(kMaxPictureFile) + " bytes";
    return nullptr;
  }
  platform::DibImage image;
  const DWORD read = platform::readImageFile(hostPath, &image, &error);
  if (read != ERROR_SUCCESS) {
    // The reader's own message is kept; one is made from the error code only when it gave none.
    if (error.empty()) error = "cannot read " + hostPath + " (" + platform::errorName(read) + ")";
    return nullptr;
  }
  const int width = image.width(), height = image.height();
  const int bits = image.header.biBitCount;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
  // A positive height in a DIB header means that the bottom row is stored first: of 100 rows,
  // picture row 0 is then stored row 99.
  const bool bottomUp = image.header.biHeight > 0;
  for (int y = 0; y < height; ++y) {
    const BYTE* row = image.bits.data() + static_cast<std::size_t>(bottomUp ? height - 1 - y : y) * image.rowBytes();
    for (int x = 0; x < width; ++x) {
      std::uint8_t* to = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
      // DIB pixels are stored blue, green, red, hence the swap; the fourth byte of a 32-bit pixel
      // is ignored.
      if (bits == 24 || bits == 32) {
        const BYTE* p = row + x * (bits / 8);
        to[0] = p[2];
        to[1] = p[1];
        to[2] = p[0];
      } else {
        // Palette indexes are packed with the leftmost pixel in the high bits: at 4 bits, x 3 is
        // the low half of byte 1; at 1 bit, x 10 is bit 5 of byte 1.
        int index = 0;
        if (bits == 8) index = row[x];
        else if (bits == 4) index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
        else if (bits == 1) index = (row[x / 8] >> (7 - x % 8)) & 1;
        // An index past the end of the colour table gives black instead of a read outside it.
        const RGBQUAD colour = static_cast<std::size_t>(index) < image.colors.size() ? image.colors[index] : RGBQUAD{};
        to[0] = colour.rgbRed;
        to[1] = colour.rgbGreen;
        to[2] = colour.rgbBlue;
      }
    }
  }
  return withPicture(rgb, width, height, dpi, lengthMils);
}

// Drawn at the first call and shared from then on. The lock is held while drawing, so callers
// arriving meanwhile wait and get the same finished page.
std::shared_ptr<const Glass> Glass::defaultPage() {
  static std::mutex lock;
  static std::shared_ptr<const Glass> page;
  std::lock_guard guard(lock);
  if (page) return page;
  auto glass = std::make_shared<Glass>();
  drawText(*glass);
  // The photo's place in the list also selects its picture in photoColour().
  for (std::size_t i = 0; i < DefaultPage::photos().size(); ++i) drawPhoto(*glass, DefaultPage::photos()[i], i);
  for (const auto& patch : DefaultPage::chart()) {
    // Nothing is clipped here, so each patch has to lie wholly on the glass.
    for (int y = glassPixel(patch.top); y < glassPixel(patch.top + patch.height); ++y) {
      std::uint8_t* row = glass->row(y);
      for (int x = glassPixel(patch.left); x < glassPixel(patch.left + patch.width); ++x) {
        row[x * 3] = patch.red;
        row[x * 3 + 1] = patch.green;
        row[x * 3 + 2] = patch.blue;
      }
    }
  }
  page = glass;
  return page;
}

// The default page on a sheet of feeder length: its rows are copied to the top and the rest stays
// white.
std::shared_ptr<const Glass> Glass::defaultFeederPage() {
  static std::mutex lock;
  static std::shared_ptr<const Glass> page;
  // Fetched before this function's own lock is taken, so the two locks are never held together.
  const std::shared_ptr<const Glass> glass = defaultPage();
  std::lock_guard guard(lock);
  if (page) return page;
  auto made = std::make_shared<Glass>(kFeederLengthMils);
  for (int y = 0; y < kHeight; ++y) std::memcpy(made->row(y), glass->row(y), static_cast<std::size_t>(kWidth) * 3);
  page = made;
  return page;
}

// ========================================================= default page

namespace {

// Half the upright extent of a photo turned by `degrees`.
double halfExtent(double along, double across, double degrees) {
  // The sign is dropped because a turn either way needs the same box. A side of 3.0 with 2.0
  // across it, turned by 2 degrees, gives (3.0 * 0.9994 + 2.0 * 0.0349) / 2, about 1.534. The
  // formula holds for turns up to 90 degrees.
  const double angle = std::abs(degrees) * kPi / 180;
  return (along * std::cos(angle) + across * std::sin(angle)) / 2;
}

}  // namespace

double DefaultPage::Photo::left() const { return centreX - halfExtent(width, height, degrees); }
double DefaultPage::Photo::right() const { return centreX + halfExtent(width, height, degrees); }
// Upright, the height runs along the axis and the width across it, so the two change places
// against left() and right().
double DefaultPage::Photo::top() const { return centreY - halfExtent(height, width, degrees); }
double DefaultPage::Photo::bottom() const { return centreY + halfExtent(height, width, degrees); }

const std::vector<DefaultPage::Photo>& DefaultPage::photos() {
  static const std::vector<Photo> photos = {
      {2.4, 3.6, 3.0, 2.0, 2.0},
      {6.2, 4.0, 2.5, 3.2, -3.0},
      {2.6, 7.4, 3.2, 2.2, 1.5},
      {6.1, 7.9, 2.2, 2.2, -1.0},
  };
  return photos;
}

const std::vector<std::string>& DefaultPage::textLines() {
  static const std::vector<std::string> lines = {
      "Flatbed test page for the simulated scanner", "The quick brown fox jumps over the lazy dog",
      "Photographs lie on the glass a little askew", "Invoice number 4711 dated the third of March",
      "Call 555 0142 for questions about this page",
  };
  return lines;
}

const std::vector<DefaultPage::Patch>& DefaultPage::chart() {
  static const std::vector<Patch> patches = [] {
    const Rgb colours[] = {{220, 30, 30},  {30, 170, 60},  {30, 60, 200}, {40, 190, 220},
                           {200, 40, 160}, {240, 220, 40}, {20, 20, 20},  {128, 128, 128}};
    std::vector<Patch> made;
    // Left edges run from 0.75 in steps of 0.9 inch, so the eighth patch starts at 7.05.
    double left = 0.75;
    for (const Rgb& colour : colours) {
      made.push_back({left, 10.0, 0.8, 0.6, colour.red, colour.green, colour.blue});
      left += 0.9;
    }
    return made;
  }();
  return patches;
}

// ============================================================= settings

std::size_t ScanSettings::rowBytes() const {
  // A negative width counts as none, as it would turn into a huge number when cast to size_t.
  const auto w = static_cast<std::size_t>(std::max(0, width()));
  switch (format) {
    case ScanFormat::Threshold:
      // Rounded up to whole bytes: 10 pixels take 2 bytes, and the last 6 bits are padding.
      return (w + 7) / 8;
    case ScanFormat::Grey:
      return w;
    case ScanFormat::Colour:
      return w * 3;
  }
  // Reached for a format outside the three; FlatbedScan::next() takes a row of no bytes as the end
  // of the data.
  return 0;
}

// Adds corner and size together, which arrive as separate settings: each may fit alone while the
// window they make reaches past the edge. The caller passes the length of what is scanned, glass
// or feeder page.
bool ScanSettings::valid(int sourceLengthMils) const {
  return xDpi >= kMinDpi && xDpi <= kMaxDpi && yDpi >= kMinDpi && yDpi <= kMaxDpi && width() > 0 && height() > 0 &&
         xMils + widthMils <= Glass::kWidthMils && yMils + lengthMils <= sourceLengthMils &&
         static_cast<int>(format) <= 2;
}

// Reads one request: 1B 53, a letter, then its values. The limits are tested before anything is
// stored, so a refused request leaves the settings as they were. NotASetting lets the caller tell
// a request of another kind from a bad value.
SettingResult applyEscSetting(const Bytes& r, ScanSettings& settings) {
  if (r.size() < 8 || r[0] != 0x1B || r[1] != 0x53) return SettingResult::NotASetting;
  // Words are little-endian: 2C 01 is 300.
  const auto word = [&](int at) { return static_cast<std::uint16_t>(r[at] | (r[at + 1] << 8)); };
  switch (r[2]) {
    case 'D': {  // resolution: x, y dots per inch
      const int x = word(3), y = word(5);
      if (x < ScanSettings::kMinDpi || x > ScanSettings::kMaxDpi || y < ScanSettings::kMinDpi ||
          y > ScanSettings::kMaxDpi)
        return SettingResult::Refused;
      settings.xDpi = static_cast<std::uint16_t>(x);
      settings.yDpi = static_cast<std::uint16_t>(y);
      return SettingResult::Taken;
    }
    case 'O': {  // window's top-left corner, thousandths of an inch
      // The corner may lie as far down as a feeder page reaches, since the request does not say
      // what will be scanned; valid() later applies the length of the actual source.
      if (word(3) >= Glass::kWidthMils || word(5) >= Glass::kFeederLengthMils) return SettingResult::Refused;
      settings.xMils = word(3);
      settings.yMils = word(5);
      return SettingResult::Taken;
    }
    case 'Z': {  // window's width and length, thousandths of an inch
      if (word(3) == 0 || word(5) == 0 || word(3) > Glass::kWidthMils || word(5) > Glass::kFeederLengthMils)
        return SettingResult::Refused;
      settings.widthMils = word(3);
      settings.lengthMils = word(5);
      return SettingResult::Taken;
    }
    case 'C': {  // colour format and threshold
      if (r[3] > 2) return SettingResult::Refused;
      settings.format = static_cast<ScanFormat>(r[3]);
      // Zero selects the middle level, 128. Taken literally it would leave every pixel white, as
      // no grey is below 0.
      settings.threshold = r[4] ? r[4] : 128;
      return SettingResult::Taken;
    }
    default:
      return SettingResult::NotASetting;
  }
}

namespace {

// The integer of a scan-tree member: <child name="NAME"> then <IntegerElem>.
bool treeNumber(const std::string& xml, const std::string& name, long long& value) {
  const std::size_t child = xml.find("<child name=\"" + name + "\">");
  if (child == std::string::npos) return false;
  const std::size_t open = xml.find("<IntegerElem>", child);
  if (open == std::string::npos) return false;
  // 13 is the length of "<IntegerElem>". The number ends at the first character that is no digit,
  // and text without digits gives 0.
  value = std::strtoll(xml.c_str() + open + 13, nullptr, 10);
  return true;
}

}  // namespace

// Members that the tree lacks keep their present values, and a tree with none of them still
// succeeds. The changes are made on a copy, so one value out of range leaves all settings
// untouched.
bool scanSettingsFromTree(const std::string& xml, ScanSettings& settings) {
  ScanSettings made = settings;
  long long value = 0;
  const auto fits = [](long long v, long long low, long long high) { return v >= low && v <= high; };
  if (treeNumber(xml, "Scan.Param.Resolution", value)) {
    if (!fits(value, ScanSettings::kMinDpi, ScanSettings::kMaxDpi)) return false;
    made.xDpi = made.yDpi = static_cast<std::uint16_t>(value);
  }
  if (treeNumber(xml, "Scan.Param.BitDepth", value)) {
    if (value == 1) made.format = ScanFormat::Threshold;
    else if (value == 8) made.format = ScanFormat::Grey;
    else if (value == 24) made.format = ScanFormat::Colour;
    else return false;
  }
  if (treeNumber(xml, "Scan.Doc.Window.TopLeft.X", value)) {
    if (!fits(value, 0, Glass::kWidthMils - 1)) return false;
    made.xMils = static_cast<std::uint16_t>(value);
  }
  if (treeNumber(xml, "Scan.Doc.Window.TopLeft.Y", value)) {
    if (!fits(value, 0, Glass::kLengthMils - 1)) return false;
    made.yMils = static_cast<std::uint16_t>(value);
  }
  if (treeNumber(xml, "Scan.Param.MediaSize", value)) {  // width x 100000 + length
    // 850011000 is a width of 8500 and a length of 11000. Both are held to the size of the glass,
    // not to the longer feeder page.
    const long long width = value / 100000, length = value % 100000;
    if (!fits(width, 1, Glass::kWidthMils) || !fits(length, 1, Glass::kLengthMils)) return false;
    made.widthMils = static_cast<std::uint16_t>(width);
    made.lengthMils = static_cast<std::uint16_t>(length);
  }
  settings = made;
  return true;
}

// ================================================================= scan

FlatbedScan::FlatbedScan(std::shared_ptr<const Glass> glass, const ScanSettings& settings)
    : glass_(std::move(glass)), settings_(settings) {
  const int width = std::max(0, settings_.width());
  // The window's left edge in scan pixels. Adding it before scaling makes each column's range end
  // where the next one begins, so no glass column is skipped when scaling down.
  const long long offset = ScanSettings::pixels(settings_.xMils, settings_.xDpi);
  columns_.resize(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    // At half the glass's resolution, scan column 3 covers glass columns 6 and 7, which get
    // averaged. At twice the resolution, first and last often coincide, and the clamp below widens
    // the range to one pixel.
    int first = static_cast<int>((offset + x) * Glass::kDpi / settings_.xDpi);
    int last = static_cast<int>((offset + x + 1) * Glass::kDpi / settings_.xDpi);
    // Keeps first + 1 within kWidth, without which the clamp's lower bound could exceed its upper
    // one.
    first = std::min(first, Glass::kWidth - 1);
    last = std::clamp(last, first + 1, Glass::kWidth);
    columns_[static_cast<std::size_t>(x)] = {first, last};
  }
  rowBuffer_.resize(settings_.rowBytes());
}

// Averages the block of glass pixels under each scan pixel of window row y, using the column
// ranges worked out by the constructor. `out` must hold rowBytes() bytes.
void FlatbedScan::renderRow(int y, std::uint8_t* out) const {
  const long long offset = ScanSettings::pixels(settings_.yMils, settings_.yDpi);
  int first = static_cast<int>((offset + y) * Glass::kDpi / settings_.yDpi);
  int last = static_cast<int>((offset + y + 1) * Glass::kDpi / settings_.yDpi);
  // Rows past the end of the page repeat its last row.
  first = std::min(first, glass_->height() - 1);
  last = std::clamp(last, first + 1, glass_->height());
  const std::size_t width = columns_.size();
  // Black pixels are only ORed in below, so the bits of the row before have to be cleared.
  if (settings_.format == ScanFormat::Threshold) std::memset(out, 0, settings_.rowBytes());
  for (std::size_t x = 0; x < width; ++x) {
    const auto [left, right] = columns_[x];
    unsigned sum[3] = {0, 0, 0};
    for (int row = first; row < last; ++row) {
      const std::uint8_t* p = glass_->row(row) + left * 3;
      for (int column = left; column < right; ++column, p += 3) {
        sum[0] += p[0];
        sum[1] += p[1];
        sum[2] += p[2];
      }
    }
    // At least 1, as both ranges hold a pixel or more. Adding half of it rounds to the nearest: a
    // sum of 7 over 4 pixels gives 2.
    const unsigned count = static_cast<unsigned>((last - first) * (right - left));
    const unsigned red = (sum[0] + count / 2) / count, green = (sum[1] + count / 2) / count,
                   blue = (sum[2] + count / 2) / count;
    // The weights add up to 1000, so pure white stays 255.
    const unsigned grey = (red * 299 + green * 587 + blue * 114 + 500) / 1000;
    switch (settings_.format) {
      case ScanFormat::Colour:
        out[x * 3] = static_cast<std::uint8_t>(red);
        out[x * 3 + 1] = static_cast<std::uint8_t>(green);
        out[x * 3 + 2] = static_cast<std::uint8_t>(blue);
        break;
      case ScanFormat::Grey:
        out[x] = static_cast<std::uint8_t>(grey);
        break;
      case ScanFormat::Threshold:
        // A set bit is black, with the leftmost pixel in the top bit: x 10 sets 0x20 in byte 1. A
        // grey equal to the threshold stays white.
        if (grey < settings_.threshold) out[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        break;
    }
  }
}

// Replaces `bytes` with the next piece, at most `most` bytes long, and returns false with nothing
// in it at the end. `most` must be above 0: otherwise the scan would not advance and the call
// would still return true.
bool FlatbedScan::next(Bytes& bytes, std::size_t most) {
  bytes.clear();
  const std::size_t total = size(), rowBytes = settings_.rowBytes();
  if (at_ >= total || rowBytes == 0) return false;
  const std::size_t take = std::min(most, total - at_);
  bytes.reserve(take);
  while (bytes.size() < take) {
    const int row = static_cast<int>(at_ / rowBytes);
    // The rendered row is kept between calls, so a row split over two pieces is rendered once.
    if (row != rowInBuffer_) {
      renderRow(row, rowBuffer_.data());
      rowInBuffer_ = row;
    }
    const std::size_t inRow = at_ % rowBytes;
    // Pieces need not end with a row: with rows of 100 bytes and pieces of 250, the first takes
    // 100, 100 and 50, and the second goes on at byte 50 of row 2.
    const std::size_t n = std::min(take - bytes.size(), rowBytes - inRow);
    bytes.insert(bytes.end(), rowBuffer_.begin() + static_cast<std::ptrdiff_t>(inRow),
                 rowBuffer_.begin() + static_cast<std::ptrdiff_t>(inRow + n));
    at_ += n;
  }
  return true;
}

// Reads on from the present position, so after calls of next() it returns just the remainder.
Bytes FlatbedScan::all() {
  Bytes image, piece;
  image.reserve(size());
  while (next(piece, 1 << 20)) image.insert(image.end(), piece.begin(), piece.end());
  return image;
}

}  // namespace sim
