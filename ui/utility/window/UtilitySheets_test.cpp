// The utility wizard sheets and the cartridge problem dialog, made on a
// thread with its own message loop over the utility library's resources
// and pictures, and answered as a person does.
#include "platform/user/testing/Gallery.h"
#include "platform/user/testing/UiDriver.h"
#include "ui/testing/HostDouble.h"
#include "ui/util/testing/Surface.h"
#include "ui/utility/window/CCartProblemDlg.h"
#include "ui/utility/window/CUtilityWizardSheet.h"
#include "ui/utility/window/CUtilityWizardSheet2.h"
#include "ui/utility/window/NeighbourWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::user::testing::Query;
using platform::user::testing::UiDriver;
using ui::testing::HostDouble;

// Drives the wizard sheets and the problem dialog from the test's thread while their windows live
// on the host's thread. Work that makes, runs or destroys a window goes through host.onHostThread,
// which hands back the lambda's result; ui then finds and answers the window from outside. A modal
// dialog holds that call until it closes, so it is started on runner, which must be joined before
// result is read. The picture test needs no window and compares pixels taken straight from
// bitmaps.
class UtilitySheetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.loaded());
    host.onHostThread([this] {
      AfxSetResourceHandle(host.library());
      return 1;
    });
    // The pictures join the resource chain, as the library has them join.
    ASSERT_NE(bitmaps, nullptr);
    using Chain = void (*)();
    reinterpret_cast<Chain>(reinterpret_cast<void (*)()>(GetProcAddress(bitmaps, "InitResourceChain")))();
  }
  void TearDown() override {
    // A failed ASSERT leaves a test body before its own join, and destroying a std::thread that is
    // still joinable ends the whole process.
    if (runner.joinable()) runner.join();
    if (bitmaps) FreeLibrary(bitmaps);
  }
  // Returns only once the dialog has closed, with DoModal's code, so the caller's thread cannot
  // answer the dialog itself.
  int runProblemDialog() {
    return host.onHostThread([] {
      CCartProblemDlg dialog(nullptr);
      return static_cast<int>(dialog.DoModal());
    });
  }
  // The resource library plays the library the host loads.
  HostDouble host{"pnqtxkur.dll", "XKUFilterDllMsg"};
  HMODULE bitmaps = LoadLibraryA("pnqtxkub.dll");
  UiDriver ui;
  std::thread runner;
  // Starts at a value that matches neither expected answer, 0 or IDCANCEL (2), nor DoModal's
  // failure code -1, so a run that never stored its result shows up.
  int result = -2;
};

// Where a page chooses its picture by what it was told (the cartridges in
// the carriage, the step reached, the link), each choice shows a picture
// of its own: no two of them are the same stand-in.
TEST_F(UtilitySheetsTest, EachChoiceOfAPagesPictureShowsAPictureOfItsOwn) {
  const struct {
    const char* choice;
    std::vector<UINT> ids;
  } groups[] = {
      {"alignment by the cartridges in", {6387, 8035, 6388, 6389}},
      {"alignment of one cartridge", {6366, 6367, 6368}},
      {"cleaning by carrier state", {6359, 6415, 6356, 6358, 6357, 6360}},
      {"post-install step reached", {6107, 6106, 6104, 6111, 8047, 8037}},
      {"ink-tank page links", {6049, 6044, 6046, 6048}},
      {"help button up and pressed", {6030, 6029}},
      {"contact sections", {6027, 6026}},
      {"features", {8039, 8040, 8041}},
  };
  for (const auto& group : groups) {
    std::vector<std::vector<BYTE>> pictures;
    for (UINT id : group.ids) {
      pictures.push_back(ui::util::testing::picturePixels(bitmaps, id));
      EXPECT_FALSE(pictures.back().empty()) << group.choice << ": picture " << id;
    }
    // Starting b at a + 1 compares each pair once and never a picture with itself: four ids give
    // six comparisons.
    for (size_t a = 0; a < pictures.size(); ++a)
      for (size_t b = a + 1; b < pictures.size(); ++b)
        EXPECT_NE(pictures[a], pictures[b]) << group.choice << ": " << group.ids[a] << " and " << group.ids[b];
  }
}

TEST_F(UtilitySheetsTest, TheProblemDialogClosesWithZeroByItsButtonOrEnterAndCancelsByItsCloseBox) {
  const struct {
    const char* name;
    int answer;  // 0: the button, VK_RETURN, or WM_CLOSE
    int result;
  } cases[] = {{"button", 0, 0}, {"enter", VK_RETURN, 0}, {"close box", WM_CLOSE, IDCANCEL}};
  for (const auto& c : cases) {
    // Assigning to runner requires that it is not joinable, which the join at the end of the
    // previous case ensures.
    runner = std::thread([this] { result = runProblemDialog(); });
    HWND dialog = ui.waitFor(Query::ofText("Cartridge problem"));
    ASSERT_NE(dialog, nullptr) << c.name;
    EXPECT_NE(ui.find(Query::ofText("A print cartridge is not working properly.").in(dialog)), nullptr);
    EXPECT_NE(ui.find(Query::ofText("Take the cartridge out and put it in again.").in(dialog)), nullptr);
    HWND button = ui.child(dialog, CCartProblemDlg::kCloseButton);
    if (c.answer == 0) {
      EXPECT_EQ(platform::user::testing::galleryPicture(dialog, "utility-cartridge-problem"),
                std::vector<std::string>{});
      ASSERT_TRUE(ui.click(button));
    } else if (c.answer == VK_RETURN) {
      // Enter is meant for the button, so the button gets the focus before the key is pressed.
      ASSERT_TRUE(ui.focusOn(button));
      ASSERT_TRUE(ui.pressKey(button, VK_RETURN));
    } else {
      PostMessageA(dialog, WM_CLOSE, 0, 0);
    }
    // The join orders the runner's write to result before the read below.
    runner.join();
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_TRUE(ui.waitUntilGone(dialog)) << c.name;
  }
}

TEST_F(UtilitySheetsTest, TheTwoUtilitySheetsDifferOnlyInTheirTitleAndASheetWithoutPagesIsRefused) {
  EXPECT_EQ(host.onHostThread([] {
    CUtilityWizardSheet empty(nullptr);
    return static_cast<int>(empty.DoModal());
  }),
            -1);
  const struct {
    bool second;
    const char* title;
  } cases[] = {{false, "Ink tank check"}, {true, "Ink tanks"}};
  for (const auto& c : cases) {
    // AddPage gets a bare pointer, so this shared_ptr keeps the page alive for as long as the
    // sheet uses it.
    auto page = std::make_shared<CNeighbourPage>(6901);
    std::shared_ptr<CUtilityWizardSheet> sheet;
    ASSERT_EQ(host.onHostThread([&] {
      sheet =
          c.second ? std::make_shared<CUtilityWizardSheet2>(nullptr) : std::make_shared<CUtilityWizardSheet>(nullptr);
      sheet->AddPage(page.get());
      // Create, unlike DoModal, returns at once, leaving the sheet to the host thread's message
      // loop.
      sheet->m_nModal = 0;
      return sheet->Create(nullptr, WS_POPUP | WS_CAPTION | WS_VISIBLE) ? 1 : 0;
    }),
              1);
    HWND window = ui.waitFor(Query::ofText(c.title));
    EXPECT_NE(window, nullptr) << c.title;
    // Windows can be destroyed only by the thread that created them; the sheet goes first because
    // it still refers to the page.
    host.onHostThread([&] {
      sheet.reset();
      page.reset();
      return 1;
    });
    EXPECT_TRUE(ui.waitUntilGone(window)) << c.title;
  }
}

}  // namespace
