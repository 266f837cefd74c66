// ScanPreviewPage: page 0 of the main dialog's left-side sheet, the scanner
// preview of the center. It shows the bed (flatbed or document feeder), the
// picture of the last preview on it, the scan area as a selection with
// running ants that the user may drag, the size of the selection with its
// colour mode and resolution, the instructions, and a warning background
// and button when the selected area at the chosen settings needs more
// scanner memory than there is.
//
// The page starts no scan: the main dialog runs the preview and the jobs
// and drives the page through the operations below. The page asks the main
// window for a preview (WM_COMMAND 1020) when the user clicks the start
// instructions or the title, and tells it (message 1525, wParam 2) when the
// user drew a selection. Everything runs on the user-interface thread.
#pragma once

#include "center/controls/PreviewControl.h"
#include "center/controls/PreviewDetailsStatic.h"
#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "ui/util/CGUIButton.h"
#include "ui/util/CSpy.h"
#include "ui/util/CTransStaticBmp.h"
#include "ui/util/TransStaticEdit.h"
#include "ui/util/transbkstatic.h"

// The start instructions: the page takes the clicks on them (a press and a
// release inside their rectangle ask for a preview), so the text lets the
// mouse through to it instead of starting to move the page.
class ScanPreviewInstructions : public TransStaticEdit {
 protected:
  afx_msg LRESULT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()
};

class ScanPreviewPage : public CPropertyPage {
 public:
  // The bitmaps of the two bed pictures (normal, memory warning) and the
  // special picture the multi-photo and N-up pages ask for.
  enum Background : UINT {
    IDB_NEWPREVIEWBKGND = 2270,
    IDB_PREVIEWBKGND_WARN = 4011,
    IDB_ADFPREVIEWBKGND = 168,
    IDB_ADFPREVIEWBKGND_WARN = 4012,
    IDB_ZELKAROPPREVIEWBMP = 4014,
  };
  // The title strings: a scan preview (editing on) and a file or print
  // preview (the selection frozen).
  static constexpr UINT kScanPreviewStatus = 10;
  static constexpr UINT kFixedPreviewStatus = 11;
  // From the preview control: the user drew a selection (lParam an FRECT).
  static constexpr UINT kSelectionDrawn = CPreviewControl::kSelectionMessage;

  ScanPreviewPage();
  ~ScanPreviewPage() override;
  ScanPreviewPage(const ScanPreviewPage&) = delete;
  ScanPreviewPage& operator=(const ScanPreviewPage&) = delete;

  // The operations of the main dialog.
  // Shows a copy of `image` (the caller keeps its own); `resetSelection`
  // forgets the user's selection and the current area.
  void SetPreviewBitmap(HBITMAP image, BOOL resetSelection);
  // Shows `area` as the selection and runs the ants. `flag` is message
  // 1525's wParam: 1 lets an automatic area keep the user's selection, 2
  // (with onlyWhenChanged) draws nothing; a user's selection that differs
  // from `area` survives any flag but 1.
  void UpdateRunningAnts(BOOL show, AIO_SCAN_AREA area, int flag, BOOL onlyWhenChanged);
  // The selection becomes the auto-crop rectangle of the last preview.
  void InitSelection();
  // Ends the image display and the ants (only while an image is shown).
  void StopRunningAnts();
  // The photos found on the glass (message 1527): `rects` is a global block
  // of `count` rectangles in preview dots, which the preview control takes
  // and frees once it copied it; a NULL array is ignored.
  void SetSelectionRects(int count, RECT* rects);
  void SetAdfMode(BOOL adf);
  // The bed picture for the mode and the memory status; `special` gives
  // the special picture instead.
  void ResetBackgroundBitmap(BOOL special);
  // Memory query, warning state and details text for the current selection.
  void UpdateSelectionDetails(int colourIntent, int scanIntent, int resolution, int reserved);
  // The details of a file or print preview: the title freezes the selection.
  void SetDetails(float width, float height, int resolution);
  void SetStatus(UINT id);
  void SetStatusText(UINT id, CString text);
  void ShowStartHint();
  void ShowBusyHint();
  void ShowSelectHint();
  void HideHints();
  // The area to scan (message 1526): the preview control's selection while
  // a preview picture is held, else the area last given.
  void GetSelectedArea(AIO_SCAN_AREA* area);
  // The selection in the preview control's pixels; copied out only when it
  // lies within the control. Returns whether it does.
  BOOL GetSelectionRect(RECT* rect);

  // What the main dialog reads of the page.
  CPreviewControl& GetPreviewControl() { return m_previewControl; }
  // A preview picture is held (a scan, file or print preview).
  BOOL HasPreviewImage() const { return m_hPreviewImage != nullptr; }
  BOOL IsImageShown() const { return m_bImageShown; }
  BOOL IsAdfMode() const { return m_bAdfMode; }
  // Shows or hides the details line (a poster's print preview hides it).
  void ShowDetails(BOOL show);

  // The page's state, as the operations left it.
  AIO_TASK_RESULT GetMemoryStatus() const { return m_nMemoryStatus; }
  UINT GetBackgroundId() const { return m_nBackgroundId; }
  UINT GetStatusId() const { return m_nStatusId; }
  BOOL IsBusy() const { return m_bBusy; }
  BOOL HasUserSelection() const { return m_bUserSelection; }
  const AIO_SCAN_AREA& GetCurrentSelection() const { return m_currentSelection; }
  const AIO_SCAN_AREA& GetUserSelection() const { return m_userSelection; }

 protected:
  void DoDataExchange(CDataExchange* exchange) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind);
  afx_msg void OnDrawItem(int controlId, LPDRAWITEMSTRUCT item);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg LRESULT OnSelectionDrawn(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // Memory query for the preview control's selection; FALSE (memory status
  // 1) for a selection outside the bed or a failed query.
  BOOL QueryScanMemory(int colourIntent, int resolution);
  void OnPreviewRequest();
  void OnWarningButton();
  // The editing switches of the preview control (its SS_NOTIFY bit lets
  // the mouse reach it).
  void SetEditing(BOOL on);
  void FreezeSelection();
  void RestartAnts();
  void SetBedFromHolder();
  void ShowNotes(BOOL show);
  void InvalidateControl(CWnd& control, BOOL erase = TRUE);
  BOOL InStartInstructions(CPoint point);
  BOOL MemoryWarning() const;
  void Log(const CString& text);

  // The controls, in the order of the template's roles.
  transbkstatic m_title;
  transbkstatic m_borderlessNote1;
  transbkstatic m_borderlessNote2;
  CPreviewDetailsStatic m_details;
  ScanPreviewInstructions m_startInstructions;
  transbkstatic m_busyText;
  TransStaticEdit m_selectInstructions;
  CPreviewControl m_previewControl;
  CTransStaticBmp m_flatbedPlace;
  CTransStaticBmp m_adfPlace;
  CTransStaticBmp m_flatbedBackground;
  CTransStaticBmp m_adfBackground;
  CTransStaticBmp m_busyPicture;
  CGUIButton m_warningButton;

  UINT m_nBackgroundId = 0;
  BOOL m_bImageShown = FALSE;
  BOOL m_bAdfMode = FALSE;
  BOOL m_bBusy = FALSE;
  UINT m_nStatusId = 0;
  HBITMAP m_hPreviewImage = nullptr;
  BOOL m_bBorderless = FALSE;
  AIO_SCAN_AREA m_currentSelection{0, 0, 0, 0, 0};
  AIO_SCAN_AREA m_userSelection{0, 0, 0, 0, 0};
  BOOL m_bUserSelection = FALSE;
  AIO_TASK_RESULT m_nMemoryStatus = AIO_TASK_SUCCESS;
  BOOL m_bMouseCaptured = FALSE;
  CSpy m_spy;
};
