// Text in the journal: device fonts and fonts the application named are
// kept as text (a font record 82 and text record 84) so that the printer's
// own fonts render at despooling; every other font is recorded as the
// outlines of its glyphs.
#include "driver/render/DriverLog.h"
#include "driver/render/journal/JournalHooks.h"
#include "driver/render/journal/JournalPaths.h"
#include "driver/render/journal/JournalRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace driver::qemf {

namespace {

// Offsets count bytes from the start of the metrics, and zero or less yields an empty name. The
// view borrows the font's memory and finds its length by scanning for the terminating zero.
std::u16string_view nameAt(const IFIMETRICS& metrics, LONG offset) {
  if (offset <= 0) return {};
  return std::u16string_view(
      reinterpret_cast<const char16_t*>(reinterpret_cast<const BYTE*>(&metrics) + offset));
}

// Folds only a to z; other letters, accented ones included, must match exactly.
char16_t folded(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The sizes are compared first because std::equal reads as many characters from b as a has.
bool sameName(std::u16string_view a, std::u16string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
           return folded(x) == folded(y);
         });
}

// Device fonts qualify without looking at names. Other fonts qualify when their family name equals
// one of the application's entries, ignoring ASCII case.
bool keptAsText(const JournalState& state, FONTOBJ* font, const IFIMETRICS& metrics) {
  if (font->flFontType & FO_TYPE_DEVICE) return true;
  const std::u16string_view family = nameAt(metrics, metrics.dpwszFamilyName);
  for (const auto& entry : state.fontNames) {
    // A name that fills all 32 units has no terminator; find then returns the end and the whole
    // entry is used.
    const std::u16string_view name(entry.data(), std::find(entry.begin(), entry.end(), u'\0') - entry.begin());
    // An empty entry is skipped, since it would otherwise equal the empty family name of a font
    // that gives none.
    if (!name.empty() && sameName(name, family)) return true;
  }
  return false;
}

// Cuts the name at N units and writes no terminator. Shorter names end in zeros only because the
// caller's record was zero-initialised.
template <std::size_t N>
void copyName(WORD (&out)[N], std::u16string_view name) {
  const std::size_t n = std::min(name.size(), N);
  for (std::size_t i = 0; i < n; ++i) out[i] = name[i];
}

// The direction of the font's base line in tenths of a degree, from its
// transform, in whole degrees.
LONG escapementOf(const XFORML& m) {
  // Exact quarter turns are answered from the signs alone, so upright and sideways text never goes
  // through the rounding below.
  if (m.eM11 == 0 && m.eM22 == 0 && m.eM12 < 0 && m.eM21 > 0) return 900;
  if (m.eM11 == 0 && m.eM22 == 0 && m.eM12 > 0 && m.eM21 < 0) return 2700;
  if (m.eM12 == 0 && m.eM21 == 0 && m.eM11 > 0 && m.eM22 > 0) return 0;
  if (m.eM12 == 0 && m.eM21 == 0 && m.eM11 < 0 && m.eM22 < 0) return 1800;
  // The tangent of the angle to the axis, without its sign. A zero eM11 becomes infinity, which no
  // tangent in the loop exceeds, so the angle stays 900.
  const float r = m.eM11 == 0 ? INFINITY : std::fabs(m.eM12 / m.eM11);
  LONG a = 900;
  // Takes the first whole degree whose tangent is larger, which rounds upwards: 30.5 degrees gives
  // about 0.589, between the tangents of 30 and 31, so a becomes 310.
  for (int k = 0; k < 90; ++k) {
    if (static_cast<float>(std::tan(k * M_PI / 180)) > r) {
      a = 10 * k;
      break;
    }
  }
  // Unfolds the acute angle into its quadrant by the signs. With a at 310, a negative eM11 gives
  // 1490 or 2110 depending on eM12, and a positive pair gives 3290.
  if (m.eM11 < 0) return m.eM12 < 0 ? 1800 - a : 1800 + a;
  if (m.eM11 > 0 && m.eM12 > 0) return 3600 - a;
  return a;
}

}  // namespace

// Record 82 for the font seen through its transform.
FontRecord FontRecordOf(FONTOBJ* font, const IFIMETRICS& metrics, XFORMOBJ* xform, DWORD index) {
  FontRecord record{};
  record.hdr = {REC_FONT, sizeof(FontRecord)};
  record.ihFont = index;
  // Sends one em, upright in font units, through the transform and takes its length, so rotation
  // does not change the height: (0, 50) and (30, 40) both give -50. The minus sign marks an em
  // height rather than a cell height, as in LOGFONT.
  POINTL em{0, metrics.fwdUnitsPerEm}, device{0, 0};
  XFORMOBJ_bApplyXform(xform, XF_LTOL, 1, &em, &device);
  record.height = -IntHypot(device.x, device.y);
  XFORML matrix{1, 0, 0, 1, 0, 0};
  XFORMOBJ_iGetXform(xform, &matrix);
  record.escapement = record.orientation = escapementOf(matrix);
  record.weight = metrics.usWinWeight;
  // Simulated bold lifts lighter weights to 700 and leaves heavier ones alone.
  if ((font->flFontType & FO_SIM_BOLD) && record.weight < 700) record.weight = 700;
  record.italic = (metrics.fsSelection & FM_SEL_ITALIC) || (font->flFontType & FO_SIM_ITALIC) ? 1 : 0;
  // Underline and strikeout keep the selection bit itself, so a set field is nonzero but not 1,
  // unlike italic.
  record.underline = static_cast<BYTE>(metrics.fsSelection & FM_SEL_UNDERSCORE);
  record.strikeOut = static_cast<BYTE>(metrics.fsSelection & FM_SEL_STRIKEOUT);
  record.charSet = metrics.jWinCharSet;
  record.pitchAndFamily = metrics.jWinPitchAndFamily;
  record.outPrecision = 3;
  record.clipPrecision = 2;
  record.quality = 1;
  copyName(record.faceName, nameAt(metrics, metrics.dpwszFamilyName));
  copyName(record.fullName, nameAt(metrics, metrics.dpwszUniqueName));
  copyName(record.styleName, nameAt(metrics, metrics.dpwszStyleName));
  std::memcpy(record.vendorId, metrics.achVendId, 4);
  record.culture = metrics.ulPanoseCulture;
  std::memcpy(record.panose, &metrics.panose, sizeof record.panose);
  return record;
}

}  // namespace driver::qemf

namespace driver {

using namespace qemf;

namespace {

// Sets the error after logging, so that logging cannot overwrite it. The FALSE it returns also
// serves as the 0 of recordOutlines.
BOOL fail(DWORD error, const char* line) {
  Log(LOG_FAILURE, line);
  SetLastError(error);
  return FALSE;
}

// The remembered mode must change together with the record, or later calls would skip a record the
// replay needs.
void writeBkModeTransparent(DEVICE& device) {
  if (device.pJournal->iBkMode == 1) return;
  JournalWriteValue(device, REC_BKMODE, 1);
  device.pJournal->iBkMode = 1;
}

// No brush, or one without a solid colour, counts as black and leaves the page's content flags
// alone. A solid colour is folded into the flags even if the caller then finds no colour record
// necessary.
ULONG solidColourOf(DEVICE& device, BRUSHOBJ* brush) {
  if (!brush || brush->iSolidColor == 0xFFFFFFFF) return 0;
  ClassifyColour(device, brush->iSolidColor & 0xFFFFFF);
  return brush->iSolidColor & 0xFFFFFF;
}

// The string's glyph positions, from its array or by enumeration.
bool positionsOf(STROBJ* string, std::vector<GLYPHPOS>& out) {
  if (string->pgp) {
    out.assign(string->pgp, string->pgp + string->cGlyphs);
    return true;
  }
  STROBJ_vEnumStart(string);
  // The batch limit ends an enumeration that keeps promising more but delivers nothing. The last
  // batch may overshoot, so callers use only the first cGlyphs positions.
  for (std::size_t batches = 0; out.size() < string->cGlyphs && batches < string->cGlyphs + 1; ++batches) {
    ULONG count = 0;
    GLYPHPOS* positions = nullptr;
    const BOOL more = STROBJ_bEnum(string, &count, &positions);
    if (positions) out.insert(out.end(), positions, positions + count);
    if (!more) break;
  }
  return out.size() >= string->cGlyphs;
}

// 0: failed; 1: recorded; 2: nothing more to record (the brush could not
// be selected), the call still succeeds.
int recordOutlines(DEVICE& device, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                    RECTL* opaqueRect, BRUSHOBJ* foreBrush, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, ULONG mix) {
  DrvDoClipQEMF(device, clip);
  writeBkModeTransparent(device);
  WriteForegroundMix(device, mix);
  // The background is filled before any glyph so that the text lies on top of it.
  if (opaqueRect)
    DrvBitBltQEMF(surface, nullptr, nullptr, clip, nullptr, opaqueRect, nullptr, nullptr, opaqueBrush, brushOrigin,
                  ROP4_PATCOPY);
  if (!FONTOBJ_pxoGetXform(font)) return fail(ERROR_INVALID_PARAMETER, "CMNQEMF:DrvTextOutQEMF -- no font transform");
  // Selected after the background fill, which draws with a different brush.
  if (!SelectBrushQEMF(device, foreBrush)) return 2;
  WriteFillMode(device, FP_WINDINGMODE);
  std::vector<GLYPHPOS> positions;
  if (!positionsOf(string, positions))
    return fail(ERROR_INVALID_PARAMETER, "CMNQEMF::DrvTextOutQEMF-- STROBJ_bEnum() failed return FALSE");
  for (std::size_t i = 0; i < string->cGlyphs; ++i) {
    HGLYPH glyph = positions[i].hg;
    PVOID data = nullptr;
    // Asks for one glyph at a time as a path object, which is what the union member read below
    // relies on.
    if (FONTOBJ_cGetGlyphs(font, FO_PATHOBJ, 1, &glyph, &data) == 0 || !data)
      return fail(ERROR_INVALID_PARAMETER, "CMNQEMF:DrvTextOutQEMF -- FONTOBJ_cGetGlyphs failed");
    const POINTL origin = positions[i].ptl;
    // A glyph whose path is not recorded gets no fill record either, and the rest of the string
    // still follows.
    if (!DrvCommonPathQEMF(device, static_cast<GLYPHDATA*>(data)->gdf.ppo, &origin)) continue;
    JournalWriteRecord(device, PathDrawRecord{{REC_FILLPATH, sizeof(PathDrawRecord)}, {}});
  }
  return TRUE;
}

// Every failure returns before the first journal write, so a failed call leaves no partial text.
// The font, modes, colours and clip are then written ahead of the text record that depends on
// them.
BOOL recordText(DEVICE& device, STROBJ* string, FONTOBJ* font, const IFIMETRICS& metrics, CLIPOBJ* clip,
                RECTL* opaqueRect, BRUSHOBJ* foreBrush, BRUSHOBJ* opaqueBrush, ULONG mix) {
  JournalState& state = *device.pJournal;
  std::vector<GLYPHPOS> positions;
  std::vector<DWORD> advances;
  try {
    if (string->cGlyphs == 0 || !positionsOf(string, positions))
      return fail(ERROR_INVALID_PARAMETER, "CMNQEMF::DrvTextOutQEMF-- STROBJ_bEnum() failed return FALSE");
    advances.assign(string->cGlyphs, 0);
  } catch (const std::bad_alloc&) {
    return fail(ERROR_NOT_ENOUGH_MEMORY, "CMNQEMF::DrvTextOutQEMF heapalloc for pstro->cGlyphs failed.return FALSE");
  }
  if (!string->pwszOrg) return fail(ERROR_INVALID_PARAMETER, "CMNQEMF:DrvTextOutQEMF -- no characters");
  LONG index = FindFont(device, font->iUniq);
  // The cache has a single entry, so text that alternates between two fonts writes a font record
  // with a new index at each change.
  if (index < 0) {
    XFORMOBJ* xform = FONTOBJ_pxoGetXform(font);
    if (!xform) return fail(ERROR_INVALID_PARAMETER, "CMNQEMF:DrvTextOutQEMF -- no font transform");
    index = NextObjectIndex(device);
    JournalWriteRecord(device, FontRecordOf(font, metrics, xform, static_cast<DWORD>(index)));
    AddFont(device, font->iUniq, index);
  }
  JournalWriteValue(device, REC_SELECTOBJECT, static_cast<DWORD>(index));
  writeBkModeTransparent(device);
  WriteForegroundMix(device, mix);
  const ULONG background = solidColourOf(device, opaqueBrush);
  // Colour records appear only on change; the comparison holds because the remembered colour is
  // updated with every record written.
  if (background != state.crBkColor) {
    JournalWriteValue(device, REC_BKCOLOR, background);
    state.crBkColor = background;
  }
  const ULONG foreground = solidColourOf(device, foreBrush);
  if (foreground != state.crTextColor) {
    JournalWriteValue(device, REC_TEXTCOLOR, foreground);
    state.crTextColor = foreground;
  }
  DrvDoClipQEMF(device, clip);

  const DWORD n = string->cGlyphs;
  // The last glyph has no successor and keeps advance 0: positions 100, 130 and 165 on one line
  // give 30, 35 and 0. Measuring the distance along both axes also covers rotated text.
  for (DWORD i = 0; i + 1 < n; ++i) {
    advances[i] = string->ulCharInc
                      ? string->ulCharInc
                      : static_cast<DWORD>(IntHypot(positions[i + 1].ptl.x - positions[i].ptl.x,
                                                    positions[i + 1].ptl.y - positions[i].ptl.y));
  }
  TextRecord record{};
  // Each character takes 6 bytes, 2 for its code and 4 for its advance. With 3 characters, 18
  // bytes follow the fixed part and the advances begin 6 bytes into them, without padding.
  record.hdr = {REC_TEXT, static_cast<DWORD>(sizeof(TextRecord) + 6 * static_cast<std::size_t>(n))};
  record.xReference = positions[0].ptl.x;
  record.yReference = positions[0].ptl.y;
  record.nChars = n;
  record.offString = sizeof(TextRecord);
  // Here the background travels inside the text record, whereas outlined text fills it with a
  // separate call.
  if (opaqueRect) {
    record.options = 2;
    record.opaque = JRect{opaqueRect->left, opaqueRect->top, opaqueRect->right, opaqueRect->bottom};
  }
  record.offDx = static_cast<DWORD>(sizeof(TextRecord) + 2 * static_cast<std::size_t>(n));
  // These three writes form one record. Their order and sizes must match the offsets and the
  // length set above, with nothing written between them.
  JournalWriteRecord(device, record);
  JournalWrite(device, string->pwszOrg, 2 * static_cast<std::size_t>(n));
  JournalWrite(device, advances.data(), 4 * advances.size());
  return TRUE;
}

}  // namespace

BOOL DrvTextOutQEMF(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extraRects,
                    RECTL* opaqueRect, BRUSHOBJ* foreBrush, BRUSHOBJ* opaqueBrush, POINTL* brushOrigin, ULONG mix) {
  Log(LOG_ENTRY, "CMNQEMF:DrvTextOutQEMF -- entry");
  DEVICE* device = JournalDeviceOf(surface);
  if (!device || !string || !font) return fail(ERROR_INVALID_PARAMETER, "CMNQEMF:DrvTextOutQEMF -- invalid call");
  // Without the font's metrics the text can be recorded in neither form:
  // the call fails rather than dropping the text while answering success.
  const IFIMETRICS* metrics = FONTOBJ_pifi(font);
  if (!metrics) return fail(ERROR_INVALID_PARAMETER, "CMNQEMF:DrvTextOutQEMF -- no font metrics...return FALSE");
  const int drawn = keptAsText(*device->pJournal, font, *metrics)
                         ? recordText(*device, string, font, *metrics, clip, opaqueRect, foreBrush, opaqueBrush, mix)
                         : recordOutlines(*device, surface, string, font, clip, opaqueRect, foreBrush, opaqueBrush,
                                          brushOrigin, mix);
  // Result 2 ends the call as a success, but the extra rectangles are not drawn and the page is
  // not marked as holding text.
  if (drawn != 1) return drawn ? TRUE : FALSE;
  // The list ends at a rectangle whose four sides are zero, and a null list draws nothing. The
  // rectangles take the text's brush and follow the glyphs.
  for (RECTL* extra = extraRects; extra && (extra->left || extra->top || extra->right || extra->bottom); ++extra)
    DrvBitBltQEMF(surface, nullptr, nullptr, clip, nullptr, extra, nullptr, nullptr, foreBrush, brushOrigin,
                  ROP4_PATCOPY);
  // Reached only after the string was recorded, and applied to outlined text as well, although its
  // glyphs are in the journal as paths.
  SetPageFlags(*device, PAGE_TEXT);
  return TRUE;
}

}  // namespace driver
