/*
 * Turns key messages and hover notices into a current index and a code, and keeps the entries'
 * highlight in step with that index. Navigate stores the message's wParam, moves the index through
 * Rotate and has HiliteMenuItem light the entry, which may push the index further when entries
 * refuse. Init must come before the ConnectMenuItem calls, as they count up from zero and pass on
 * its string. The entries are borrowed: a copy shares the pointers and nothing here deletes them.
 */
#include "ui/util/CNavigator.h"

#include "ui/util/Cstatbk.h"

#include <algorithm>

namespace {

// Each entry is tried once and one more time, so a menu of entries that
// all refuse ends with none highlighted.
constexpr int kAttempts = CNavigator::kMaxEntries + 1;

}  // namespace

CNavigator::CNavigator() = default;

CNavigator::CNavigator(const CNavigator& other) { *this = other; }

CNavigator& CNavigator::operator=(const CNavigator& other) {
  if (this == &other) return *this;
  m_key = other.m_key;
  m_result = other.m_result;
  std::copy(std::begin(other.m_entries), std::end(other.m_entries), std::begin(m_entries));
  m_nCurrent = other.m_nCurrent;
  m_nCount = other.m_nCount;
  m_strEmpty = other.m_strEmpty;
  return *this;
}

CNavigator::~CNavigator() = default;

void CNavigator::Init(CString strEmpty) {
  m_nCount = 0;
  m_result = NAV{0, 0};
  m_strEmpty = strEmpty;
}

void CNavigator::ConnectMenuItem(Cstatbk* pItem, HWND hTarget, int nIdent) {
  if (m_nCount >= kMaxEntries || nIdent < 0 || nIdent >= kMaxEntries || !pItem) return;
  m_entries[nIdent] = pItem;
  pItem->InitWnd(hTarget);
  pItem->SetIDENT(nIdent);
  pItem->InitIDSEmptyStr(m_strEmpty);
  ++m_nCount;
}

// The first arrow after kNone lands on entry 0 in either direction: 1000 + 1 and 1000 - 1 both lie
// past the count.
int CNavigator::Rotate(int i) const {
  if (i >= m_nCount) return 0;
  if (i < 0) return m_nCount - 1;
  return i;
}

void CNavigator::HiliteMenuItem() {
  if (m_nCurrent < 0 || m_nCurrent >= m_nCount) return;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    bool accepted = false;
    for (int i = 0; i < m_nCount; ++i) {
      if (!m_entries[i]) continue;
      if (i == m_nCurrent) accepted = m_entries[i]->Highlight() != 0;
      else m_entries[i]->Unhighlight();
    }
    if (accepted) return;
    // Only an arrow key moves on from a refusal; after a hover notice the index stays and the
    // entry is left unlit.
    if (m_key == VK_DOWN) m_nCurrent = Rotate(m_nCurrent + 1);
    else if (m_key == VK_UP) m_nCurrent = Rotate(m_nCurrent - 1);
  }
}

CNavigator::NAV CNavigator::Navigate(MSG* pMsg) {
  m_key = pMsg->wParam;
  int code = Nothing;
  // Tested before the message type, so a WM_CHAR space also activates.
  if (m_key == VK_RETURN || m_key == VK_SPACE) {
    code = Activate;
  } else if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_key > VK_SPACE) {
    // Letter keys are 'A' to 'Z' as virtual keys; the lower-case range
    // holds the function and number-pad keys.
    if ((m_key >= 'A' && m_key <= 'Z') || (m_key >= '0' && m_key <= '9')) {
      code = Letter;
    } else if (m_key == VK_LEFT) {
      code = Left;
    } else if (m_key == VK_RIGHT) {
      code = Right;
    } else if (m_key == VK_UP || m_key == VK_DOWN) {
      m_nCurrent = Rotate(m_key == VK_UP ? m_nCurrent - 1 : m_nCurrent + 1);
      code = Moved;
      HiliteMenuItem();
    }
  } else if (pMsg->message == WM_COMMAND && m_key == Cstatbk::kHoverNotice) {
    m_nCurrent = Rotate(static_cast<int>(pMsg->lParam));
    code = Hovered;
    HiliteMenuItem();
  }
  m_result = NAV{m_nCurrent, code};
  return m_result;
}
