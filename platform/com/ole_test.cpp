// OLE of this process: registering drop targets, files dropped on a window
// of this process reaching its target on the window's thread, and frames of
// a drag from another process that are no frames, and a drag whose
// pointer ran ahead of its loop.
#include "platform/com/ole.h"
#include "platform/com/testing/ShellDrop.h"
#include "platform/shell/shell.h"
#include "platform/user/MouseInput.h"
#include "platform/user/testing/UiDriver.h"
#include "platform/user/testing/WindowThread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

using platform::user::testing::UiDriver;
using platform::user::testing::WindowThread;

// A target that records its calls and takes files over its window's left
// half, copying with Ctrl.
class RecordingTarget final : public IDropTarget {
 public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget)) return E_NOINTERFACE;
    *object = static_cast<IDropTarget*>(this);
    return S_OK;
  }
  // The count is only recorded. Nothing is deleted at zero, since the test's stack or the fixture
  // owns the target.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }
  // The data is asked for files once, here. DragOver gets no data object, so it works from the
  // answer kept in offered, and entering gives the same effect as moving over the same point.
  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
    note("enter");
    FORMATETC format{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    offered = data->QueryGetData(&format) == S_OK;
    return DragOver(keys, point, effect);
  }
  HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override {
    // The point comes in screen coordinates, while the 100 pixel limit counts from the window's
    // client edge. Client x 20 is taken, as a copy with Ctrl and as a move without it; client x
    // 150 is refused.
    POINT local{point.x, point.y};
    ScreenToClient(window, &local);
    *effect = offered && local.x < 100 ? ((keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE) : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragLeave() override {
    note("leave");
    return S_OK;
  }
  // The effect is worked out again from the drop's own point and keys, not taken over from the
  // last DragOver.
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
    note("drop");
    DragOver(keys, point, effect);
    FORMATETC format{static_cast<CLIPFORMAT>(CF_HDROP), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    // With no effect the data is never fetched, so files stays empty for a refused drop.
    if (*effect && data->GetData(&format, &medium) == S_OK) {
      // note() has let go of the mutex by now. It must not be called under this guard, as
      // std::mutex cannot be locked twice by one thread.
      std::lock_guard guard(mutex);
      platform::shell::readDropFiles(medium.hGlobal, files);
      // GetData handed the medium to this caller, who has to release it once the names are copied
      // out.
      ReleaseStgMedium(&medium);
    }
    return S_OK;
  }
  // A call on the wrong thread adds an extra entry, so the tests' exact comparison of calls checks
  // the thread as well as the order.
  void note(const char* call) {
    std::lock_guard guard(mutex);
    calls.push_back(call);
    if (GetCurrentThreadId() != windowThread) calls.push_back("on another thread");
  }

  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::string> files;
  HWND window = nullptr;
  DWORD windowThread = 0;
  // Set by each DragEnter; false makes DragOver answer DROPEFFECT_NONE everywhere.
  bool offered = false;
  ULONG references = 0;
};

TEST(OleDropTargets, RegistrationAnswersAsTheSystemDoes) {
  RecordingTarget target;
  HWND window = CreateWindowExA(0, "STATIC", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // This has to come before OleInitialize: the expected answer is that of a thread on which OLE is
  // not yet started.
  EXPECT_EQ(RegisterDragDrop(window, &target), CO_E_NOTINITIALIZED);
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  struct Case {
    const char* what;
    HRESULT result;
    HRESULT expected;
  };
  // The calls run while the array is being filled, from top to bottom, and each row builds on
  // those before it. "again" fails because "first" registered the window, and "revoked again"
  // fails because "revoked" undid that. Moving a row changes what is expected of the others.
  const Case cases[] = {
      {"no window", RegisterDragDrop(nullptr, &target), DRAGDROP_E_INVALIDHWND},
      {"no target", RegisterDragDrop(window, nullptr), E_INVALIDARG},
      {"first", RegisterDragDrop(window, &target), S_OK},
      {"again", RegisterDragDrop(window, &target), DRAGDROP_E_ALREADYREGISTERED},
      {"revoked", RevokeDragDrop(window), S_OK},
      {"revoked again", RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED},
      {"no source", DoDragDrop(nullptr, nullptr, DROPEFFECT_COPY, nullptr), E_INVALIDARG},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result, c.expected) << c.what;
  EXPECT_EQ(target.references, 0u);  // held while registered only
  OleUninitialize();
  DestroyWindow(window);
}

class OleDragAndDrop : public ::testing::Test {
 protected:
  // OLE, the window and its registration are all made on the window's own thread, the one the
  // target's calls are expected on. The window is checked right after the thread is constructed,
  // which relies on this function having run by then.
  void SetUp() override {
    thread_ = std::make_unique<WindowThread>([this] {
      OleInitialize(nullptr);
      target_.window = CreateWindowExA(0, "STATIC", "Target", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 120,
                                       nullptr, nullptr, nullptr, nullptr);
      target_.windowThread = GetCurrentThreadId();
      RegisterDragDrop(target_.window, &target_);
    });
    ASSERT_NE(target_.window, nullptr);
  }
  void TearDown() override {
    // Destroying a window works only on the thread that created it, and OleUninitialize has to
    // match that thread's OleInitialize. All three steps therefore go there, while the thread is
    // still running, and the thread ends afterwards.
    platform::user::runOnWindowThread(
        target_.window, [this] {
          RevokeDragDrop(target_.window);
          DestroyWindow(target_.window);
          OleUninitialize();
        },
        10000);
    thread_.reset();
  }
  UiDriver driver_;
  RecordingTarget target_;
  // Declared last and so destroyed first: the thread is gone before the target it calls.
  std::unique_ptr<WindowThread> thread_;
};

// Client x 20 lies in the half that takes files and Ctrl is held, so the effect is a copy. The
// calls hold no "on another thread", which shows that the target ran on its window's thread
// although the drag loop ran on another.
TEST_F(OleDragAndDrop, FilesDroppedOnAWindowOfThisProcessReachItsTargetOnItsThread) {
  const std::vector<std::string> files{"C:\\In\\a.jpg", "C:\\In\\b.jpg"};
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(driver_, target_.window, POINT{20, 20}, files, {VK_CONTROL}),
            DROPEFFECT_COPY);
  std::lock_guard guard(target_.mutex);
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"enter", "drop"}));
  EXPECT_EQ(target_.files, files);
}

// Client x 150 is past the limit of 100, so the target answers no effect. Letting the button up
// there ends in DragLeave instead of Drop.
TEST_F(OleDragAndDrop, ADropWhereTheTargetTakesNothingLeavesIt) {
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(driver_, target_.window, POINT{150, 20}, {"C:\\In\\a.jpg"}),
            DROPEFFECT_NONE);
  std::lock_guard guard(target_.mutex);
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_TRUE(target_.files.empty());
}

// What another process's drag loop sends to this process's drop window,
// as frames that are no frames: each is answered with no effect, and no
// target hears of it.
TEST_F(OleDragAndDrop, FramesFromAnotherProcessThatAreNoFramesAreRefused) {
  // The drop window is found by its class and by its title, which is this process's id in decimal.
  HWND dropWindow = FindWindowA("PNQT.OleDrop", std::to_string(GetCurrentProcessId()).c_str());
  ASSERT_NE(dropWindow, nullptr);
  // Builds six words of 32 bits, 24 bytes, with the count of formats as the last, and appends the
  // given rest. With a rest of three words the frame is nine words, 36 bytes.
  auto frame = [](std::uint32_t kind, std::uint32_t formats, std::vector<std::uint32_t> rest) {
    std::vector<std::uint32_t> words{kind, 0, 60, 60, DROPEFFECT_COPY, formats};
    words.insert(words.end(), rest.begin(), rest.end());
    std::vector<BYTE> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<BYTE> bytes;
  };
  // Apart from the first row, which is just 10 bytes, each frame has the full six words and one
  // fault behind or within them. The second format row, for instance, announces 3 formats but
  // brings the words of one.
  const Case cases[] = {
      {"shorter than a header", std::vector<BYTE>(10, 1)},
      {"an unknown kind", frame(9, 0, {})},
      {"more formats than it holds", frame(1, 3, {CF_HDROP, 0})},
      {"a block beyond the frame", frame(1, 1, {CF_HDROP, 0x7FFFFFFF})},
      {"too many formats", frame(1, 100000, {})},
      {"bytes after the last format", frame(1, 1, {CF_HDROP, 0, 7})},
  };
  for (const Case& c : cases) {
    // The receiver may read the bytes only while the message is being handled, so it is sent and
    // not posted. The cast is there because lpData is not const; the bytes are not to be written.
    COPYDATASTRUCT copy{0x504E4444, static_cast<DWORD>(c.bytes.size()), const_cast<BYTE*>(c.bytes.data())};
    EXPECT_EQ(SendMessageA(dropWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy)), 0) << c.what;
  }
  std::lock_guard guard(target_.mutex);
  EXPECT_TRUE(target_.calls.empty());
}

// A source whose first question comes while the pointer, by then faster
// than the loop, has gone on onto the target and let go: those events are
// queued behind the press and the move it started the drag at.
class OvertakenSource final : public platform::ole::testing::ShellSource {
 public:
  // The flag lets the two events be queued once, however often the loop asks. The answer still
  // rests on the keyState handed in, which was taken before they were queued.
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
    if (!overtaken) {
      overtaken = true;
      platform::user::routeMouseInput(onto, platform::user::MouseAction::Move, 0);
      platform::user::routeMouseInput(onto, platform::user::MouseAction::LeftUp, 0);
    }
    return ShellSource::QueryContinueDrag(escapePressed, keyState);
  }

  POINT onto{};
  bool overtaken = false;
};

TEST_F(OleDragAndDrop, ADragWhoseReleaseIsQueuedBehindEarlierMovesDropsWhereThePointerWasLetGo) {
  HWND source = CreateWindowExA(0, "STATIC", "Source", WS_POPUP | WS_VISIBLE, 400, 50, 100, 100, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(source, nullptr);
  // The source's press and the move that starts its drag, still queued.
  SetCapture(source);
  // Both points are screen points inside the source window, which spans x 400 to 500 and y 50 to
  // 150.
  platform::user::routeMouseInput(POINT{420, 60}, platform::user::MouseAction::LeftDown, 0);
  platform::user::routeMouseInput(POINT{440, 60}, platform::user::MouseAction::Move, 0);
  OvertakenSource dropSource;
  dropSource.onto = POINT{20, 20};
  // The events are routed in screen coordinates, so the target's client point is converted before
  // the drag starts.
  ClientToScreen(target_.window, &dropSource.onto);
  const std::vector<std::string> files{"C:\\In\\a.jpg"};
  IDataObject* data =
      platform::ole::dataObjectOf({{static_cast<CLIPFORMAT>(CF_HDROP), platform::ole::testing::dropFilesBlock(files)}});
  DWORD effect = DROPEFFECT_NONE;
  // DoDragDrop returns only when the drag is over. The release belongs to client x 20 with no
  // Ctrl, so a move is expected, although the drag began over the source.
  EXPECT_EQ(DoDragDrop(data, &dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect), DRAGDROP_S_DROP);
  data->Release();
  DestroyWindow(source);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  std::lock_guard guard(target_.mutex);
  EXPECT_EQ(target_.calls, (std::vector<std::string>{"enter", "drop"}));
  EXPECT_EQ(target_.files, files);
}

// A window that only accepts dropped files (no drop target) and keeps what
// WM_DROPFILES brought.
struct DroppedOnWindow {
  std::mutex mutex;
  std::vector<std::string> files;
  // No client point of the window is negative, so a point that was never filled in shows.
  POINT point{-1, -1};
};
// Global because the window procedure is handed no object of the test. It is filled on the
// window's thread and read on the test's, under its mutex, and is not emptied between drops.
DroppedOnWindow dropped;

LRESULT CALLBACK filesWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_DROPFILES) return DefWindowProcA(window, message, wParam, lParam);
  auto drop = reinterpret_cast<HDROP>(wParam);
  // Held until all names and the point are stored, so a reader who finds one file finds the whole
  // drop.
  std::lock_guard guard(dropped.mutex);
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    char name[MAX_PATH] = {};
    DragQueryFileA(drop, i, name, MAX_PATH);
    dropped.files.push_back(name);
  }
  DragQueryPoint(drop, &dropped.point);
  // Frees the drop's memory, so it comes after the last query.
  DragFinish(drop);
  return 0;
}

TEST(OleDragAndDropOntoFileWindows, AWindowThatAcceptsFilesGetsTheDraggedFilesAsWmDropFiles) {
  HWND window = nullptr;
  // The function writes to window by reference. As window is declared before the thread, it
  // outlives it.
  WindowThread thread([&] {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = filesWindowProc;
    windowClass.lpszClassName = "PNQT.FilesOnly";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, "PNQT.FilesOnly", "Files", WS_POPUP | WS_VISIBLE, 300, 300, 200, 120, nullptr,
                             nullptr, nullptr, nullptr);
    DragAcceptFiles(window, TRUE);
  });
  ASSERT_NE(window, nullptr);
  UiDriver driver;
  const std::vector<std::string> files{"C:\\In\\a.jpg", "C:\\In\\b.jpg"};
  EXPECT_EQ(platform::ole::testing::dropFilesFromShell(driver, window, POINT{30, 40}, files), DROPEFFECT_COPY);
  // The drag's end does not prove that the window has handled WM_DROPFILES, so the test waits for
  // the files to appear before comparing them.
  ASSERT_TRUE(driver.waitUntil([] {
    std::lock_guard guard(dropped.mutex);
    return !dropped.files.empty();
  }));
  {
    std::lock_guard guard(dropped.mutex);
    EXPECT_EQ(dropped.files, files);
    EXPECT_EQ(dropped.point.x, 30);
    EXPECT_EQ(dropped.point.y, 40);
  }
  platform::user::runOnWindowThread(window, [&] { DestroyWindow(window); }, 10000);
}

}  // namespace
