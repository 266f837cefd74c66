/*
 * Prints a picture as a test page, and also maps cartridge ids to bitmap numbers and reads a
 * printer's sound setting. PrintTestPage opens the printer, lets LoadPageBitmap choose the picture
 * and PlaceTestPage compute its rectangle, and only then starts a document. PlaceTestPage works on
 * its arguments alone and needs no printer.
 */
#include "ui/utility/window/TestPage.h"

#include "platform/modules/modules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/utility/window/CXKUTabDlg.h"
#include "ui/utility/window/UtilityLibrary.h"

namespace {

constexpr UINT kDocumentName = 6263;
constexpr UINT kStandardPage = 6162;
constexpr WORD kStandardPageEvent = 24592;
constexpr WORD kAlternatePageEvent = 24593;

// The pointer leads into the session's own port record, so it must not be kept beyond the session;
// without a session it is null.
char* SerialNumber() { return g_pXKUTabDlg ? g_pXKUTabDlg->m_PortInfo.SerialNumber : nullptr; }

// Loads the page bitmap: the medium's alternate page when it is there and
// asked for, else the standard page of the bitmap library.
HBITMAP LoadPageBitmap() {
  CString alternate = CString(g_szMediaRootPath) + "Drivers\\thankyoupage.bmp";
  const DWORD attributes = GetFileAttributesA(alternate);
  // INVALID_FILE_ATTRIBUTES has every bit set, so it is ruled out before the directory bit is
  // tested.
  const BOOL found = attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  g_XkuSpy.OutputData(CString("test page"));
  g_XkuSpy.OutputData(alternate);
  g_XkuSpy.OutputData(static_cast<int>(found));
  // A page from the medium only when the medium was found: a relative name
  // would be looked for wherever the host happens to stand.
  if (found && g_szMediaRootPath[0] != '\0' && g_XkuProduct.CompareSetting("IDO_TESTPAGEFROMCD", 1)) {
    g_XkuSpy.OutputData(CString("print alternate test page"));
    g_XkuActivity.WriteData(kAlternatePageEvent, SerialNumber());
    // A file that cannot be loaded gives null, which the caller treats as having no picture:
    // nothing is printed.
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, alternate, IMAGE_BITMAP, 0, 0,
                   LR_LOADFROMFILE | LR_DEFAULTSIZE | LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION));
  }
  HBITMAP bitmap = nullptr;
  const std::string path = utility::OwnFolder() + utility::kBitmapLibraryName;
  if (HMODULE library = LoadLibraryA(path.c_str())) {
    bitmap = static_cast<HBITMAP>(LoadImageA(library, MAKEINTRESOURCEA(kStandardPage), IMAGE_BITMAP, 0, 0,
                                             LR_LOADMAP3DCOLORS | LR_CREATEDIBSECTION));
    // The bitmap was loaded without LR_SHARED and is an object of its own, so it stays valid after
    // the library is unloaded. The caller deletes it.
    FreeLibrary(library);
  }
  g_XkuSpy.OutputData(CString("print standard test page"));
  g_XkuActivity.WriteData(kStandardPageEvent, SerialNumber());
  return bitmap;
}

}  // namespace

// Fits the bitmap into the page less 4 horizontal and 8 vertical offsets, keeping its proportions.
// A 4400 by 5800 page with offsets of 100 leaves 4000 by 5000. A 1000 by 1000 bitmap is then
// scaled by 4 to 4000 by 4000 and placed at x 100, y 900.
TestPagePlacement PlaceTestPage(int bitmapWidth, int bitmapHeight, int physicalWidth, int physicalHeight, int offsetX,
                                int offsetY) {
  TestPagePlacement place;
  const int width = physicalWidth - 4 * offsetX;
  const int height = physicalHeight - 8 * offsetY;
  // Rules out division by zero below. A bitmap that failed to load arrives here with size 0 and
  // leaves by this return.
  if (bitmapWidth <= 0 || bitmapHeight <= 0 || width <= 0 || height <= 0) return place;
  const double bitmapRatio = static_cast<double>(bitmapWidth) / bitmapHeight;
  const double pageRatio = static_cast<double>(width) / height;
  // The relatively wider bitmap is limited by the width, the other by the height, so neither side
  // exceeds the area. In the example area a 500 by 1000 bitmap takes the second branch: scale 5,
  // 2500 by 5000, at x 950, y 200.
  if (bitmapRatio >= pageRatio) {
    const double scale = static_cast<double>(width) / bitmapWidth;
    place.width = static_cast<int>(bitmapWidth * scale);
    place.height = static_cast<int>(bitmapHeight * scale);
    place.x = width / 2 - place.width / 2 + offsetX;
    place.y = height / 2 - place.height / 2 + 4 * offsetY;
  } else {
    const double scale = static_cast<double>(height) / bitmapHeight;
    place.width = static_cast<int>(bitmapWidth * scale);
    place.height = static_cast<int>(bitmapHeight * scale);
    place.x = width / 2 - place.width / 2 + 2 * offsetX;
    place.y = height / 2 - place.height / 2 + 2 * offsetY;
  }
  place.drawn = true;
  return place;
}

void PrintTestPage(CString printerName) {
  HDC printer = CreateDCA(nullptr, printerName, nullptr, nullptr);
  if (!printer) {
    g_XkuSpy.OutputData(CString("ERROR!!!  Printer was not found"));
    return;
  }
  CDC dc;
  dc.Attach(printer);
  CString documentName;
  documentName.LoadString(kDocumentName);
  DOCINFOA document{};
  document.cbSize = sizeof document;
  document.lpszDocName = documentName;
  HBITMAP bitmap = LoadPageBitmap();
  // Zeroed so that a missing bitmap reads as 0 by 0.
  BITMAP size{};
  if (bitmap) GetObjectA(bitmap, sizeof size, &size);
  const int physicalWidth = dc.GetDeviceCaps(PHYSICALWIDTH);
  const int physicalHeight = dc.GetDeviceCaps(PHYSICALHEIGHT);
  const int offsetX = dc.GetDeviceCaps(PHYSICALOFFSETX);
  const int offsetY = dc.GetDeviceCaps(PHYSICALOFFSETY);
  g_XkuSpy.OutputData(CString("iPrintableHeight"));
  g_XkuSpy.OutputData(physicalHeight - 8 * offsetY);
  g_XkuSpy.OutputData(CString("iPrintableWidth"));
  g_XkuSpy.OutputData(physicalWidth - 4 * offsetX);
  g_XkuSpy.OutputData(CString("ibmWidth"));
  g_XkuSpy.OutputData(static_cast<int>(size.bmWidth));
  g_XkuSpy.OutputData(CString("ibmHeight"));
  g_XkuSpy.OutputData(static_cast<int>(size.bmHeight));
  const TestPagePlacement place =
      PlaceTestPage(size.bmWidth, size.bmHeight, physicalWidth, physicalHeight, offsetX, offsetY);
  // A page that cannot be drawn (no picture, no printable area) is not
  // started at all, so that no empty or half-open document reaches the
  // printer.
  if (place.drawn && StartDocA(printer, &document) > 0) {
    if (StartPage(printer) > 0) {
      CDC memory;
      memory.CreateCompatibleDC(&dc);
      HGDIOBJ previous = SelectObject(memory.m_hDC, bitmap);
      dc.StretchBlt(place.x, place.y, place.width, place.height, &memory, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
      // The bitmap must leave the memory context before DeleteObject, which fails on a bitmap that
      // is still selected.
      SelectObject(memory.m_hDC, previous);
      EndPage(printer);
      EndDoc(printer);
    } else {
      // The document was started but its page was not, so the job is cancelled instead of ended.
      AbortDoc(printer);
    }
  }
  if (bitmap) DeleteObject(bitmap);
  // Attach gave the printer handle to dc, so this call deletes it and no separate DeleteDC
  // follows.
  dc.DeleteDC();
}

// Ids outside the list, negative ones included, get 6375. For example, 129 gives 300 and 17 gives
// 6375.
UINT CartIdToBitmapId(int id) {
  switch (static_cast<unsigned>(id)) {
    case 16:
      return 6377;
    case 48:
      return 6276;
    case 49:
      return 8028;
    case 50:
      return 6407;
    case 63:
      return 8049;
    case 80:
      return 6374;
    case 81:
      return 8029;
    case 82:
      return 6409;
    case 95:
      return 8050;
    case 112:
      return 6408;
    case 113:
      return 6412;
    case 114:
      return 6413;
    case 127:
      return 8051;
    case 128:
    case 129:
    case 130:
      return 300;
    case 143:
      return 8052;
    default:
      return 6375;
  }
}

DWORD GetSoundSetting(CString printerName) {
  CRegistry registry;
  registry.SetFriendlyName(printerName);
  // Stays 1 if the key does not open.
  DWORD value = 1;
  try {
    if (registry.Open(nullptr, "XKU", 0, KEY_READ)) {
      DWORD size = sizeof value;
      DWORD type = REG_DWORD;
      registry.Read(reinterpret_cast<BYTE*>(&value), &size, &type, "Sound");
    }
  } catch (CRegistryException* error) {
    error->Delete();
    // Read was given the address of value and may have changed it before throwing, so the default
    // is set again.
    value = 1;
  }
  registry.Close();
  return value;
}
