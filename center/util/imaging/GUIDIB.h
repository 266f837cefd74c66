// Turns the DIBs that scans and files deliver into screen bitmaps and makes
// every picture the center shows from them: the scan preview, the copy
// preview at a percentage or fitted to the page, a 100 x 100 icon, a
// rotated copy and a cut-out of a selection. Used by the preview and print
// tasks, the picture frames of the controls and the thumbnails.
//
// Each produced bitmap belongs to the object and lives in its own slot
// until the next call that fills the slot or the object's end; only
// GetSelectedRectHBMP hands its bitmap to the caller. Angles are in half
// turns (0.5 a quarter turn); the preview frame is the glass, 8.5 inches
// wide and 11.7 high (14 for the scan size 2).
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/kernel/kernel.h"

class CGUIDIB : public CObject {
  DECLARE_DYNAMIC(CGUIDIB)

 public:
  CGUIDIB();
  ~CGUIDIB() override;
  CGUIDIB(const CGUIDIB&) = delete;
  // Shares the other's source bitmap without ever deleting it.
  CGUIDIB& operator=(CGUIDIB& other);

  void SetPaperSize(unsigned long code) { m_nPaperSize = code; }
  void SetScanSize(unsigned long code) { m_nScanSize = code; }
  void SetPreviewWidth(int w);
  void SetPreviewHeight(int h);
  void ApplySelectionAreaToBmp(int left, int top, int width, int height);
  void ResetDimensions();
  void SetDimensions(float w, float h);

  HBITMAP GetOriginalHBMP() const { return m_hOriginal; }
  HGLOBAL* GetOriginalHGBL() { return &m_hOriginalDib; }
  int GetWidthPixels() const { return m_nWidthPixels; }
  int GetHeightPixels() const { return m_nHeightPixels; }
  int GetWidthDLU() const { return m_nSelWidth; }
  int GetHeightDLU() const { return m_nSelHeight; }
  int GetFileSize() const { return m_nFileSize; }
  double GetSize() const { return m_dSize; }
  float GetWidthInches() const;
  float GetHeightInches() const;
  float GetWIn() const { return m_fWidthInches; }
  float GetHIn() const { return m_fHeightInches; }
  float GetWCM() const { return m_fWidthInches * 2.54f; }
  float GetHCM() const { return m_fHeightInches * 2.54f; }
  float GetWMM() const { return m_fWidthInches * 25.4f; }
  float GetHMM() const { return m_fHeightInches * 25.4f; }
  float GetOutputWIn() const;
  float GetOutputHIn() const;
  float GetOutputWCM() const { return GetOutputWIn() * 2.54f; }
  float GetOutputHCM() const { return GetOutputHIn() * 2.54f; }
  float GetOutputWMM() const { return GetOutputWIn() * 25.4f; }
  float GetOutputHMM() const { return GetOutputHIn() * 25.4f; }
  int GetCanvasWidth() const { return m_nCanvasWidth; }
  int GetCanvasHeight() const { return m_nCanvasHeight; }
  int GetOutputWidth() const { return m_nOutputWidth; }
  int GetOutputHeight() const { return m_nOutputHeight; }
  int GetTopOffset() const { return m_nTopOffset; }
  int GetLeftOffset() const { return m_nLeftOffset; }
  int GetBitmapWidth() const { return m_nBitmapWidth; }
  int GetBitmapHeight() const { return m_nBitmapHeight; }
  float GetLoadScale() const { return m_fLoadScale; }
  void UpdateFileSize(int colorType, int resolution);
  CString GetDimensionsString() const;
  CString GetSizeString() const;

  // A DIB that is null, or whose header and rows its block does not hold,
  // gives null (a null one also shows the "DIB is NULL" message box).
  HBITMAP CreateHBMPFromDIB(HGLOBAL dib, CDC* dc);
  HBITMAP CreateIconHBMPFromDIB(HGLOBAL dib, CDC* dc);
  HBITMAP ScaleDIBToHBMP(HGLOBAL dib, CDC* dc, int resX, int resY, float widthIn, float heightIn, int previewW,
                         int previewH, int original, int usePhysicalSize);
  HBITMAP ScaleHBMP(int cx, int cy, int fit, int original, float angle, int paper, int crop, int rotate, int noMargins);
  HBITMAP ScaleHBMPToPercentage(int percent, float angle, int paper, int crop, int rotate, int noMargins);
  HBITMAP GetSelectedRectHBMP(CRect rc);
  HBITMAP RotateBitmap(HBITMAP bmp, float angle, unsigned long unused = 0);

  // Copy-preview layouts: one picture over 2 x 2, 3 x 3 or 4 x 4 sheets
  // with its cut lines; 2, 3, 4 or 8 copies on one sheet; a picture on a
  // drawing of the sheet with what is off the paper grey and the margins
  // white.
  HBITMAP CreatePosterHBMP(int tiles, int cx, int cy, float angle);
  HBITMAP CreateCloneHBMP(int copies, int tileW, int tileH, int cx, int cy, int tileRotation, int useSelectionSize);
  HBITMAP DrawPaperSizeRep(HBITMAP bmp, int swapWH, int drawInPlace, int offsetByMargins, int maskMargins,
                           int legalFrame);
  // `top` above `bottom`, as wide as `top`; the caller owns the bitmap.
  HBITMAP AppendBMP(CDC* dc, CBitmap* top, CBitmap* bottom);
  // `second` above `first` in a new fixed block that the caller owns. Null
  // for DIBs of different width or depth, other depths than 1, 8 and 24
  // bits, top-down or damaged ones, or when memory runs out.
  HGLOBAL AppendDIB(HGLOBAL first, HGLOBAL second);

  // A zero destination size draws nothing and answers FALSE.
  BOOL StepStretchBlt(CDC* dst, int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, unsigned long rop);
  BOOL CustomCompress(CDC* dc, int w, int h, float factor, unsigned long rop);
  BOOL StepStretchDIB(CDC* dc, unsigned char* bmi, unsigned char* bits, float scale, unsigned long rop);
  static int GDIStretchBlt(CDC* dc, int x, int y, int w, int h, HBITMAP* bmp, int sx, int sy, int sw, int sh);
  BOOL CenterBlt(CDC* dst, CDC* src, int canvasW, int canvasH, int w, int h, int sx, int sy, int sw, int sh);
  // 1 when the width constrains fitting w x h into the box, 2 when the
  // height does; a picture without height counts as width-constrained.
  static int FindConstrainingEdge(int w, int h, int boxW, int boxH);
  void GetPaperWH(float* w, float* h) const;
  void GetDimensionsFromHGlobal(HGLOBAL dib, float& w, float& h);

 private:
  float frameHeight() const { return m_nScanSize == 2 ? 14.0f : 11.7f; }
  static void replace(HBITMAP& slot, HBITMAP bitmap);
  void setSource(HBITMAP bitmap);

  HBITMAP m_hSource = nullptr;
  HBITMAP m_hOriginal = nullptr;
  HBITMAP m_hIcon = nullptr;
  HBITMAP m_hScaled = nullptr;
  HBITMAP m_hPoster = nullptr;
  HBITMAP m_hClone = nullptr;
  HBITMAP m_hRotated = nullptr;
  HBITMAP m_hRotatedTile = nullptr;
  HBITMAP m_hPaperRep = nullptr;
  HGLOBAL m_hOriginalDib = nullptr;
  int m_nWidthPixels = 0;
  int m_nHeightPixels = 0;
  int m_nSelLeft = 0;
  int m_nSelTop = 0;
  int m_nSelWidth = 0;
  int m_nSelHeight = 0;
  int m_nBitmapWidth = 0;
  int m_nBitmapHeight = 0;
  int m_nFileSize = 0;
  double m_dSize = 0;
  int m_nTargetWidth = 0;
  int m_nTargetHeight = 0;
  int m_nRefWidth = 0;
  int m_nRefHeight = 0;
  int m_nResX = 0;
  int m_nResY = 0;
  float m_fWidthInches = 0;
  float m_fHeightInches = 0;
  int m_nCanvasWidth = 0;
  int m_nCanvasHeight = 0;
  int m_nOutputWidth = 0;
  int m_nOutputHeight = 0;
  int m_nPreviewWidth = 0;
  int m_nPreviewHeight = 0;
  int m_nTopOffset = 0;
  int m_nLeftOffset = 0;
  unsigned long m_nPaperSize = 0;
  float m_fLoadScale = 1.0f;
  unsigned long m_nScanSize = 0;
  BOOL m_bOwnsSource = TRUE;
};
