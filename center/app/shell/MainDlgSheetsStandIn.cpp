/*
 * Builds each sheet from a list of names, one in-memory page per name, so a name's place in its
 * list is its page index. Both sheets switch through one shared helper, which ignores requests
 * that would change nothing. The sheets own their pages and hand the property sheet base bare
 * pointers to them.
 */
#include "center/app/shell/MainDlgSheetsStandIn.h"

#include "platform/user/user.h"

namespace {

constexpr const char* kLeftPages[] = {"Scan preview", "File preview", "Album view"};
constexpr const char* kRightPages[] = {"Scan and copy tasks", "File tasks", "Poster", "Resize", "E-mail",
                                       "Modify image", "Edit text", "Scan to file", "Fax", "Several pages on one",
                                       "Album", "Template repeat", "Several photos", "3D", "Document manager",
                                       "Network scan and copy tasks"};

// Moves the sheet's page `index` over the whole sheet and shows it; 0 when
// nothing was done.
int showPage(CPropertySheet& sheet, int index) {
  // With three pages, -1 and 3 both stop here, before SetActivePage sees them.
  if (index < 0 || index >= sheet.GetPageCount() || index == sheet.GetActiveIndex()) return 0;
  CRect area;
  sheet.GetWindowRect(&area);
  sheet.ScreenToClient(&area);
  const int result = sheet.SetActivePage(index);
  // The fit follows the switch because a page may have no window until it is first shown.
  if (CPropertyPage* page = sheet.GetPage(index); page && page->m_hWnd)
    page->MoveWindow(0, 0, area.Width(), area.Height(), TRUE);
  return result;
}

}  // namespace

StandInPage::StandInPage(const char* name) : CPropertyPage(0u) {
  platform::user::DialogTemplate description;
  description.style = WS_CHILD | DS_SETFONT | DS_CONTROL;
  description.cx = 160;
  description.cy = 200;
  description.items.push_back(platform::user::dialogItem("STATIC", name, -1, SS_CENTER, 10, 90, 140, 12));
  m_template = platform::user::encodeDialogTemplate(description);
  m_psp.dwFlags |= PSP_DLGINDIRECT;
  // pResource points into m_template's buffer, so the vector must stay unchanged for as long as a
  // window can be made from this page.
  m_psp.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(m_template.data());
}

StandInPage::~StandInPage() = default;

LeftSheetStandIn::LeftSheetStandIn() {
  for (const char* name : kLeftPages) {
    m_pages.push_back(std::make_unique<StandInPage>(name));
    AddPage(m_pages.back().get());
  }
}

LeftSheetStandIn::~LeftSheetStandIn() = default;

void LeftSheetStandIn::ShowPage(int index) { showPage(*this, index); }

RightSheetStandIn::RightSheetStandIn() {
  for (const char* name : kRightPages) {
    m_pages.push_back(std::make_unique<StandInPage>(name));
    AddPage(m_pages.back().get());
  }
}

RightSheetStandIn::~RightSheetStandIn() = default;

int RightSheetStandIn::ShowPage(int index) { return showPage(*this, index); }
