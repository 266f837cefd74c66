// What the center's photo and copy layouts ask of a printer before they
// print: its current settings record, and for every paper size it offers the
// printable area and resolution, and which paper is the borderless variant
// of a given one. It works on any installed printer by name, through the
// spooler and the printer driver's own answers.
//
// The paper data is read once, by the first question that needs it, with one
// printer context per paper, and kept for the life of the object: later
// questions about another printer answer from the first printer's data, so
// callers use one object per printer. Every failure answers FALSE with the
// results zeroed.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/spooler/spooler.h"

#include <memory>

class CPrinterData : public CObject {
 public:
  CPrinterData();
  ~CPrinterData() override;
  CPrinterData(const CPrinterData&) = delete;
  CPrinterData& operator=(const CPrinterData&) = delete;

  // The printer's current settings record in a new movable, zeroed global
  // block that the caller frees (null on failure). A null handle opens the
  // printer for the call.
  BOOL GetPrinterDevMode(char* printer, HGLOBAL* devMode, HANDLE printerHandle);
  // `area`: offsets x and y, then the printable width and height (sizes in
  // right and bottom), in device pixels; `dpi`: the resolution.
  BOOL GetPrintableArea(char* printer, short paper, CRect& area, CPoint& dpi);
  // The last paper of the list with the physical size of `paper` and no
  // offsets; `paper` becomes its code (-1 when there is none) and `area` its
  // printable area as above.
  BOOL GetBorderlessPaperSize(char* printer, short& paper, CRect& area);

 private:
  friend class CPrinterDataPeer;  // the tests' look at the private steps

  // A paper's metrics in device pixels.
  struct PaperMetrics {
    int physicalWidth;
    int physicalHeight;
    int physicalOffsetX;
    int physicalOffsetY;
    int printableWidth;
    int printableHeight;
  };

  // The spooler's level-2 record in a zeroed fixed global block that the
  // caller frees; null on failure.
  PRINTER_INFO_2A* GetPrinterInfo2(char* printer, HANDLE printerHandle);
  // The driver, printer and port names in a new movable, zeroed DEVNAMES
  // block that the caller frees.
  BOOL GetPrinterDevNames(char* printer, HGLOBAL* devNames, HANDLE printerHandle);
  // Fills both arrays, or leaves them empty on any failure.
  BOOL LoadPaperSizeData(char* printer);
  // The index of `paper` in the list (its first or last entry), -1 if absent.
  int FindPaper(short paper, bool last) const;

  int m_nPaperCount = 0;
  std::unique_ptr<WORD[]> m_pPaperIDs;
  int m_nLogPixelsX = 0;
  int m_nLogPixelsY = 0;
  std::unique_ptr<PaperMetrics[]> m_pPaperMetrics;
};
