// The 3D effects binding against the library's double beside the center
// utilities: what reaches the library, and what its answers become.
#include "center/util/ThreeDInterface.h"

#include "center/testing/ThreeDDouble.h"
#include "platform/files/testing/FileHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using center::testing::kThreeDLog;

// Reading a log that does not exist gives a text starting with "<error"; it is turned into an
// empty text, so a test can compare with "" when no entry was called.
std::string calls() {
  const std::string log = platform::testing::readText(kThreeDLog);
  return log.rfind("<error", 0) == 0 ? std::string() : log;
}

// The setting holds for one entry and stays in force for further calls until it is set again.
void answer(const char* entry, int result) {
  platform::setRootSetting(std::string("3dresult_") + entry, std::to_string(result));
}

// The operations take their texts by non-const reference, so a test needs named objects and cannot
// pass literals.
struct Texts {
  CString first{"C:\\a.jpg"};
  CString second{"C:\\b.jpg"};
  CString out{"C:\\out.bmp"};
};

// Runs six operations with three library answers each, comparing both the task result and the
// exact line the double logged.
TEST(ThreeDInterfaceTest, EachOperationPassesItsArgumentsAndItsAnswerBecomesATaskResult) {
  CThreeDInterface threeD;
  ASSERT_EQ(threeD.GetErrorCode(), 0u);
  Texts t;
  CStringList files;
  files.AddTail("C:\\1.jpg");
  files.AddTail("C:\\2.jpg");
  // Not all zero, so the library is not asked for bounds and the log holds one line per call; the
  // different area shows that it is passed on unchanged.
  RECT bounds{1, 2, 3, 4};
  const RECT area{5, 6, 7, 8};
  int made = 0;
  struct Case {
    const char* entry;
    std::function<AIO_TASK_RESULT()> call;
    std::string line;
  };
  // In the expected lines the 2 after a motion entry is the number of files, and the two zeros
  // after the numbers of a print entry are its reserved arguments.
  const Case cases[] = {
      {"TDIMotionPreview", [&] { return threeD.DoMotionPreview(files, t.out, &made, 100, 75, 75); },
       "TDIMotionPreview|2|C:\\1.jpg|C:\\2.jpg|C:\\out.bmp|100|75|75"},
      {"TDIMotionPrint", [&] { return threeD.DoMotionPrint(files, t.out, 100, 75, 75); },
       "TDIMotionPrint|2|C:\\1.jpg|C:\\2.jpg|C:\\out.bmp|100|75|75|0|0"},
      {"TDIMorphPreview", [&] { return threeD.DoMorphPreview(t.first, t.second, t.out, &made, 1, 2, 3); },
       "TDIMorphPreview|C:\\a.jpg|C:\\b.jpg|C:\\out.bmp|1|2|3"},
      {"TDIMorphPrint", [&] { return threeD.DoMorphPrint(t.first, t.second, t.out, 1, 2, 3); },
       "TDIMorphPrint|C:\\a.jpg|C:\\b.jpg|C:\\out.bmp|1|2|3|0|0"},
      {"TDI3DPreview", [&] { return threeD.Do3DPreview(t.first, t.second, t.out, &made, 1, 2, 3, bounds, area); },
       "TDI3DPreview|C:\\a.jpg|C:\\b.jpg|C:\\out.bmp|1|2|3|1,2,3,4|5,6,7,8"},
      {"TDI3DPrint", [&] { return threeD.DO3DPrint(t.first, t.second, t.out, 1, 2, 3, bounds, area); },
       "TDI3DPrint|C:\\a.jpg|C:\\b.jpg|C:\\out.bmp|1|2|3|0|0|1,2,3,4|5,6,7,8"},
  };
  // 0 becomes success and 6 stays 6, while 3 stands for the other answers, which become a plain
  // failure.
  const struct {
    int library;
    AIO_TASK_RESULT task;
  } answers[] = {{0, AIO_TASK_SUCCESS}, {6, static_cast<AIO_TASK_RESULT>(6)}, {3, AIO_TASK_FAILURE}};
  for (const Case& c : cases) {
    for (const auto& a : answers) {
      // Without this the log could still hold the line of the call before, and the comparison
      // expects exactly one.
      DeleteFileA(kThreeDLog);
      answer(c.entry, a.library);
      EXPECT_EQ(c.call(), a.task) << c.entry << " " << a.library;
      EXPECT_EQ(calls(), c.line + "\n") << c.entry;
    }
  }
  platform::setRootSetting("3dmade", "4");
  // The loop left this entry answering 3, so success has to be set again.
  answer("TDI3DPreview", 0);
  EXPECT_EQ(threeD.Do3DPreview(t.first, t.second, t.out, &made, 1, 2, 3, bounds, area), AIO_TASK_SUCCESS);
  EXPECT_EQ(made, 4) << "the number of pictures the library made";
}

TEST(ThreeDInterfaceTest, ZeroBoundsAreComputedByTheLibraryAndPassedAsBoundsAndArea) {
  CThreeDInterface threeD;
  Texts t;
  platform::setRootSetting("3dbounds", "12,24,612,824");
  int made = 0;
  RECT bounds{};
  // The area passed here, 1,1,1,1, must not reach the library: the log below shows the computed
  // bounds in both places.
  EXPECT_EQ(threeD.Do3DPreview(t.first, t.second, t.out, &made, 100, 75, 75, bounds, RECT{1, 1, 1, 1}),
            AIO_TASK_SUCCESS);
  EXPECT_EQ(bounds.left, 12);
  EXPECT_EQ(bounds.top, 24);
  EXPECT_EQ(bounds.right, 612);
  EXPECT_EQ(bounds.bottom, 824);
  EXPECT_EQ(calls(),
            "TDI3DCalcBndRect|C:\\b.jpg\n"
            "TDI3DPreview|C:\\a.jpg|C:\\b.jpg|C:\\out.bmp|100|75|75|12,24,612,824|12,24,612,824\n");
  DeleteFileA(kThreeDLog);
  // A fresh zero rectangle is needed, because the preview filled the first one and filled bounds
  // would not be computed again.
  RECT printBounds{};
  EXPECT_EQ(threeD.DO3DPrint(t.first, t.second, t.out, 100, 75, 75, printBounds, RECT{}), AIO_TASK_SUCCESS);
  EXPECT_EQ(calls(),
            "TDI3DCalcBndRect|C:\\b.jpg\n"
            "TDI3DPrint|C:\\a.jpg|C:\\b.jpg|C:\\out.bmp|100|75|75|0|0|12,24,612,824|12,24,612,824\n");
}

TEST(ThreeDInterfaceTest, BoundsTheLibraryCouldNotComputeEndPreviewAndPrintAlike) {
  CThreeDInterface threeD;
  Texts t;
  int made = 0;
  const struct {
    int library;
    AIO_TASK_RESULT task;
  } answers[] = {{6, static_cast<AIO_TASK_RESULT>(6)}, {3, AIO_TASK_FAILURE}};
  for (const auto& a : answers) {
    answer("TDI3DCalcBndRect", a.library);
    RECT bounds{};
    DeleteFileA(kThreeDLog);
    EXPECT_EQ(threeD.Do3DPreview(t.first, t.second, t.out, &made, 100, 75, 75, bounds, RECT{}), a.task);
    EXPECT_EQ(calls(), "TDI3DCalcBndRect|C:\\b.jpg\n") << "no preview with bounds that were not computed";
    // Set back to zero so that the print, too, starts by asking the library for the bounds.
    bounds = RECT{};
    DeleteFileA(kThreeDLog);
    EXPECT_EQ(threeD.DO3DPrint(t.first, t.second, t.out, 100, 75, 75, bounds, RECT{}), a.task);
    EXPECT_EQ(calls(), "TDI3DCalcBndRect|C:\\b.jpg\n") << "no print with bounds that were not computed";
  }
}

// Both motion operations must refuse a list without files themselves, so the library is never
// handed an empty text array.
TEST(ThreeDInterfaceTest, AnEmptyFileListNeverReachesTheLibrary) {
  CThreeDInterface threeD;
  CStringList none;
  CString out("C:\\out.bmp");
  int made = 0;
  EXPECT_EQ(threeD.DoMotionPreview(none, out, &made, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(threeD.DoMotionPrint(none, out, 100, 75, 75), AIO_TASK_FAILURE);
  EXPECT_EQ(calls(), "");
}

}  // namespace
