// Keyboard walk through the entries (Cstatbk) of a skinned menu. The owner
// passes its key messages and the entries' hover notices to Navigate and
// acts on the code that comes back; the arrow keys move the highlight,
// wrapping at both ends and skipping entries that cannot be highlighted.
#pragma once

#include "platform/classlib/classlib.h"

class Cstatbk;

class CNavigator {
 public:
  // What Navigate made of a message.
  enum Code {
    Moved = 0,     // up or down
    Right = 1,     // right arrow
    Left = 2,      // left arrow
    Activate = 3,  // Enter or Space on the current entry
    Letter = 4,    // a letter or digit key
    Hovered = 5,   // the mouse moved onto an entry, now current
    Nothing = 6,
  };
  struct NAV {
    int index;  // the current entry after the message
    int code;
  };
  // No entry highlighted.
  static constexpr int kNone = 1000;
  static constexpr int kMaxEntries = 20;

  CNavigator();
  CNavigator(const CNavigator& other);
  CNavigator& operator=(const CNavigator& other);
  ~CNavigator();

  // Starts a new set of entries; the current index stays.
  void Init(CString strEmpty);
  // Entries are connected in order, with idents 0, 1, 2 ...
  void ConnectMenuItem(Cstatbk* pItem, HWND hTarget, int nIdent);
  NAV Navigate(MSG* pMsg);
  void Reset() { m_nCurrent = kNone; }
  // Highlights the current entry again.
  void Recall() { HiliteMenuItem(); }

 private:
  int Rotate(int i) const;
  void HiliteMenuItem();

  WPARAM m_key = 0;
  NAV m_result{0, 0};
  Cstatbk* m_entries[kMaxEntries] = {};
  int m_nCurrent = kNone;
  int m_nCount = 0;
  CString m_strEmpty;
};
