// The common property sheet library as a driver's sheet routine meets it:
// the reasons in their order, pages shown as one sheet, results carried
// from a page to the routine and from the routine to the caller, and
// refusals that leave nothing behind.
#include "platform/compstui/compstui.h"
#include "platform/modules/modules.h"
#include "platform/user/testing/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;

std::vector<BYTE> pageTemplate() {
  platform::user::DialogTemplate page;
  page.style = WS_CHILD | DS_SETFONT;
  page.cx = 160;
  page.cy = 60;
  platform::user::DialogItem text;
  text.className = "STATIC";
  text.text = "A page";
  text.id = 100;
  text.style = WS_CHILD | WS_VISIBLE;
  text.x = 7;
  text.y = 7;
  text.cx = 100;
  text.cy = 8;
  page.items.push_back(text);
  return platform::user::encodeDialogTemplate(page);
}

// What the routine saw, and how it behaves.
struct Script {
  std::vector<WORD> reasons;
  std::vector<LRESULT> pageResults;  // SET_RESULT of a page, as the routine heard it
  int pages = 1;
  LONG initAnswer = 1;
  ULONG_PTR ownResult = 0;  // the routine's Result at DESTROY
  bool reportOk = false;    // the routine sets its sheet's result at DESTROY
  LONG_PTR pageCount = -1;
  LONG_PTR unknownFunction = 0;
  LONG_PTR foreignHandle = 0;
};

Script* script = nullptr;
std::vector<BYTE> page;
HANDLE addedPage = nullptr;
HANDLE sheetHandle = nullptr;
PFNCOMPROPSHEET callback = nullptr;

INT_PTR pageProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == PSN_APPLY) {
    // The page reports through its own handle: the routine hears it.
    callback(sheetHandle, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(addedPage), CPSUI_OK);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

LONG routine(PROPSHEETUI_INFO* info, LPARAM parameter) {
  script->reasons.push_back(info->Reason);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      callback = info->pfnComPropSheet;
      sheetHandle = info->hComPropSheet;
      for (int i = 0; i < script->pages; ++i) {
        PROPSHEETPAGEW record{};
        record.dwSize = sizeof record;
        record.dwFlags = PSP_DLGINDIRECT | PSP_USETITLE;
        record.pResource = reinterpret_cast<LPCDLGTEMPLATEA>(page.data());
        record.pszTitle = u"Wide title";
        record.pfnDlgProc = pageProc;
        addedPage = reinterpret_cast<HANDLE>(
            info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&record), 0));
        EXPECT_NE(addedPage, nullptr);
      }
      script->pageCount = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_GET_PAGECOUNT, 0, 0);
      script->unknownFunction = info->pfnComPropSheet(info->hComPropSheet, 77, 0, 0);
      script->foreignHandle = info->pfnComPropSheet(reinterpret_cast<HANDLE>(&page), CPSFUNC_GET_PAGECOUNT, 0, 0);
      return script->initAnswer;
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* header = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter);
      header->Flags = PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW;
      header->pTitle = u"Sheet";
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT:
      script->pageResults.push_back(reinterpret_cast<const SETRESULT_INFO*>(parameter)->Result);
      return 1;
    case PROPSHEETUI_REASON_DESTROY:
      info->Result = script->ownResult;
      if (script->reportOk)
        info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(info->hComPropSheet),
                              CPSUI_OK);
      return 1;
    default:
      return 1;
  }
}

class CommonPropertySheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    page = pageTemplate();
    library = LoadLibraryA("compstui.dll");
    ASSERT_NE(library, nullptr);
    show = reinterpret_cast<CommonPropertySheetUIWFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "CommonPropertySheetUIW")));
    ASSERT_NE(show, nullptr);
  }
  void TearDown() override {
    script = nullptr;
    FreeLibrary(library);
  }

  // Shows the sheet on a thread of its own; `user` acts on it.
  LONG run(Script& s, DWORD& result, const std::function<void(HWND sheet)>& user) {
    script = &s;
    LONG answer = -2;
    std::thread owner([&] { answer = show(nullptr, routine, 42, &result); });
    if (user) {
      HWND sheet = ui.waitFor(Query::ofText("Sheet Properties"));
      EXPECT_NE(sheet, nullptr);
      if (sheet) user(sheet);
    }
    owner.join();
    return answer;
  }

  HMODULE library = nullptr;
  CommonPropertySheetUIWFunction show = nullptr;
  UiDriver ui;
};

TEST_F(CommonPropertySheetTest, OkCarriesThePagesResultToTheRoutineAndTheRoutinesToTheCaller) {
  Script s;
  s.reportOk = true;
  DWORD result = 99;
  const LONG answer = run(s, result, [&](HWND sheet) {
    HWND tabs = ui.find(Query::ofClass("SysTabControl32").in(sheet));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ui.items(tabs), std::vector<std::string>{"Wide title"});
    EXPECT_EQ(ui.find(Query().in(sheet).withId(ID_APPLY_NOW)), nullptr);
    ASSERT_TRUE(ui.click(ui.child(sheet, IDOK)));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
  });
  EXPECT_EQ(answer, CPSUI_OK);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
  EXPECT_EQ(s.reasons, (std::vector<WORD>{PROPSHEETUI_REASON_INIT, PROPSHEETUI_REASON_GET_INFO_HEADER,
                                          PROPSHEETUI_REASON_SET_RESULT, PROPSHEETUI_REASON_DESTROY}));
  EXPECT_EQ(s.pageResults, std::vector<LRESULT>{CPSUI_OK});
  EXPECT_EQ(s.pageCount, 1);
  EXPECT_EQ(s.unknownFunction, ERR_CPSUI_GETLASTERROR);
  EXPECT_EQ(s.foreignHandle, ERR_CPSUI_GETLASTERROR);
}

TEST_F(CommonPropertySheetTest, CancelLeavesTheRoutinesOwnResult) {
  Script s;
  s.ownResult = 7;
  DWORD result = 99;
  const LONG answer = run(s, result, [&](HWND sheet) {
    ASSERT_TRUE(ui.click(ui.child(sheet, IDCANCEL)));
    EXPECT_TRUE(ui.waitUntilGone(sheet));
  });
  EXPECT_EQ(answer, CPSUI_CANCEL);
  EXPECT_EQ(result, 7u);
  EXPECT_TRUE(s.pageResults.empty());
  EXPECT_EQ(s.reasons.back(), PROPSHEETUI_REASON_DESTROY);
}

TEST_F(CommonPropertySheetTest, RefusedSheetsEndTheRoutineAndShowNothing) {
  struct Case {
    const char* name;
    int pages;
    LONG initAnswer;
  };
  for (const Case& c : {Case{"no pages", 0, 1}, Case{"a routine that fails", 1, -1}}) {
    Script s;
    s.pages = c.pages;
    s.initAnswer = c.initAnswer;
    DWORD result = 99;
    EXPECT_EQ(run(s, result, nullptr), ERR_CPSUI_GETLASTERROR) << c.name;
    EXPECT_EQ(s.reasons.back(), PROPSHEETUI_REASON_DESTROY) << c.name;
    EXPECT_EQ(result, 99u) << c.name;
  }
  DWORD result = 0;
  EXPECT_EQ(show(nullptr, nullptr, 0, &result), ERR_CPSUI_GETLASTERROR);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
