/*
 * Chooses the pages from the records given, runs the sheet on working copies and writes them back
 * after OK. DoModal calls BuildPages, which copies the caller's records and hands the pages
 * pointers to those copies, so pages on the same record share one state. While the sheet is up,
 * pages send it messages and its handlers pass the news to the other pages. After OK the scan copy
 * is clamped, and ApplyChanges compares both copies with the caller's records, which must
 * therefore outlive the sheet.
 */
#include "center/app/settings/AdvPropSheet.h"

#include "center/app/settings/AdvImagePage.h"
#include "center/app/settings/AdvPaperPage.h"
#include "center/app/settings/AdvQualityPage.h"
#include "center/app/settings/AdvScanPage.h"
#include "ui/util/QzvProduct.h"

#include <new>

namespace {
// String resource ids, loaded by BuildPages for the caption and by OnInitDialog for the buttons.
constexpr UINT kVsiTitle = 203, kCopyTitle = 12, kScanTitle = 9, kPrintTitle = 3813;
constexpr UINT kOkText = 3810, kCancelText = 3811, kHelpText = 3812;
}  // namespace

IMPLEMENT_DYNAMIC(CAdvPropSheet, CPropertySheet)

BEGIN_MESSAGE_MAP(CAdvPropSheet, CPropertySheet)
ON_MESSAGE(CAdvQualityPage::kDescreenResolution, OnDescreenResolution)
ON_MESSAGE(CAdvScanPage::kColourIntentChanged, OnColorIntentChanged)
ON_MESSAGE(CAdvScanPage::kCropChanged, OnCropChanged)
END_MESSAGE_MAP()

CAdvPropSheet::CAdvPropSheet(AIO_ADV_SCAN_SETTINGS* scanSettings, AIO_ADV_PRINT_SETTINGS* printSettings)
    : m_pScanSettings(scanSettings), m_pPrintSettings(printSettings) {}

CAdvPropSheet::~CAdvPropSheet() { DeletePages(); }

// Pages not made are null, which delete accepts. The pointers are cleared because this runs both
// after a failed BuildPages and again in the destructor, which would otherwise delete the same
// pages twice.
void CAdvPropSheet::DeletePages() {
  for (CPropertyPage* page : {static_cast<CPropertyPage*>(m_pPaperPage), static_cast<CPropertyPage*>(m_pScanPage),
                              static_cast<CPropertyPage*>(m_pImagePage), static_cast<CPropertyPage*>(m_pQualityPage)})
    delete page;
  m_pPaperPage = nullptr;
  m_pScanPage = nullptr;
  m_pImagePage = nullptr;
  m_pQualityPage = nullptr;
}

bool CAdvPropSheet::BuildPages() {
  UINT title = 0;
  int pageMode = 0;
  bool paper = false, scan = false, image = false, quality = false;
  if (m_pScanSettings && m_pPrintSettings) {
    QzvProduct product;
    // This setting decides between two sets of pages when both records are given; in the smaller
    // one bNoScanPage is not consulted.
    if (product.CompareSetting("IDO_AIO_VSIONLY", CString("\x01"))) {
      title = kVsiTitle;
      paper = image = true;
    } else {
      title = kCopyTitle;
      paper = image = quality = true;
      scan = m_pScanSettings->bNoScanPage == 0;
    }
  } else if (m_pScanSettings) {
    title = kScanTitle;
    scan = image = quality = true;
    pageMode = 1;
  } else if (m_pPrintSettings) {
    title = kPrintTitle;
    paper = true;
    // The record's list mode counts only when it comes alone. With a scan record beside it, the
    // paper page gets mode 0 whatever nPaperPageMode says.
    pageMode = m_pPrintSettings->nPaperPageMode;
  } else {
    return false;
  }
  // All pages are allocated before the first AddPage, so a failure here leaves the sheet with no
  // added page that DeletePages would then destroy.
  if (paper && !(m_pPaperPage = new (std::nothrow) CAdvPaperPage)) return false;
  if (scan && !(m_pScanPage = new (std::nothrow) CAdvScanPage)) return false;
  if (image && !(m_pImagePage = new (std::nothrow) CAdvImagePage)) return false;
  if (quality && !(m_pQualityPage = new (std::nothrow) CAdvQualityPage)) return false;

  // Copied before the pages are added, so they find the caller's current values.
  if (m_pScanSettings) m_workingScan = *m_pScanSettings;
  if (m_pPrintSettings) m_workingPrint = *m_pPrintSettings;
  if (m_pPaperPage) {
    m_pPaperPage->m_nPageMode = pageMode;
    m_pPaperPage->m_pPrintSettings = &m_workingPrint;
    // The order of the AddPage calls sets the page indexes that m_nStartPage refers to; a page
    // left out moves the later ones down by one.
    AddPage(m_pPaperPage);
  }
  if (m_pScanPage) {
    m_pScanPage->m_nPageMode = pageMode;
    m_pScanPage->m_pScanSettings = &m_workingScan;
    AddPage(m_pScanPage);
  }
  if (m_pImagePage) {
    m_pImagePage->m_nPageMode = pageMode;
    m_pImagePage->m_pScanSettings = &m_workingScan;
    AddPage(m_pImagePage);
  }
  if (m_pQualityPage) {
    m_pQualityPage->m_nPageMode = pageMode;
    m_pQualityPage->m_pScanSettings = &m_workingScan;
    AddPage(m_pQualityPage);
  }
  // No Apply button, but a Help button. The flags must be set before the base DoModal creates the
  // sheet from them.
  m_psh.dwFlags |= PSH_NOAPPLYNOW | PSH_HASHELP;
  CString caption;
  caption.LoadString(title);
  SetTitle(caption);
  return true;
}

INT_PTR CAdvPropSheet::DoModal() {
  if (!BuildPages()) {
    DeletePages();
    return kNoPages;
  }
  const INT_PTR result = CPropertySheet::DoModal();
  if (result != IDOK) return kUnchanged;
  // Clamped before the comparison, so an entry that clamps back to the caller's own value counts
  // as no change.
  if (m_pScanSettings) center::settings::clampScanSettings(m_workingScan);
  return ApplyChanges(TRUE) ? kChanged : kUnchanged;
}

void CAdvPropSheet::DoDataExchange(CDataExchange* exchange) {
  CPropertySheet::DoDataExchange(exchange);
  DDX_Control(exchange, IDHELP, m_helpButton);
  DDX_Control(exchange, IDOK, m_okButton);
  DDX_Control(exchange, IDCANCEL, m_cancelButton);
}

BOOL CAdvPropSheet::OnInitDialog() {
  CPropertySheet::OnInitDialog();
  // Attaches the button members to their windows through DoDataExchange.
  UpdateData(FALSE);
  const UINT texts[][2] = {{IDOK, kOkText}, {IDCANCEL, kCancelText}, {IDHELP, kHelpText}};
  for (const auto& [id, text] : texts) {
    CString caption;
    // When a text cannot be loaded, the button keeps the caption it has.
    if (caption.LoadString(text)) SetDlgItemText(static_cast<int>(id), caption);
  }
  // Every page window is made now, so every page takes part in OK and the
  // pages' notices find each other.
  for (int i = 0; i < GetPageCount(); ++i) SetActivePage(i);
  // The loop ends on the last page, so the first one to show has to be selected again.
  SetActivePage(m_bStartPage ? m_nStartPage : 0);
  return TRUE;
}

BOOL CAdvPropSheet::ApplyChanges(BOOL takeAppListChanged) {
  bool changed = false;
  if (m_pScanSettings && center::settings::applyScanChanges(m_workingScan, *m_pScanSettings, takeAppListChanged != FALSE))
    changed = true;
  // Tested on its own, not as an alternative to the scan record: both may have changed in one OK.
  if (m_pPrintSettings && center::settings::applyPrintChanges(m_workingPrint, *m_pPrintSettings)) changed = true;
  return changed ? TRUE : FALSE;
}

LRESULT CAdvPropSheet::OnDescreenResolution(WPARAM apply, LPARAM resolution) {
  // The sheet may have been built without a scan page, and the controls set below need its window.
  if (!m_pScanSettings || !m_pScanPage || !m_pScanPage->m_hWnd) return 0;
  // Withdrawing the descreen resolution gives back the caller's, not what
  // the page shows now.
  m_pScanPage->SelectResolution(apply == 1 ? static_cast<int>(resolution) : m_pScanSettings->nResolution);
  // Reads the selection back from the controls, so the page's data follows what they now show.
  m_pScanPage->UpdateData(TRUE);
  return 0;
}

LRESULT CAdvPropSheet::OnColorIntentChanged(WPARAM intent, LPARAM) {
  // Just a member is set, so this page needs no window yet, unlike the quality page below.
  if (m_pImagePage) m_pImagePage->m_nColorIntent = static_cast<int>(intent);
  if (m_pQualityPage && m_pQualityPage->m_hWnd) m_pQualityPage->SetColorIntent(static_cast<int>(intent));
  return 0;
}

LRESULT CAdvPropSheet::OnCropChanged(WPARAM autoCrop, LPARAM) {
  // Any value but 1 counts as no auto crop.
  if (m_pImagePage && m_pImagePage->m_hWnd) m_pImagePage->SetDeskewAvailability(autoCrop == 1);
  return 0;
}
