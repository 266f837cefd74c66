/*
 * Turns a panel request left in the registry into a record and a decision on what to start.
 * RetriveDeviceMonData reads the value, checks it, asks whether the panel shows double-byte text
 * and picks the application type; a failed read or check ends in PANEL_APP_NONE. The record is
 * changed on the way: the check may zero its area and the decision may raise its application
 * index, so callers should use it only after a successful return.
 */
#include "center/tasks/OpPanelScanDataTranslator.h"

#include "center/tasks/AIOTask.h"
#include "center/util/AIOLocale.h"
#include "center/util/PathRules.h"
#include "ui/util/CRegistry.h"
#include "ui/util/CRegistryException.h"
#include "ui/util/QzvProduct.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

const CString kTranslatorUnit("OpPanelScanDataTranslator");
constexpr int kQueryDBCSPanel = 6;
// Ten digits are enough to write any 32-bit unsigned value.
constexpr int kMaxNumberDigits = 10;

// The integer resolution times a float factor, in double, truncated.
LONG scaled(LONG dpi, float factor) { return static_cast<LONG>(static_cast<double>(dpi) * static_cast<double>(factor)); }

bool isStandAloneFax() {
  QzvProduct product;
  return product.CompareSetting("IDO_STANDALONEFAX", DWORD{1}) != FALSE;
}

}  // namespace

OpPanelScanDataTranslator::OpPanelScanDataTranslator() = default;

OpPanelScanDataTranslator::~OpPanelScanDataTranslator() = default;

bool OpPanelScanDataTranslator::IsRequestNumber(const char* number) {
  if (!number) return false;
  int digits = 0;
  // The length is tested before the character, so an eleventh character is refused whatever it is
  // and a long string is never walked to its end. An empty string fails on the last line.
  for (; number[digits] != '\0'; ++digits)
    if (digits >= kMaxNumberDigits || number[digits] < '0' || number[digits] > '9') return false;
  return digits > 0;
}

int OpPanelScanDataTranslator::RetriveDeviceMonData(const char* number, DEVMON_REQUEST_DATA* record) {
  if (!record) {
    m_logger.OutputData("RetriveDeviceMonData: NULL pointer passed in", kTranslatorUnit, 0);
    m_logger.OutputData("RetriveDeviceMonData: Scan Msg Data not read from registry", kTranslatorUnit, 0);
    return PANEL_APP_NONE;
  }
  if (!ReadScanMsgData(number, record)) {
    m_logger.OutputData("RetriveDeviceMonData: Scan Msg Data not read from registry", kTranslatorUnit, 0);
    return PANEL_APP_NONE;
  }
  if (!CheckScanMsgData(record)) {
    m_logger.OutputData("RetriveDeviceMonData: Scan Msg Data not valid", kTranslatorUnit, 0);
    return PANEL_APP_NONE;
  }
  const BOOL dbcs = QueryDBCSPanel(record->FriendlyName);
  const int type = DecidePanelAppType(record, dbcs);
  // Logged after the decision, so the entry shows the index as adjusted.
  m_logger.OutputData(record, kTranslatorUnit, 245);
  return type;
}

BOOL OpPanelScanDataTranslator::ReadScanMsgData(const char* number, DEVMON_REQUEST_DATA* record) {
  // The number names a value of the center key: anything but a plain
  // number never reaches the registry.
  if (!record || !IsRequestNumber(number)) {
    m_logger.OutputData("Read DEVMON_REQUEST_DATA data from registry failed", kTranslatorUnit, 424);
    return FALSE;
  }
  const CString name = CString(kScanMsgDataPrefix) + number;
  CRegistry registry;
  registry.InitMode(CRegistry::MODE_PRODUCT);
  // One byte more than the record, so that a longer value shows its size.
  BYTE value[sizeof(DEVMON_REQUEST_DATA) + 1] = {};
  // Goes in as the buffer's size and comes back as the value's.
  DWORD size = sizeof value;
  bool read = false;
  try {
    DWORD disposition = 0;
    registry.Create(disposition, nullptr, center::util::kCenterKeyName, 0, KEY_ALL_ACCESS);
    registry.Read(value, &size, nullptr, name);
    // Only an exact match counts; a shorter or longer value is not taken as a record.
    read = size == sizeof(DEVMON_REQUEST_DATA);
  } catch (CRegistryException* error) {
    error->Delete();
  }
  if (!read) {
    m_logger.OutputData("Read DEVMON_REQUEST_DATA data from registry failed", kTranslatorUnit, 424);
    registry.Close();
    return FALSE;
  }
  // Copied only now, so a failed read leaves the caller's record as it was.
  std::memcpy(record, value, sizeof *record);
  record->FriendlyName[sizeof record->FriendlyName - 1] = '\0';
  try {
    // A message is meant to be taken once, so the value goes after it was copied. If the delete
    // fails the record is still good and the method succeeds.
    registry.DeleteValue(name);
  } catch (CRegistryException* error) {
    error->Delete();
    m_logger.OutputData("Delete DEVMON_REQUEST_DATA data in registry failed", kTranslatorUnit, 437);
  }
  registry.Close();
  return TRUE;
}

BOOL OpPanelScanDataTranslator::CheckScanMsgData(DEVMON_REQUEST_DATA* record) {
  m_logger.OutputData(record, kTranslatorUnit, 269);
  if (!record) return FALSE;
  const DEVMON_POINT& dpi = record->DPI;
  DEVMON_AREA& area = record->Area;
  // A resolution beyond any scan is refused before it is multiplied.
  if (dpi.x <= 0 || dpi.y <= 0 || dpi.x > kMaxRequestDpi || dpi.y > kMaxRequestDpi) return FALSE;
  if (area.xPos < 0 || area.yPos < 0 || area.xExtent < 0) return FALSE;
  // A width of zero asks for autocrop, and then the other three fields must be zero too; a height
  // or an offset without a width is refused.
  if (area.xExtent == 0) {
    m_logger.OutputData("pDevMonRequestData indicates autocrop (0,0,0,0)", kTranslatorUnit, 358);
    if (area.yExtent != 0 || area.xPos != 0 || area.yPos != 0) return FALSE;
  } else {
    if (area.yExtent <= 0) return FALSE;
    // An area at the origin that nearly fills an 8.5 by 11.7 inch page is treated as the whole
    // page. At 150 dpi the page is 1275 by 1754 and the tolerance 7, both truncated. An area of
    // 1280 by 1750 differs by 5 and 4 and becomes autocrop; a width of 1282 differs by 7 and
    // stays, as the comparison is strict.
    if (area.xPos == 0 && area.yPos == 0) {
      const LONG width = scaled(dpi.x, 8.5f);
      const LONG height = scaled(dpi.y, 11.7f);
      const LONG widthTolerance = scaled(dpi.x, 0.05f);
      const LONG heightTolerance = scaled(dpi.y, 0.05f);
      const LONG widthDelta = std::labs(area.xExtent - width);
      const LONG heightDelta = std::labs(area.yExtent - height);
      const bool whole = widthDelta < widthTolerance && heightDelta < heightTolerance;
      CString text;
      text.Format(whole ? "CheckScanMsgData forcing autocrop\nlWidth  = %d\tlWidthDelta  = %d\tlWidthTolerance  = "
                          "%d\nlHeight = %d\tlHeightDelta = %d\tlHeightTolerance = %d\n"
                        : "CheckScanMsgData NOT forcing autocrop\nlWidth  = %d\tlWidthDelta  = %d\tlWidthTolerance  = "
                          "%d\nlHeight = %d\tlHeightDelta = %d\tlHeightTolerance = %d\n",
                  static_cast<int>(width), static_cast<int>(widthDelta), static_cast<int>(widthTolerance),
                  static_cast<int>(height), static_cast<int>(heightDelta), static_cast<int>(heightTolerance));
      m_logger.OutputData(text, kTranslatorUnit, whole ? 321 : 336);
      if (whole) {
        // Zero extents at the origin are the same form as a request that asked for autocrop
        // itself, so later code has one case to handle.
        area.xExtent = 0;
        area.yExtent = 0;
      }
    }
  }
  // Tested last, so a record refused here may already have had its extents zeroed.
  const bool content = record->Content >= 1 && record->Content <= 4;
  const bool color = record->ColorMode >= 0 && record->ColorMode <= 2;
  return content && color ? TRUE : FALSE;
}

BOOL OpPanelScanDataTranslator::QueryDBCSPanel(const char* friendlyName) {
  CAIOTask query(AIO_TASK_QUERY);
  if (query.operator->()) {
    query->SetTaskParams(kQueryDBCSPanel, friendlyName);
    CAIOReturn result;
    // The return code is not used; the answer is the flag in the record.
    query->DoTask(&result);
    return result.IsDBCSOPPanel() ? TRUE : FALSE;
  }
  // Without the query task the locale alone answers.
  return CAIOLocale::IsAsianCountry() || CAIOLocale::IsDriverLangMismatch() ? TRUE : FALSE;
}

// The order of the tests matters. A request for the list wins over any index, and indexes 0 to 2
// mean the same on every panel. A double-byte panel then returns before the stand-alone test, so
// its index is never shifted.
int OpPanelScanDataTranslator::DecidePanelAppType(DEVMON_REQUEST_DATA* record, BOOL dbcs) {
  if (!record) return PANEL_APP_NO_RECORD;
  if (record->Request == DEVMON_REQUEST_SEND_APPLIST) return PANEL_APP_SEND_LIST;
  const int index = record->AppIndex;
  if (index == 0) return PANEL_APP_FIRST_OF_LIST;
  if (index == 1) return PANEL_APP_EMAIL;
  if (index == 2) return record->TransportType == SC_TRANSPORT_NETWORK ? PANEL_APP_NETWORK_FILE : PANEL_APP_FILE;
  if (dbcs) return PANEL_APP_FROM_LIST;
  const bool standAlone = isStandAloneFax();
  if (index == 3 && !standAlone) return PANEL_APP_FAX;
  // A stand-alone fax edition's panel has no fax entry: its later entries
  // sit one place higher in the list. A negative index names no entry and
  // the last has no higher place: both stay as they are.
  if (standAlone && index >= 0 && index != INT_MAX) record->AppIndex = index + 1;
  return PANEL_APP_FROM_LIST;
}
