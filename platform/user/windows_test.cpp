// Windows: classes, creation and destruction order, relations, values,
// properties, texts, positions, focus and activation.
#include "platform/user/user.h"

#include "platform/user/testing/MessageLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using platform::user::testing::describe;
using platform::user::testing::LoggingClass;

namespace {

// Fixture shared by the window tests. GoogleTest builds a new one for each test, but windows
// belong to the process, so tests destroy what they make; a window left active or in front would
// disturb later checks of activation and z-order.
class WindowsTest : public ::testing::Test {
 protected:
  // Its window procedure records the messages that tests read back through logging.log.
  // WindowWeValues-style checks further down count on the class having 32 extra bytes per window.
  LoggingClass logging{"LogWindow"};

  // The default style lacks WS_VISIBLE, so the window starts hidden and takes neither activation
  // nor focus; tests that need those add the flag. The 300 pixel width is checked again after a
  // restore in ShowingHidingAndEnabling.
  HWND makeTop(const char* title = "Top", DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, logging.name(), title, style, 10, 20, 300, 200, nullptr, nullptr, nullptr,
                           nullptr);
  }
  // For a WS_CHILD window the menu argument carries the control id, hence the cast through INT_PTR
  // to pointer width. The text "child" is what the FindWindow test searches for.
  HWND makeChild(HWND parent, int id, DWORD style = WS_CHILD | WS_VISIBLE, DWORD exStyle = 0) {
    return CreateWindowExA(exStyle, logging.name(), "child", style, 5, 6, 50, 40, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
};

TEST_F(WindowsTest, ClassesRegisterOncePerModuleAndRefuseUnregisteringWhileWindowsExist) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "Twice";
  // The instance is left null in the description, so the UnregisterClassA calls below pass nullptr
  // as well.
  const ATOM atom = RegisterClassA(&windowClass);
  ASSERT_NE(atom, 0);
  EXPECT_EQ(RegisterClassA(&windowClass), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  // Names compare without case; the atom names the class too.
  HWND window = CreateWindowExA(0, "TWICE", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  // MAKEINTATOM puts the atom where the name pointer would go; the value is never read as a
  // string.
  HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(byAtom, nullptr);
  char name[32];
  // The count leaves out the terminator, and the spelling is the registered one even though this
  // window was created as "TWICE".
  EXPECT_EQ(GetClassNameA(window, name, sizeof name), 5);
  EXPECT_STREQ(name, "Twice");

  EXPECT_FALSE(UnregisterClassA("Twice", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  // Both windows have to go before the class can: either one would keep UnregisterClassA failing
  // with ERROR_CLASS_HAS_WINDOWS.
  DestroyWindow(window);
  DestroyWindow(byAtom);
  EXPECT_TRUE(UnregisterClassA("twice", nullptr));
  EXPECT_FALSE(UnregisterClassA("Twice", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  // Button is a class of the system, so the refusal is about access and not about a missing class.
  EXPECT_FALSE(UnregisterClassA("Button", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  EXPECT_EQ(CreateWindowExA(0, "Twice", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowsTest, BadClassDescriptionsAreRefused) {
  struct Case {
    const char* what;
    WNDCLASSA windowClass;
  };
  // The initializers are positional: style, procedure, class extra bytes, window extra bytes. So
  // -1 is a bad class extra size and 50000 a bad window extra size.
  const Case cases[] = {
      {"no name", {0, DefWindowProcA, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
      {"no procedure", {0, nullptr, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "NoProc"}},
      {"negative extra", {0, DefWindowProcA, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, "Neg"}},
      {"huge extra", {0, DefWindowProcA, 0, 50000, nullptr, nullptr, nullptr, nullptr, nullptr, "Huge"}},
  };
  for (const auto& each : cases) {
    // Clearing the error first ensures that the code checked below comes from this call and not
    // from the previous case.
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&each.windowClass), 0) << each.what;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << each.what;
  }
  WNDCLASSEXA extended{};
  // cbSize tells the system which layout it is given, so a size that is off by one byte is refused
  // although the other fields are usable.
  extended.cbSize = sizeof extended - 1;
  extended.lpfnWndProc = DefWindowProcA;
  extended.lpszClassName = "WrongSize";
  EXPECT_EQ(RegisterClassExA(&extended), 0);
}

TEST_F(WindowsTest, CreationSendsItsMessagesInTheSystemsOrder) {
  HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ASSERT_NE(top, nullptr);
  // WM_SIZE and WM_MOVE follow WM_CREATE, and showing the window then brings activation, with the
  // focus last. Activation appears here because the window is created with WS_VISIBLE.
  const std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,  WM_SIZE,
                                      WM_MOVE,          WM_SHOWWINDOW, WM_ACTIVATEAPP, WM_NCACTIVATE,
                                      WM_ACTIVATE,      WM_SETFOCUS};
  // The list serves both as filter and as expected result: the check fixes the relative order of
  // these messages and says nothing about others that arrive in between.
  const auto got = logging.log.of(top, expected);
  EXPECT_EQ(got, expected) << describe(got);
  EXPECT_EQ(GetActiveWindow(), top);
  EXPECT_EQ(GetFocus(), top);

  // Drops the messages of the top window's own creation, so that the log read below covers the
  // child alone.
  logging.log.clear();
  HWND child = makeChild(top, 7);
  ASSERT_NE(child, nullptr);
  const std::vector<UINT> childOrder = {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW};
  EXPECT_EQ(logging.log.of(child, childOrder), childOrder) << describe(logging.log.of(child, childOrder));
  EXPECT_FALSE(logging.log.contains(child, WM_GETMINMAXINFO));
  // The parent hears of the child once it is made, before it is shown.
  const auto all = logging.log.all();
  // all.size() stands for "not found". If the notification never came, notify keeps that value,
  // which cannot be less than shown, and the final comparison fails.
  std::size_t notify = all.size();
  std::size_t shown = all.size();
  for (std::size_t i = 0; i < all.size(); ++i) {
    // WM_PARENTNOTIFY packs two values in wParam: the event in the low word and the child's id,
    // here 7, in the high word. lParam holds the child's handle.
    if (all[i].hwnd == top && all[i].message == WM_PARENTNOTIFY && LOWORD(all[i].wParam) == WM_CREATE) {
      notify = i;
      EXPECT_EQ(HIWORD(all[i].wParam), 7);
      EXPECT_EQ(reinterpret_cast<HWND>(all[i].lParam), child);
    }
    if (all[i].hwnd == child && all[i].message == WM_SHOWWINDOW) shown = i;
  }
  EXPECT_LT(notify, shown);
  DestroyWindow(top);
}

// The tree is top with children first and second, grandchild under first, and owned beside the
// tree with top as its owner. WM_DESTROY walks it from the top down and WM_NCDESTROY from the
// bottom up; the owned window is finished before its owner starts.
TEST_F(WindowsTest, DestructionGoesParentsFirstForDestroyAndChildrenFirstForNcDestroy) {
  HWND top = makeTop();
  HWND first = makeChild(top, 1);
  HWND second = makeChild(top, 2);
  HWND grandchild = makeChild(first, 3);
  HWND owned = CreateWindowExA(0, logging.name(), "owned", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
  ASSERT_TRUE(top && first && second && grandchild && owned);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  // Creating the children sent WM_PARENTNOTIFY too, so without this clear the last check of the
  // test would fail.
  logging.log.clear();

  ASSERT_TRUE(DestroyWindow(top));
  const auto destroyed = logging.log.windowsThatGot(WM_DESTROY);
  EXPECT_EQ(destroyed, (std::vector<HWND>{owned, top, first, grandchild, second}));
  const auto ncDestroyed = logging.log.windowsThatGot(WM_NCDESTROY);
  EXPECT_EQ(ncDestroyed, (std::vector<HWND>{owned, grandchild, first, second, top}));
  // One DestroyWindow call ends five windows, so no further cleanup is needed.
  for (HWND each : {top, first, second, grandchild, owned}) EXPECT_FALSE(IsWindow(each));
  // Children destroyed with their parent do not notify it.
  EXPECT_TRUE(logging.log.windowsThatGot(WM_PARENTNOTIFY).empty());
}

TEST_F(WindowsTest, DestroyingAChildNotifiesItsParentAndMovesTheFocusToIt) {
  HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND child = makeChild(top, 9);
  SetFocus(child);
  ASSERT_EQ(GetFocus(), child);
  // The child's creation already notified top; clearing leaves only the notification caused by its
  // destruction.
  logging.log.clear();
  ASSERT_TRUE(DestroyWindow(child));
  EXPECT_TRUE(logging.log.contains(top, WM_PARENTNOTIFY));
  EXPECT_EQ(GetFocus(), top);
  // A window being destroyed answers IsWindow until its WM_NCDESTROY is over.
  EXPECT_FALSE(IsWindow(child));
  DestroyWindow(top);
}

// A procedure that refuses its creation at one step.
LRESULT CALLBACK refusingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast is done for every message, but lParam is a CREATESTRUCTA only for the two creation
  // messages. The message test comes first in each condition so that the pointer is not followed
  // for others.
  const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
  if (message == WM_NCCREATE && create->lpCreateParams == reinterpret_cast<void*>(1)) return FALSE;
  // The two steps refuse with different values: WM_NCCREATE with FALSE, WM_CREATE with -1.
  // Returning 0 from WM_CREATE would let the creation go on.
  if (message == WM_CREATE && create->lpCreateParams == reinterpret_cast<void*>(2)) return -1;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(WindowsTest, AProcedureCanRefuseItsWindowAtNcCreateOrCreate) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = refusingProc;
  windowClass.lpszClassName = "Refusing";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  // The step travels as the creation parameter. With 1 the window fails at WM_NCCREATE; with 2 it
  // passes that check and fails at WM_CREATE. Both must give the caller a null handle.
  for (INT_PTR step : {1, 2}) {
    EXPECT_EQ(CreateWindowExA(0, "Refusing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              reinterpret_cast<void*>(step)),
              nullptr);
  }
  // No window of the class is left behind.
  EXPECT_TRUE(UnregisterClassA("Refusing", nullptr));
}

TEST_F(WindowsTest, ChildWithoutParentFails) {
  EXPECT_EQ(CreateWindowExA(0, logging.name(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
  // A missing parent and a parent handle that names no window are separate failures with separate
  // error codes.
  EXPECT_EQ(CreateWindowExA(0, logging.name(), "", WS_CHILD, 0, 0, 1, 1, reinterpret_cast<HWND>(0x12345), nullptr,
                            nullptr, nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// The tree is top with children a and b, and inner under a. The popup and the overlapped window
// are given a as parent, but without WS_CHILD they get an owner instead.
TEST_F(WindowsTest, RelationsAndIds) {
  HWND top = makeTop();
  HWND a = makeChild(top, 100);
  HWND b = makeChild(top, 200);
  HWND inner = makeChild(a, 300);
  HWND popup = CreateWindowExA(0, logging.name(), "", WS_POPUP, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);
  HWND overlapped = CreateWindowExA(0, logging.name(), "", WS_OVERLAPPED, 0, 0, 10, 10, a, nullptr, nullptr, nullptr);

  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetParent(inner), a);
  EXPECT_EQ(GetParent(top), nullptr);
  EXPECT_EQ(GetParent(popup), top);  // the owner is the top-level window of the given parent
  // GetParent reports an owner only for WS_POPUP windows, so the overlapped one answers null
  // although GW_OWNER finds top.
  EXPECT_EQ(GetParent(overlapped), nullptr);
  EXPECT_EQ(GetWindow(overlapped, GW_OWNER), top);
  EXPECT_EQ(GetAncestor(inner, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(inner, GA_PARENT), a);
  // The two ancestor queries differ at the top: GA_PARENT goes on to the desktop, while GetParent
  // above answers null for the same window.
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_EQ(GetAncestor(popup, GA_ROOTOWNER), top);
  EXPECT_TRUE(IsChild(top, inner));
  EXPECT_FALSE(IsChild(inner, top));
  // IsChild follows parent links and not owner links, so an owned popup does not count.
  EXPECT_FALSE(IsChild(top, popup));

  // Children keep their creation order: the first made is first.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);

  EXPECT_EQ(GetDlgItem(top, 200), b);
  EXPECT_EQ(GetDlgCtrlID(b), 200);
  EXPECT_EQ(GetDlgItem(top, 300), nullptr);  // not a direct child
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(b, &process), GetCurrentThreadId());
  EXPECT_EQ(process, GetCurrentProcessId());

  // The vector's address travels through the LPARAM, since a lambda with captures could not become
  // the callback. Returning TRUE keeps the enumeration going.
  std::vector<HWND> children;
  EnumChildWindows(
      top,
      [](HWND hwnd, LPARAM parameter) {
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&children));
  // Enumeration goes into descendants depth first: a, then inner under it, then b.
  EXPECT_EQ(children, (std::vector<HWND>{a, inner, b}));
  // Takes the popup and the overlapped window along, as top owns both.
  DestroyWindow(top);
}

TEST_F(WindowsTest, WindowValuesAndExtraBytes) {
  HWND top = makeTop();
  // The setter returns the previous value, so 0 may mean either an old value of 0 or a failure.
  // The last error tells them apart only if it was cleared beforehand.
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrA(top, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(GetLastError(), 0u);  // a previous 0 is no failure
  EXPECT_EQ(GetWindowLongPtrA(top, GWLP_USERDATA), 1234);
  // Indexes from 0 up are byte offsets into the extra bytes; the negative GWLP_ values name
  // built-in fields.
  EXPECT_EQ(SetWindowLongPtrA(top, 0, 0x1122334455667788), 0);
  EXPECT_EQ(GetWindowLongPtrA(top, 0), 0x1122334455667788);
  EXPECT_EQ(GetWindowLongPtrA(top, 24), 0);  // the last 8 of the 32 extra bytes
  // An 8 byte read at 25 would end at byte 33, past the 32 available; at 24 it ends exactly at 32.
  EXPECT_EQ(GetWindowLongPtrA(top, 25), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // The LONG functions move 4 bytes, so 28 is the last offset that fits. It still reads 0, as the
  // write at offset 0 covered bytes 0 to 7.
  EXPECT_EQ(GetWindowLongA(top, 28), 0);
  EXPECT_EQ(SetWindowLongA(top, 28, -5), 0);
  EXPECT_EQ(GetWindowLongA(top, 28), -5);
  // A procedure address needs 64 bits here, so the 32-bit getter refuses the index instead of
  // cutting the pointer.
  EXPECT_EQ(GetWindowLongA(top, GWLP_WNDPROC), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongPtrA(top, -100), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetClassLongPtrA(top, GCL_CBWNDEXTRA), 32u);

  const DWORD style = static_cast<DWORD>(GetWindowLongA(top, GWL_STYLE));
  EXPECT_EQ(style & WS_CHILD, 0u);
  logging.log.clear();
  // Changing the style through the window long sends a pair of messages around the change:
  // WM_STYLECHANGING before it and WM_STYLECHANGED after it.
  SetWindowLongA(top, GWL_STYLE, static_cast<LONG>(style | WS_VSCROLL));
  EXPECT_EQ(logging.log.of(top, {WM_STYLECHANGING, WM_STYLECHANGED}),
            (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
  EXPECT_TRUE(GetWindowLongA(top, GWL_STYLE) & WS_VSCROLL);
  DestroyWindow(top);
}

LRESULT CALLBACK upperCaseText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A window procedure receives no context pointer, so the procedure to forward to is kept here. One
// variable serves one subclassed window at a time.
WNDPROC previousProc = nullptr;
LRESULT CALLBACK upperCaseText(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && lParam) {
    // Works on a copy, as the text belongs to the caller. The copy lives until the forwarded call
    // has returned, so the class's procedure has to be done with the pointer by then.
    std::string text = reinterpret_cast<LPCSTR>(lParam);
    // The step through unsigned char matters for characters above 127: toupper is undefined for
    // negative values other than EOF.
    for (char& c : text) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return CallWindowProcA(previousProc, hwnd, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return CallWindowProcA(previousProc, hwnd, message, wParam, lParam);
}

TEST_F(WindowsTest, SubclassingReplacesTheProcedureForWhatFollows) {
  HWND top = makeTop("start");
  // The setter hands back the procedure it replaces, which upperCaseText needs for forwarding.
  // "start" was set during creation, before the swap, and so was not raised to upper case.
  previousProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(upperCaseText)));
  ASSERT_NE(previousProc, nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(top, GWLP_WNDPROC)), upperCaseText);
  SetWindowTextA(top, "quiet");
  char text[32];
  EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 5);
  EXPECT_STREQ(text, "QUIET");
  // The class's procedure still sees every message.
  EXPECT_TRUE(logging.log.contains(top, WM_SETTEXT));
  // Puts the class's procedure back, so the destruction messages no longer pass through
  // upperCaseText.
  SetWindowLongPtrA(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc));
  DestroyWindow(top);
}

TEST_F(WindowsTest, TextsAreCutToTheBuffer) {
  HWND top = makeTop("Hello world");
  struct Case {
    int size;
    int count;
    const char* text;
  };
  // The size includes the terminator. For the 11 characters of "Hello world", 12 is just enough,
  // 11 leaves room for 10, and 1 holds the terminator alone.
  const Case cases[] = {{64, 11, "Hello world"}, {12, 11, "Hello world"}, {11, 10, "Hello worl"}, {1, 0, ""}};
  for (const auto& each : cases) {
    char buffer[64];
    // Filling with 'x' exposes a missing terminator: the comparison would then run on into the
    // filler.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetWindowTextA(top, buffer, each.size), each.count) << each.size;
    EXPECT_STREQ(buffer, each.text) << each.size;
  }
  EXPECT_EQ(GetWindowTextLengthA(top), 11);
  char untouched[4] = "abc";
  // With size 0 there is no room even for a terminator, so the buffer must stay as it was.
  EXPECT_EQ(GetWindowTextA(top, untouched, 0), 0);
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(GetWindowTextA(reinterpret_cast<HWND>(0x777), untouched, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  DestroyWindow(top);
}

TEST_F(WindowsTest, PropertiesAreNamedWithoutCaseAndGoWithTheWindow) {
  HWND top = makeTop();
  int value = 0;
  EXPECT_TRUE(SetPropA(top, "Owner", &value));
  EXPECT_EQ(GetPropA(top, "OWNER"), &value);
  // A property key can be an integer atom in place of a string, independent of the string keys.
  EXPECT_TRUE(SetPropA(top, MAKEINTATOM(42), reinterpret_cast<HANDLE>(42)));
  EXPECT_EQ(GetPropA(top, MAKEINTATOM(42)), reinterpret_cast<HANDLE>(42));
  // EnumPropsA returns what the callback returned last, or -1 when there was no property, so TRUE
  // also shows that the callback ran.
  EXPECT_EQ(EnumPropsA(top, [](HWND, LPCSTR, HANDLE) -> BOOL { return TRUE; }), TRUE);
  EXPECT_EQ(RemovePropA(top, "owner"), &value);
  EXPECT_EQ(GetPropA(top, "Owner"), nullptr);
  EXPECT_EQ(RemovePropA(top, "owner"), nullptr);
  DestroyWindow(top);
  // After the destruction the handle names no window, so the property that was never removed
  // cannot be found either.
  EXPECT_EQ(GetPropA(top, MAKEINTATOM(42)), nullptr);
}

TEST_F(WindowsTest, FindWindowMatchesClassWithoutCaseAndTextExactly) {
  // The two titles differ in case alone, so finding the right window proves that text comparison
  // is exact.
  HWND first = makeTop("Power Management Window PNQT");
  HWND second = makeTop("power management window pnqt");
  HWND child = makeChild(first, 5);
  struct Case {
    const char* className;
    const char* text;
    HWND expected;
  };
  // A null class or text matches anything. The rows cover class with text, text alone, class
  // alone, a class without a top-level window, and a child's text.
  const Case cases[] = {
      {"LOGWINDOW", "Power Management Window PNQT", first},
      {nullptr, "power management window pnqt", second},
      {"LogWindow", nullptr, nullptr},  // any: the frontmost top-level of the class
      {"Button", nullptr, nullptr},
      {nullptr, "child", nullptr},  // children are not top-level windows
  };
  for (const auto& each : cases) {
    HWND found = FindWindowA(each.className, each.text);
    // With the class alone, the answer depends on z-order, so either window is accepted and the
    // row's expected value is not used.
    if (each.className && !each.text && std::string(each.className) == "LogWindow") {
      EXPECT_TRUE(found == first || found == second);
    } else {
      EXPECT_EQ(found, each.expected) << (each.className ? each.className : "-") << " / "
                                      << (each.text ? each.text : "-");
    }
  }
  EXPECT_EQ(FindWindowExA(first, nullptr, nullptr, "child"), child);
  // The search starts after the given child, and first has no other, so nothing is left to find.
  EXPECT_EQ(FindWindowExA(first, child, nullptr, "child"), nullptr);
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(WindowsTest, GeometryOfFramesClientAreasAndMapping) {
  // The thin border takes one pixel per side: 200 by 120 outside leaves 198 by 118 inside.
  HWND top = CreateWindowExA(0, logging.name(), "", WS_POPUP | WS_BORDER, 100, 50, 200, 120, nullptr, nullptr,
                             nullptr, nullptr);
  HWND child = CreateWindowExA(WS_EX_CLIENTEDGE, logging.name(), "", WS_CHILD | WS_VISIBLE, 10, 20, 60, 40, top,
                               nullptr, nullptr, nullptr);
  RECT rect{};
  ASSERT_TRUE(GetWindowRect(top, &rect));
  EXPECT_EQ(rect.left, 100);
  EXPECT_EQ(rect.top, 50);
  EXPECT_EQ(rect.right, 300);
  ASSERT_TRUE(GetClientRect(top, &rect));
  EXPECT_EQ(rect.right, 198);  // one pixel of border each side
  EXPECT_EQ(rect.bottom, 118);
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 111);  // parent's client origin (101, 51) + (10, 20)
  EXPECT_EQ(rect.top, 71);
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_EQ(rect.right, 56);  // two pixels of client edge each side

  POINT point{0, 0};
  // The child's client origin lies inside its two pixel edge: (111, 71) + (2, 2) = (113, 73). Back
  // in the parent's client area that is (113 - 101, 73 - 51) = (12, 22).
  ClientToScreen(child, &point);
  EXPECT_EQ(point.x, 113);
  EXPECT_EQ(point.y, 73);
  ScreenToClient(top, &point);
  EXPECT_EQ(point.x, 12);
  EXPECT_EQ(point.y, 22);
  POINT points[2] = {{0, 0}, {5, 5}};
  // The return value packs the applied shift, x in the low word and y in the high word. The SHORT
  // casts keep the sign a shift to the left or up would have. The point (5, 5) moves to x = 5 + 12
  // = 17.
  const int offsets = MapWindowPoints(child, top, points, 2);
  EXPECT_EQ(static_cast<SHORT>(LOWORD(offsets)), 12);
  EXPECT_EQ(static_cast<SHORT>(HIWORD(offsets)), 22);
  EXPECT_EQ(points[1].x, 17);

  RECT wanted{0, 0, 100, 50};
  // Works from client to window size: the width grows by 3 on each side to 106, the height by the
  // same 6 plus the caption. FALSE means no menu bar is added.
  AdjustWindowRectEx(&wanted, WS_CAPTION | WS_SYSMENU, FALSE, 0);
  EXPECT_EQ(wanted.right - wanted.left, 106);  // fixed frame of 3
  EXPECT_EQ(wanted.bottom - wanted.top, 50 + 6 + GetSystemMetrics(SM_CYCAPTION));

  logging.log.clear();
  // Both position and size change, from (10, 20) and 60 by 40, so both WM_MOVE and WM_SIZE are due
  // after WM_WINDOWPOSCHANGED.
  ASSERT_TRUE(MoveWindow(child, 30, 30, 80, 50, TRUE));
  EXPECT_EQ(logging.log.of(child, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
  logging.log.clear();
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_FALSE(logging.log.contains(child, WM_SIZE));
  EXPECT_FALSE(logging.log.contains(child, WM_MOVE));
  DestroyWindow(top);
}

TEST_F(WindowsTest, TopmostWindowsStayAboveTheOthers) {
  HWND plain = makeTop("plain", WS_POPUP | WS_VISIBLE);
  HWND topmost = makeTop("topmost", WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND later = makeTop("later", WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  // A new plain window goes to the front of the plain ones, which places later directly below
  // topmost and above plain.
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), later);
  // SWP_NOZORDER must not be among the flags here: it would make the call ignore HWND_TOPMOST.
  SetWindowPos(plain, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLongA(plain, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), plain);
  // Leaving the topmost group clears the style bit and puts the window behind the windows still in
  // that group.
  SetWindowPos(plain, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLongA(plain, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  // Activating a plain window does not lift it above a topmost one.
  SetActiveWindow(later);
  EXPECT_EQ(GetTopWindow(nullptr), topmost);
  for (HWND each : {plain, topmost, later}) DestroyWindow(each);
}

TEST_F(WindowsTest, ShowingHidingAndEnabling) {
  HWND top = makeTop("Top", WS_OVERLAPPEDWINDOW);
  HWND child = makeChild(top, 1, WS_CHILD | WS_VISIBLE);
  EXPECT_FALSE(IsWindowVisible(child));  // its parent is hidden
  // ShowWindow returns whether the window was visible before, not whether the call worked: FALSE
  // here, TRUE for the repeated call below.
  EXPECT_FALSE(ShowWindow(top, SW_SHOW));
  EXPECT_TRUE(IsWindowVisible(child));
  logging.log.clear();
  EXPECT_TRUE(ShowWindow(top, SW_SHOW));
  EXPECT_FALSE(logging.log.contains(top, WM_SHOWWINDOW));  // no change, no message

  SetFocus(child);
  logging.log.clear();
  // EnableWindow returns whether the window was disabled before, so disabling an enabled one gives
  // FALSE and enabling it again gives TRUE.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_EQ(GetFocus(), nullptr);  // the focus leaves a disabled window
  EXPECT_TRUE(logging.log.contains(child, WM_ENABLE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_TRUE(IsWindowEnabled(child));

  ShowWindow(top, SW_MAXIMIZE);
  EXPECT_TRUE(IsZoomed(top));
  RECT rect{};
  GetWindowRect(top, &rect);
  RECT area{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  // A maximized window may reach past the work area with its frame, so the edges are compared as
  // bounds and not as equal values.
  EXPECT_LE(rect.left, area.left);
  EXPECT_GE(rect.right, area.right);
  ShowWindow(top, SW_RESTORE);
  EXPECT_FALSE(IsZoomed(top));
  GetWindowRect(top, &rect);
  // Restoring brings back the width from before maximizing, the 300 given by makeTop.
  EXPECT_EQ(rect.right - rect.left, 300);
  DestroyWindow(top);
}

TEST_F(WindowsTest, FocusMessagesAndActivationBetweenTwoWindows) {
  HWND first = makeTop("first", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND edit = makeChild(first, 1);
  HWND second = makeTop("second", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), second);
  logging.log.clear();
  // SetFocus returns the window that had the focus, here second, so the result is not null.
  // Focusing a child also activates its top-level window.
  EXPECT_NE(SetFocus(edit), nullptr);
  EXPECT_EQ(GetActiveWindow(), first);
  // The old active window hears first, then focus moves.
  const auto all = logging.log.all();
  std::vector<std::pair<HWND, UINT>> sequence;
  for (const auto& each : all)
    if (each.message == WM_ACTIVATE || each.message == WM_KILLFOCUS || each.message == WM_SETFOCUS)
      sequence.emplace_back(each.hwnd, each.message);
  // The focus moves in two steps: activation first gives it to first, which then loses it to edit.
  // That is why first gets both WM_SETFOCUS and WM_KILLFOCUS.
  const std::vector<std::pair<HWND, UINT>> expected = {
      {second, WM_ACTIVATE}, {first, WM_ACTIVATE}, {second, WM_KILLFOCUS}, {first, WM_SETFOCUS},
      {first, WM_KILLFOCUS}, {edit, WM_SETFOCUS}};
  EXPECT_EQ(sequence, expected);
  DestroyWindow(first);
  EXPECT_EQ(GetActiveWindow(), second);
  DestroyWindow(second);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowsTest, CbtHookCanRefuseACreation) {
  // Static, so that the hook can reach it without a capture; a capturing lambda would not convert
  // to a hook procedure.
  static HWND seen = nullptr;
  HHOOK hook = SetWindowsHookExA(
      WH_CBT,
      [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (code == HCBT_CREATEWND) {
          seen = reinterpret_cast<HWND>(wParam);
          auto* cbt = reinterpret_cast<CBT_CREATEWNDA*>(lParam);
          // A nonzero return from HCBT_CREATEWND cancels the creation, and the caller gets null.
          // The name is tested for null first, as a std::string cannot be built from a null
          // pointer.
          if (cbt->lpcs->lpszName && std::string(cbt->lpcs->lpszName) == "refuse") return 1;
        }
        return 0;
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  HWND made = makeTop("fine");
  // The hook receives the handle while the window is still being created, and it is the same one
  // the caller gets at the end.
  EXPECT_EQ(seen, made);
  EXPECT_EQ(makeTop("refuse"), nullptr);
  EXPECT_TRUE(UnhookWindowsHookEx(hook));
  // Made once the hook is gone; destroyed, as it would outlive the test in
  // the process (a broadcast to the process's windows would reach it).
  HWND unhooked = makeTop("refuse");
  EXPECT_NE(unhooked, nullptr);
  DestroyWindow(unhooked);
  DestroyWindow(made);
}

}  // namespace

namespace {

// Reads a text file from the user folder under the platform root, one entry per line without its
// newline. A file that cannot be opened gives an empty vector, so the comparison fails instead of
// the test crashing.
std::vector<std::string> linesOf(const std::string& name) {
  std::vector<std::string> lines;
  FILE* file = std::fopen((platform::rootPath() + "/user/" + name).c_str(), "r");
  if (!file) return lines;
  char line[512];
  // fgets takes at most 511 characters at a time; a longer line would come back as several
  // entries.
  while (std::fgets(line, sizeof line, file)) {
    std::string text = line;
    if (!text.empty() && text.back() == '\n') text.pop_back();
    lines.push_back(text);
  }
  std::fclose(file);
  return lines;
}

// The logs are compared whole, so anything else that recorded help or a session end under the same
// root would break this test.
TEST(SessionTest, HelpAndTheEndOfTheSessionAreRecordedNotDone) {
  EXPECT_TRUE(WinHelpA(nullptr, "C:\\WINDOWS\\PNQTDRV.HLP", HELP_CONTEXTPOPUP, 74));
  EXPECT_TRUE(WinHelpA(nullptr, "C:\\WINDOWS\\PNQTDRV.HLP", HELP_QUIT, 0));
  // An entry is file, command and data separated by tabs: HELP_CONTEXTPOPUP is 8 with topic 74,
  // HELP_QUIT is 2 with 0.
  EXPECT_EQ(linesOf("help.log"),
            (std::vector<std::string>{"C:\\WINDOWS\\PNQTDRV.HLP\t8\t74", "C:\\WINDOWS\\PNQTDRV.HLP\t2\t0"}));
  EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT, 0));
  // Flags and reason are written as eight hexadecimal digits each; EWX_REBOOT is 2.
  EXPECT_EQ(linesOf("session.log"), std::vector<std::string>{"0x00000002\t0x00000000"});
}

}  // namespace
