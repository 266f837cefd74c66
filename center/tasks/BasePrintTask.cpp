/*
 * Carries a job's page layout and devmode settings into two places: the driver's private record
 * inside the devmode, and the scan core's send record. ApplyPrintSettings does this in one pass,
 * so the devmode, layout and colour class must be set before it runs. Percentage and fit-to-size
 * layouts go to the send record, while posters and several pages per sheet go to the private one.
 * Around the sending itself, WatchPrintJobs comes first and FollowPrintJobs afterwards, turning a
 * job that ended unprinted into a failure.
 */
#include "center/tasks/BasePrintTask.h"

#include "center/util/UtilFunc.h"
#include "driver/common/DriverDevmode.h"

#include <cstddef>
#include <cstring>

namespace {

const CString kBasePrintUnit("BasePrintTask");
// The poster tile tables hold sixteen entries: four rows of four.
constexpr int kLargestPoster = 4;
constexpr int kSmallestPoster = 2;

}  // namespace

namespace center::tasks {

CString ResourceText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

}  // namespace center::tasks

// Zeroed so that the printer name reads as an empty string until it is filled.
BasePrintTask::BasePrintTask() { std::memset(m_szPrinterName, 0, sizeof m_szPrinterName); }

BasePrintTask::~BasePrintTask() = default;

TZDEVMODE* BasePrintTask::PrivateSettingsOf(DEVMODEA* devmode) {
  DEVMODEA* shown = devmode;
  if (!shown || shown->dmSize < sizeof(DEVMODEA)) return nullptr;
  // Ours only: the record and its signature within the driver's part.
  constexpr std::size_t kOurs = sizeof(TZDEVMODE) + sizeof(DWORD);
  // This must precede the signature read, which would otherwise run past the end of a shorter
  // private part.
  if (shown->dmDriverExtra < kOurs) return nullptr;
  // The private part starts dmSize bytes in, as the devmode itself states, not at
  // sizeof(DEVMODEA), since the public part may be larger than this struct.
  BYTE* behind = reinterpret_cast<BYTE*>(shown) + shown->dmSize;
  DWORD signature = 0;
  std::memcpy(&signature, behind + sizeof(TZDEVMODE), sizeof signature);
  if (signature != driver::kPrivateSignature) return nullptr;
  // The result points into the caller's devmode: it is not to be freed and is valid only as long
  // as that block.
  return reinterpret_cast<TZDEVMODE*>(behind);
}

void BasePrintTask::ApplyPrintSettings() {
  DEVMODEA* shown = m_pDevMode;
  if (shown) {
    // A devmode without our record keeps none: the previous one belonged to
    // another devmode.
    m_pPrivate = PrivateSettingsOf(m_pDevMode);
  } else {
    m_logger.OutputData("Devmode pointer is NULL.", kBasePrintUnit, 91);
  }
  if (m_pPrivate && shown) {
    TZDEVMODE& tz = *m_pPrivate;
    // Cleared first because the poster and pages-per-sheet cases below set it to 4 or 1; a second
    // call with another layout would otherwise keep the old mode.
    tz.dmJFOption = 0;
    tz.dmPageOrder = m_layout.pageOrder ? 1 : 2;
    tz.dmCollate = shown->dmCollate;
    tz.dmMediaType = static_cast<LONG>(shown->dmMediaType);
    tz.dmPaperSize = shown->dmPaperSize;
    tz.dmPrintQuality = shown->dmPrintQuality;
    tz.dmOrientation = shown->dmOrientation;
    tz.dmMirror = 0;
    // Classes 0 and 1 are both monochrome (1) and differ only in dmExtraPaperValue2; any other
    // class means colour (2). The public field is set along with the private one so that the two
    // agree.
    switch (m_nColorClass) {
      case 0:
        tz.dmColor = 1;
        tz.dmExtraPaperValue2 = 1;
        shown->dmColor = 1;
        break;
      case 1:
        tz.dmColor = 1;
        tz.dmExtraPaperValue2 = 0;
        shown->dmColor = 1;
        break;
      default:
        tz.dmColor = 2;
        tz.dmExtraPaperValue2 = 0;
        shown->dmColor = 2;
        break;
    }
  } else {
    // Reached without a devmode or with one lacking our record. Dropping the pointer keeps the
    // layout cases below from writing into an earlier devmode.
    m_pPrivate = nullptr;
    m_logger.OutputData("Generic Devmode pointer is NULL.", kBasePrintUnit, 144);
  }
  // The private settings above are applied even without a send record, but no layout is, not even
  // the poster and pages-per-sheet fields.
  if (!m_pSendInfo) return;
  switch (m_layout.layoutKind) {
    case AIO_LAYOUT_PERCENTAGE:
      m_pSendInfo->SetPrintSizeMode(SC_PRINT_PERCENTAGE);
      m_pSendInfo->SetPrintSizePercentage(m_layout.percentage);
      break;
    case AIO_LAYOUT_FIT_TO_PAGE:
      break;
    case AIO_LAYOUT_FIT_TO_SIZE:
    case AIO_LAYOUT_FIT_TO_SIZE_CLIP:
      m_pSendInfo->SetPrintSizeMode(m_layout.layoutKind == AIO_LAYOUT_FIT_TO_SIZE ? SC_PRINT_CUSTOMSIZE
                                                                                  : SC_PRINT_CUSTOMSIZE_CLIP);
      // A derived class can answer non-zero to exchange the sides: an output of 4 by 6 is then
      // sent as 6 wide and 4 high.
      if (CheckFitToSizeDimensionsSwap()) {
        m_pSendInfo->SetCustomWidth(m_layout.outputHeight);
        m_pSendInfo->SetCustomHeight(m_layout.outputWidth);
      } else {
        m_pSendInfo->SetCustomWidth(m_layout.outputWidth);
        m_pSendInfo->SetCustomHeight(m_layout.outputHeight);
      }
      break;
    case AIO_LAYOUT_POSTER:
      if (!m_pPrivate) break;
      if (m_layout.posterSize < kSmallestPoster || m_layout.posterSize > kLargestPoster) {
        // Larger posters do not fit the tile tables.
        CString text;
        text.Format("Poster size %d not supported, printing at 100 percent", m_layout.posterSize);
        m_logger.OutputData(text, kBasePrintUnit, 180);
        m_pSendInfo->SetPrintSizeMode(SC_PRINT_PERCENTAGE);
        m_pSendInfo->SetPrintSizePercentage(100);
        break;
      }
      m_pPrivate->dmJFOption = 4;
      m_pPrivate->dmPosterRows = m_layout.posterSize;
      m_pPrivate->dmPosterColumns = m_layout.posterSize;
      m_pPrivate->dmPosterCropMarks = m_layout.posterCropMarks;
      // A poster size of 3 marks entries 0 to 8, and the largest, 4, fills all sixteen; this is
      // why the range check has to come first.
      for (int i = 0; i < m_layout.posterSize * m_layout.posterSize; ++i) {
        m_pPrivate->dmPosterPages[i] = 1;
        m_pPrivate->dmPosterPagesDisplay[i] = 1;
      }
      break;
    case AIO_LAYOUT_PAGES_PER_SHEET:
      if (!m_pPrivate) break;
      m_pPrivate->dmJFOption = 1;
      m_pPrivate->dmNupPages = m_layout.pagesPerSheet;
      m_pPrivate->dmNupPageBorders = 0;
      break;
    default:
      m_pSendInfo->SetPrintSizeMode(SC_PRINT_PERCENTAGE);
      m_pSendInfo->SetPrintSizePercentage(100);
      break;
  }
  m_pSendInfo->SetPrintPosition(m_layout.position == AIO_POSITION_CENTER ? SC_PRINT_CENTER_CENTER : SC_PRINT_TOP_LEFT);
  if (m_layout.rotation > 0 && m_pImageInfo) {
    int rotation = m_layout.rotation;
    m_pImageInfo->SetRotateAngle(&rotation);
  }
}

int BasePrintTask::CheckFitToSizeDimensionsSwap() { return 0; }

int BasePrintTask::FollowPrintJobs(int sent, CAIOReturn* result) {
  // The watch is consulted only after a successful send, so a failed or cancelled one keeps its
  // own code.
  if (sent != AIO_TASK_SUCCESS || m_jobWatch.AllPrinted()) return sent;
  m_logger.OutputData("The print job ended without printing.", kBasePrintUnit, 200);
  if (result) result->SetHResult(SC_ERROR_SEND);
  return AIO_TASK_FAILURE;
}

// Only percentage layouts below 300 are scaled: 200 at 50 percent gives 100, and 200 at 200
// percent gives 400, capped to 300. The product is formed in 64 bits so that it cannot overflow,
// and the division drops fractions: 150 at 75 percent gives 112.
int BasePrintTask::ScaleResolution(int resolution) {
  if (m_layout.layoutKind != AIO_LAYOUT_PERCENTAGE || resolution >= 300) return resolution;
  const long long scaled = static_cast<long long>(resolution) * m_layout.percentage / 100;
  return scaled > 300 ? 300 : static_cast<int>(scaled);
}

void BasePrintTask::LogPrintQuality() {
  const DEVMODEA* shown = m_pDevMode;
  if (!shown) return;
  // Negative values are the standard DEVMODE qualities, -1 draft, -2 low and -3 medium; high (-4)
  // and positive dots-per-inch values are not logged.
  switch (shown->dmPrintQuality) {
    case -3:
      CUtilFunc::LogCATSData(5154);
      break;
    case -2:
      CUtilFunc::LogCATSData(5153);
      break;
    case -1:
      CUtilFunc::LogCATSData(5152);
      break;
    default:
      break;
  }
}
