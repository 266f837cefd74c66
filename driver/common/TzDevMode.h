// The private print-settings record of the older user-interface group as
// the printing preferences, the driver's interface library, the saved
// settings and the debug log see it: 596 bytes, a printer name and signed
// 32-bit fields, stored and exchanged whole. It lives with the driver, which
// keeps it in its devmode; the libraries the driver loads include it from here.
#pragma once

#include "platform/base/base.h"

#include <cstddef>

struct TZDEVMODE {
  char dmPrinterFriendlyName[256];
  LONG dmReturnState;
  LONG dmOrientation;
  LONG dmPageOrder;
  LONG dmPaperSize;
  LONG dmCustomPaperLength;
  LONG dmCustomPaperWidth;
  LONG dmCustomPaperUnits;
  LONG dmCopies;
  LONG dmDefaultSource;
  LONG dmPrintQuality;
  LONG dmColor;
  LONG dmDuplex;
  LONG dmCollate;
  LONG dmPaperCategory;
  LONG dmMediaType;
  LONG dmPrintInstructionSheet;
  LONG dmColorMode;
  LONG dmHalftoning;
  LONG dmMirror;
  LONG dmJFOption;
  LONG dmAutoMedia;
  LONG dmMediaType1;
  LONG dmMediaType2;
  LONG dmUpdateMediaType2;
  LONG dmExtraPaperValue1;
  LONG dmExtraPaperValue2;
  LONG dmClaimPrintMode;
  LONG dmRegion;
  LONG dmAutoImageSharpening;
  LONG dmManualImageSharpeningValue;
  LONG dmPosterRows;
  LONG dmPosterColumns;
  LONG dmPosterCropMarks;
  LONG dmPosterPages[16];
  LONG dmPosterPagesDisplay[16];
  LONG dmPosterOverlap;
  LONG dmNupPages;
  LONG dmNupPageBorders;
  LONG dmBookletSheetsPerBundle;
  LONG dmBookletUnscaledPaperSize;
  LONG dmBookletScaledPaperSize;
  LONG dmBookletBookScaled;
  LONG dmBookletFoldMarks;
  LONG dmWebSmoothing;
  LONG dmFitToPaperSize;
  LONG dmSequenceBeginRight;
  LONG dmSequenceBeginBottom;
  LONG dmSequenceVertical;
  LONG dmSaveCollate;
  LONG dmSavePageOrder;
  LONG dmSaveCopies;
  LONG dmSavePrintQuality;
  LONG dmSaveOrientation;
  LONG dmSaveMediaType;
  LONG dmSavePaperSize1;
};
static_assert(sizeof(TZDEVMODE) == 596);
static_assert(offsetof(TZDEVMODE, dmReturnState) == 0x100);
static_assert(offsetof(TZDEVMODE, dmPaperCategory) == 0x134);
static_assert(offsetof(TZDEVMODE, dmExtraPaperValue1) == 0x160);
static_assert(offsetof(TZDEVMODE, dmRegion) == 0x16C);
static_assert(offsetof(TZDEVMODE, dmPosterCropMarks) == 0x180);
static_assert(offsetof(TZDEVMODE, dmPosterPages) == 0x184);
static_assert(offsetof(TZDEVMODE, dmPosterPagesDisplay) == 0x1C4);
static_assert(offsetof(TZDEVMODE, dmPosterOverlap) == 0x204);
static_assert(offsetof(TZDEVMODE, dmWebSmoothing) == 0x224);
static_assert(offsetof(TZDEVMODE, dmSaveCollate) == 0x238);
static_assert(offsetof(TZDEVMODE, dmSavePaperSize1) == 0x250);
