// The root's clipboard between processes: what another process put there
// reads back byte for byte, registered formats have one number and name
// everywhere, one process has it open at a time (and one that ended with
// it open no longer does), and the viewer chain hears every change.
#include "platform/kernel/kernel.h"
#include "platform/testing/TempRoot.h"
#include "platform/user/testing/WindowThread.h"
#include "platform/user/user.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using platform::user::testing::WindowThread;

// Runs user_test_peer to its end; its exit code (-1 when it did not start
// or end in time).
int runPeer(const std::string& arguments) {
  // Held in a string of its own because CreateProcessA takes a writable command line.
  std::string line = "user_test_peer " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer)) return -1;
  // Kept if the wait times out; converted to int on return, 0xFFFFFFFF becomes -1, so a timeout
  // looks the same as a failed start.
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(peer.hProcess, 20000) == WAIT_OBJECT_0) GetExitCodeProcess(peer.hProcess, &code);
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);
  return static_cast<int>(code);
}

// A host file of the root holding the bytes, for the peer to put.
std::string hostFile(const std::string& name, const std::vector<BYTE>& bytes) {
  const std::string path = platform::rootPath() + "/" + name;
  // The stream is closed on return, so the bytes are in the file before a peer is started with its
  // path.
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The length comes from GlobalSize, so the comparisons in these tests also check that blocks keep
// their exact size. A block without a size gives an empty vector.
std::vector<BYTE> bytesOf(HANDLE block) {
  std::vector<BYTE> bytes(GlobalSize(block));
  const void* data = GlobalLock(block);
  if (data && !bytes.empty()) std::memcpy(bytes.data(), data, bytes.size());
  GlobalUnlock(block);
  return bytes;
}

// A 24-bit DIB whose rows need padding, with pixels that differ everywhere.
std::vector<BYTE> patternDib(LONG width, LONG height) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = 24;
  // Rows are rounded up to a multiple of 4 bytes: width 37 needs 111 bytes and gets (111 + 3) & ~3
  // = 112. With height 13 that makes 1456 bytes of pixels.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  header.biSizeImage = static_cast<DWORD>(stride * static_cast<std::size_t>(height));
  std::vector<BYTE> dib(sizeof header + header.biSizeImage);
  std::memcpy(dib.data(), &header, sizeof header);
  // i * 7 alone would repeat every 256 bytes; adding i / 251 shifts the pattern. Byte 40 is 24
  // while byte 296 is 25, so a block of data put in the wrong place is noticed.
  for (std::size_t i = sizeof header; i < dib.size(); ++i) dib[i] = static_cast<BYTE>(i * 7 + i / 251);
  return dib;
}

TEST(Clipboard, CallsThatNeedItOpenFailWithoutIt) {
  // A real block, so that SetClipboardData can fail only because the clipboard is closed. The
  // refused call does not take it over, and the test frees it.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  struct Case {
    const char* call;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {"CloseClipboard", [] { return CloseClipboard() != FALSE; }},
      {"EmptyClipboard", [] { return EmptyClipboard() != FALSE; }},
      {"SetClipboardData", [&] { return SetClipboardData(CF_DIB, block) != nullptr; }},
      {"GetClipboardData", [] { return GetClipboardData(CF_DIB) != nullptr; }},
      {"EnumClipboardFormats", [] { return EnumClipboardFormats(0) != 0; }},
  };
  for (const Case& c : cases) {
    // Cleared before each call, so an error left by the call before cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(c.run()) << c.call;
    EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN) << c.call;
  }
  GlobalFree(block);
}

TEST(Clipboard, ADibPutByAnotherProcessReadsBackEqualWithItsRegisteredFormat) {
  // Width 37 gives rows with a padding byte, which must survive too.
  const std::vector<BYTE> dib = patternDib(37, 13);
  // The number 2 as a little-endian DWORD.
  const std::vector<BYTE> move{2, 0, 0, 0};
  // 8 is CF_DIB. The quotes keep the format's name, which has a space, together as one argument.
  ASSERT_EQ(runPeer("clipboard-put 8 " + hostFile("dib", dib) + " \"Preferred DropEffect\" " +
                    hostFile("effect", move)),
            0);

  // The peer registered the name first, so this process must find the number in the root's file,
  // not make up its own.
  const UINT preferred = RegisterClipboardFormatA("Preferred DropEffect");
  ASSERT_GE(preferred, 0xC000u);
  EXPECT_EQ(RegisterWindowMessageA("preferred dropeffect"), preferred);  // one table, names without case
  char name[64] = {};
  // The length excludes the terminator: 9 letters, a space and 10 letters. The spelling is the
  // peer's, although the name was just looked up in lower case.
  EXPECT_EQ(GetClipboardFormatNameA(preferred, name, sizeof name), 20);
  EXPECT_STREQ(name, "Preferred DropEffect");
  // A standard format is below 0xC000 and has no registered name.
  EXPECT_EQ(GetClipboardFormatNameA(CF_DIB, name, sizeof name), 0);

  // These queries come before OpenClipboard on purpose, as they must work while it is closed.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_TRUE(IsClipboardFormatAvailable(preferred));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_HDROP));
  EXPECT_EQ(CountClipboardFormats(), 2);

  ASSERT_TRUE(OpenClipboard(nullptr));
  // The order is the one in which the peer put them. The 0 at the end must come with
  // ERROR_SUCCESS, which sets it apart from a failure.
  EXPECT_EQ(EnumClipboardFormats(0), CF_DIB);
  EXPECT_EQ(EnumClipboardFormats(CF_DIB), preferred);
  EXPECT_EQ(EnumClipboardFormats(preferred), 0u);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE got = GetClipboardData(CF_DIB);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(bytesOf(got), dib);
  EXPECT_EQ(bytesOf(GetClipboardData(preferred)), move);
  SetLastError(0);
  // The clipboard is open here, so the error is about the missing format.
  EXPECT_EQ(GetClipboardData(CF_HDROP), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_FOUND);
  EXPECT_TRUE(CloseClipboard());
}

TEST(Clipboard, WhatThisProcessPutsReplacesWhatWasThereAndIsItsOwn) {
  // A real window is needed to see it reported while the clipboard is open, and later as the
  // owner.
  HWND window =
      CreateWindowExA(0, "STATIC", "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  // Puts a DIB there first, so that EmptyClipboard has another process's data to remove.
  ASSERT_TRUE(runPeer("clipboard-put 8 " + hostFile("dib", patternDib(3, 3))) == 0);
  // Taken after the peer has finished, so what is counted later is this process's own changes.
  const DWORD before = GetClipboardSequenceNumber();
  ASSERT_TRUE(OpenClipboard(window));
  EXPECT_EQ(GetOpenClipboardWindow(), window);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(CountClipboardFormats(), 0);
  const std::vector<BYTE> text{'h', 'i', 0};
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size());
  std::memcpy(GlobalLock(block), text.data(), text.size());
  GlobalUnlock(block);
  EXPECT_EQ(SetClipboardData(CF_TEXT, block), block);
  SetLastError(0);
  EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);  // no late rendering
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // The refused null block left the earlier text alone. The data is read back from its file into a
  // new block, not from the block given above.
  EXPECT_EQ(bytesOf(GetClipboardData(CF_TEXT)), text);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GlobalSize(block), 0u);  // the clipboard freed what it was given
  // EmptyClipboard and the successful SetClipboardData add one each; the refused call adds
  // nothing.
  EXPECT_GT(GetClipboardSequenceNumber(), before);
  // The owner remains after closing, while the window that had it open is forgotten.
  EXPECT_EQ(GetClipboardOwner(), window);
  EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  DestroyWindow(window);
}

// The blocks GetClipboardData hands are kept per change count; a second
// root of the same process (a test's next root) starts its count again and
// still reads its own data, not the first root's.
TEST(Clipboard, ANewRootOfTheProcessReadsItsOwnDataAtTheSameChangeCount) {
  // Raises the count by two, once for emptying and once for setting, so the same steps in a fresh
  // root end at the same count.
  const auto put = [](char letter) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 2);
    static_cast<char*>(GlobalLock(block))[0] = letter;
    static_cast<char*>(GlobalLock(block))[1] = 0;
    GlobalUnlock(block);
    ASSERT_NE(SetClipboardData(CF_TEXT, block), nullptr);
    ASSERT_TRUE(CloseClipboard());
  };
  // Copies the text while the clipboard is still open. An empty string means that opening or
  // reading failed.
  const auto read = [] {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE block = GetClipboardData(CF_TEXT)) text = static_cast<const char*>(GlobalLock(block));
    CloseClipboard();
    return text;
  };
  std::string first;
  DWORD firstCount = 0;
  {
    // Lives in the inner scope, so the first root is gone before the second one is made.
    platform::testing::TempRoot root;
    put('a');
    first = read();
    firstCount = GetClipboardSequenceNumber();
  }
  platform::testing::TempRoot root;
  put('b');
  // Without equal counts the next read would refresh its blocks anyway and would not show that the
  // root is compared too.
  ASSERT_EQ(GetClipboardSequenceNumber(), firstCount);
  EXPECT_EQ(first, "a");
  EXPECT_EQ(read(), "b");
}

TEST(Clipboard, OneProcessHasItOpenAtATimeAndAnEndedOneNoLonger) {
  // Manual-reset events, created unset before the peer starts, so that it can find them by name.
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, "PNQT clipboard held");
  HANDLE release = CreateEventA(nullptr, TRUE, FALSE, "PNQT clipboard release");
  std::string line = "user_test_peer clipboard-hold \"PNQT clipboard held\" \"PNQT clipboard release\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION peer{};
  // Started directly because runPeer waits for the end, and this peer has to stay alive while the
  // test tries to open the clipboard.
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &peer));
  // The peer signals once it has the clipboard open; trying sooner, the test might get it first.
  ASSERT_EQ(WaitForSingleObject(ready, 20000), WAIT_OBJECT_0);
  SetLastError(0);
  EXPECT_FALSE(OpenClipboard(nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  SetEvent(release);
  ASSERT_EQ(WaitForSingleObject(peer.hProcess, 20000), WAIT_OBJECT_0);
  DWORD code = 1;
  GetExitCodeProcess(peer.hProcess, &code);
  EXPECT_EQ(code, 0u);
  // The peer has exited with code 0, and the clipboard can be opened again.
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  CloseHandle(peer.hProcess);
  CloseHandle(peer.hThread);

  // This peer ends without closing, so its process number is still in the state file. Loading the
  // state finds the process gone and treats the clipboard as closed.
  ASSERT_EQ(runPeer("clipboard-leave-open"), 0);
  EXPECT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(CloseClipboard());
  CloseHandle(ready);
  CloseHandle(release);
}

// Viewers that keep the next one in their user data and pass the messages
// on, as a viewer must; they log what they got.
struct ViewerLog {
  // The window thread adds to the log while the test thread waits on it and reads it.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<HWND, UINT>> got;
};
ViewerLog viewerLog;

LRESULT CALLBACK viewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto next = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_DRAWCLIPBOARD:
    case WM_CHANGECBCHAIN: {
      {
        // Released before the message is passed on: the next viewer's procedure locks the same
        // mutex, and here it runs on the same thread.
        std::lock_guard guard(viewerLog.mutex);
        viewerLog.got.emplace_back(window, message);
      }
      viewerLog.changed.notify_all();
      // The viewer leaving is this one's successor, so its own successor, in lParam, takes its
      // place and the message stops here. Otherwise it travels on down the chain.
      if (message == WM_CHANGECBCHAIN && reinterpret_cast<HWND>(wParam) == next) {
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        return 0;
      }
      if (next) SendMessageA(next, message, wParam, lParam);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

// Waits up to 20 seconds for the log to hold at least count messages, counting those that came
// before the call. The log is not cleared, so counts go on from the last clear.
bool waitForViewers(std::size_t count) {
  std::unique_lock lock(viewerLog.mutex);
  return viewerLog.changed.wait_for(lock, std::chrono::seconds(20), [&] { return viewerLog.got.size() >= count; });
}

using Heard = std::vector<std::pair<HWND, UINT>>;

// Returns a copy, so the comparison runs without the lock.
Heard viewerMessages() {
  std::lock_guard guard(viewerLog.mutex);
  return viewerLog.got;
}

TEST(ClipboardViewers, EveryViewerOfTheChainHearsAChangeMadeByAnotherProcess) {
  WNDCLASSA viewerClass{};
  viewerClass.lpfnWndProc = viewerProc;
  viewerClass.lpszClassName = "ClipboardViewer";
  RegisterClassA(&viewerClass);
  HWND first = nullptr;
  HWND second = nullptr;
  // The windows belong to a thread of their own, which can answer the peer's messages while the
  // test thread is blocked waiting for the peer to end.
  WindowThread thread([&] {
    first = CreateWindowExA(0, "ClipboardViewer", "first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    second =
        CreateWindowExA(0, "ClipboardViewer", "second", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  });
  ASSERT_TRUE(first && second);
  // SetClipboardViewer sends WM_DRAWCLIPBOARD before it returns, when the successor is not yet
  // stored. The joining viewer therefore does not pass that message on, and two joins make exactly
  // two log entries.
  auto join = [](HWND viewer) {
    const HWND next = SetClipboardViewer(viewer);
    SetWindowLongPtrA(viewer, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(next));
  };
  ASSERT_TRUE(platform::user::runOnWindowThread(first, [&] { join(first); }, 20000));
  ASSERT_TRUE(platform::user::runOnWindowThread(second, [&] { join(second); }, 20000));
  // The last to join is the head, so the chain runs from second to first.
  EXPECT_EQ(GetClipboardViewer(), second);
  ASSERT_TRUE(waitForViewers(2));  // each heard of the clipboard as it joined
  {
    std::lock_guard guard(viewerLog.mutex);
    // Drops the messages from joining, so the next wait counts from zero.
    viewerLog.got.clear();
  }

  ASSERT_EQ(runPeer("clipboard-put 8 " + hostFile("dib", patternDib(2, 2))), 0);
  ASSERT_TRUE(waitForViewers(2));
  // A viewer logs before it forwards, which puts the head first. One entry each shows that
  // emptying and setting in one opening are announced once.
  EXPECT_EQ(viewerMessages(), Heard({{second, WM_DRAWCLIPBOARD}, {first, WM_DRAWCLIPBOARD}}));

  // The first viewer leaves: the second (first in the chain) is told and
  // forgets it; the next change reaches the second only.
  {
    std::lock_guard guard(viewerLog.mutex);
    viewerLog.got.clear();
  }
  // first is not the head, so the request goes to second as a message, which finds first stored as
  // its successor and replaces it with null. The call returns after the message is handled, so no
  // wait is needed.
  ASSERT_TRUE(platform::user::runOnWindowThread(first, [&] { ChangeClipboardChain(first, nullptr); }, 20000));
  EXPECT_EQ(viewerMessages(), Heard({{second, WM_CHANGECBCHAIN}}));
  EXPECT_EQ(GetWindowLongPtrA(second, GWLP_USERDATA), 0);
  ASSERT_EQ(runPeer("clipboard-put 8 " + hostFile("dib", patternDib(2, 2))), 0);
  // The earlier WM_CHANGECBCHAIN is still in the log, so two entries mean one new message.
  ASSERT_TRUE(waitForViewers(2));
  EXPECT_EQ(viewerMessages(), Heard({{second, WM_CHANGECBCHAIN}, {second, WM_DRAWCLIPBOARD}}));

  // The first of the chain leaves: the one it named comes first.
  ASSERT_TRUE(platform::user::runOnWindowThread(second, [&] { ChangeClipboardChain(second, nullptr); }, 20000));
  // second was the head and named null as its successor, so the chain is empty.
  EXPECT_EQ(GetClipboardViewer(), nullptr);
  thread.stop();
}

}  // namespace
