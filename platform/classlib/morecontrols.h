// Further control classes (part of classlib.h; include that): the
// animation control and the wizard page with a header title.
#pragma once

class CAnimateCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return ANIMATE_CLASSA; }
  AFX_CONTROL_BASICS(CAnimateCtrl)
  // A clip file, or a clip resource of the resource handle.
  BOOL Open(LPCSTR fileName) { return static_cast<BOOL>(SendMessage(ACM_OPENA, 0, reinterpret_cast<LPARAM>(fileName))); }
  BOOL Open(UINT id) {
    return static_cast<BOOL>(SendMessage(ACM_OPENA, reinterpret_cast<WPARAM>(AfxGetResourceHandle()),
                                         reinterpret_cast<LPARAM>(MAKEINTRESOURCEA(static_cast<WORD>(id)))));
  }
  // Frames `from` to `to` (0xFFFF: the last), `repeat` times (-1: for ever).
  BOOL Play(UINT from, UINT to, UINT repeat) {
    return static_cast<BOOL>(SendMessage(ACM_PLAY, repeat, MAKELPARAM(from, to)));
  }
  BOOL Stop() { return static_cast<BOOL>(SendMessage(ACM_STOP)); }
  BOOL Close() { return static_cast<BOOL>(SendMessage(ACM_OPENA, 0, 0)); }
  BOOL Seek(UINT frame) { return Play(frame, frame, 1); }
};

// A property page that shows a header title and subtitle in a wizard.
class CPropertyPageEx : public CPropertyPage {
 public:
  explicit CPropertyPageEx(UINT templateId, UINT captionId = 0, UINT headerTitleId = 0, UINT headerSubTitleId = 0);
  CString m_strHeaderTitle;
  CString m_strHeaderSubTitle;
};

// A combo box whose items carry pictures: the extended combo box. The
// combo box and edit field inside it are taken over at the first ask and
// let go with this object; their items stay drawn by the extended box.
class CComboBoxEx : public CComboBox {
 public:
  DECLARE_DYNAMIC(CComboBoxEx)

  static LPCSTR ClassName() { return WC_COMBOBOXEXA; }
  AFX_CONTROL_BASICS(CComboBoxEx)
  ~CComboBoxEx() override;
  int InsertItem(const COMBOBOXEXITEMA* item) {
    return static_cast<int>(SendMessage(CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
  }
  int DeleteItem(int index) { return static_cast<int>(SendMessage(CBEM_DELETEITEM, static_cast<WPARAM>(index))); }
  BOOL GetItem(COMBOBOXEXITEMA* item) {
    return static_cast<BOOL>(SendMessage(CBEM_GETITEMA, 0, reinterpret_cast<LPARAM>(item)));
  }
  BOOL SetItem(const COMBOBOXEXITEMA* item) {
    return static_cast<BOOL>(SendMessage(CBEM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)));
  }
  // Answers the list set before when this object set it, else NULL (the
  // caller's objects are not known here).
  CImageList* SetImageList(CImageList* list);
  CImageList* GetImageList() const { return m_imageList; }
  CComboBox* GetComboBoxCtrl();
  CEdit* GetEditCtrl();
  DWORD GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(CBEM_GETEXTENDEDSTYLE)); }
  DWORD SetExtendedStyle(DWORD mask, DWORD styles) {
    return static_cast<DWORD>(SendMessage(CBEM_SETEXTENDEDSTYLE, mask, static_cast<LPARAM>(styles)));
  }
  BOOL HasEditChanged() { return static_cast<BOOL>(SendMessage(CBEM_HASEDITCHANGED)); }

 private:
  // The inner box: what it is told to draw is the extended box's to draw.
  class Inner : public CComboBox {
   public:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
      return CWnd::OnChildNotify(message, wParam, lParam, result);
    }
  };
  Inner m_combo;
  CEdit m_edit;
  CImageList* m_imageList = nullptr;
};

// The tool bar control's own messages.
class CToolBarCtrl : public CWnd {
 public:
  static LPCSTR ClassName() { return TOOLBARCLASSNAMEA; }
  AFX_CONTROL_BASICS(CToolBarCtrl)
  BOOL AddButtons(int count, const TBBUTTON* buttons) {
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONSA, static_cast<WPARAM>(count), reinterpret_cast<LPARAM>(buttons)));
  }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  BOOL CheckButton(int id, BOOL check = TRUE) { return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, id, MAKELONG(check, 0))); }
  BOOL IsButtonChecked(int id) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, id)); }
  BOOL EnableButton(int id, BOOL enable = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, id, MAKELONG(enable, 0)));
  }
  BOOL IsButtonEnabled(int id) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, id)); }
  BOOL HideButton(int id, BOOL hide = TRUE) { return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, id, MAKELONG(hide, 0))); }
  BOOL IsButtonHidden(int id) const { return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, id)); }
  BOOL PressButton(int id, BOOL press = TRUE) {
    return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, id, MAKELONG(press, 0)));
  }
  HIMAGELIST SetImageList(HIMAGELIST list) {
    return reinterpret_cast<HIMAGELIST>(SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list)));
  }
  BOOL GetItemRect(int index, LPRECT rect) const {
    return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)));
  }
  HWND GetToolTips() const { return reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS)); }
};

// Bar styles of CToolBar (kept by the bar; tips and fly-by texts come from
// the string of each button's command id: "fly-by\ntip").
inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
inline constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP;
inline constexpr DWORD CBRS_TOOLTIPS = 0x0010;
inline constexpr DWORD CBRS_FLYBY = 0x0020;
inline constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
inline constexpr UINT ID_SEPARATOR = 0;
// A button's style word: the control's style in the low byte, its state
// above (enabled turned over into "disabled").
inline constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
inline constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
inline constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
inline constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
inline constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
inline constexpr UINT TBBS_CHECKED = TBSTATE_CHECKED << 8;
inline constexpr UINT TBBS_PRESSED = TBSTATE_PRESSED << 8;
inline constexpr UINT TBBS_DISABLED = TBSTATE_ENABLED << 8;
inline constexpr UINT TBBS_HIDDEN = TBSTATE_HIDDEN << 8;

// A tool bar at the top of its parent: buttons by command id with the
// pictures of one bitmap; a button's tip is its command's string.
class CToolBar : public CWnd {
 public:
  CToolBar() = default;
  using CWnd::Create;
  BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT id = AFX_IDW_TOOLBAR);
  BOOL CreateEx(CWnd* parent, DWORD controlStyle = TBSTYLE_FLAT, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                CRect borders = CRect(0, 0, 0, 0), UINT id = AFX_IDW_TOOLBAR);
  // The pictures, side by side, from a bitmap of the resource handle.
  BOOL LoadBitmap(UINT id);
  // ID_SEPARATOR makes a separator; buttons take pictures in order.
  BOOL SetButtons(const UINT* ids, int count);
  void SetSizes(SIZE button, SIZE image);
  UINT GetItemID(int index) const;
  int CommandToIndex(UINT id) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, id)); }
  void GetItemRect(int index, LPRECT rect) const { SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)); }
  UINT GetButtonStyle(int index) const;
  void SetButtonStyle(int index, UINT style);
  void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
  // For a separator `image` is its width.
  void SetButtonInfo(int index, UINT id, UINT style, int image);
  CToolBarCtrl& GetToolBarCtrl() const { return const_cast<CToolBarCtrl&>(m_control); }
  DWORD GetBarStyle() const { return m_barStyle; }
  void SetBarStyle(DWORD style) { m_barStyle = style; }
  // The room the bar takes: its buttons' width (the parent's with
  // `stretch`) by one row of buttons.
  CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
  ~CToolBar() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CToolBarCtrl m_control;  // the same window, for its own messages
  DWORD m_barStyle = 0;
};

// A character format as the rich edit control and the format bars that
// serve it describe one change: the members that dwMask names hold.
inline constexpr DWORD CFM_BOLD = 0x00000001;
inline constexpr DWORD CFM_ITALIC = 0x00000002;
inline constexpr DWORD CFM_UNDERLINE = 0x00000004;
inline constexpr DWORD CFM_STRIKEOUT = 0x00000008;
inline constexpr DWORD CFM_PROTECTED = 0x00000010;
inline constexpr DWORD CFM_SIZE = 0x80000000;
inline constexpr DWORD CFM_COLOR = 0x40000000;
inline constexpr DWORD CFM_FACE = 0x20000000;
inline constexpr DWORD CFM_OFFSET = 0x10000000;
inline constexpr DWORD CFM_CHARSET = 0x08000000;
inline constexpr DWORD CFM_BACKCOLOR = 0x04000000;
inline constexpr DWORD CFE_BOLD = 0x0001;
inline constexpr DWORD CFE_ITALIC = 0x0002;
inline constexpr DWORD CFE_UNDERLINE = 0x0004;
struct CHARFORMATA {
  UINT cbSize;
  DWORD dwMask;
  DWORD dwEffects;
  LONG yHeight;  // twips
  LONG yOffset;
  COLORREF crTextColor;
  BYTE bCharSet;
  BYTE bPitchAndFamily;
  char szFaceName[LF_FACESIZE];
};
using CHARFORMAT = CHARFORMATA;
static_assert(sizeof(CHARFORMATA) == 60);
