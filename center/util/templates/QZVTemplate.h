// Templates: page layouts of photos and text lines that the album and the
// template print and copy tasks fill and render. CQZVTemplate reads and
// writes the template files (.sdf with the names inline, .gdf with the
// names in a library beside them), copies and frees the records, draws a
// small line icon of a template, resolves its display name and remembers
// the last template used.
//
// The file is read and written field by field, little-endian, never as a
// memory image: the records hold pointers. Files come from outside, so the
// reader checks each count and length against what the file still holds
// before allocating, terminates the fixed texts, skips clip data that has
// no room in the record, and keeps the picture paths and the name library
// inside the template file's own folder (any other path is emptied).
#pragma once

#include "center/util/AIOTypes.h"
#include "platform/classlib/classlib.h"
#include "platform/gdi/gdi.h"

// One frame of a template: a picture or a line of text.
struct TemplateItem {
  DWORD dwType;  // 0 picture, 1 text
  int iShowImage;
  FRECT cropFRect;
  FRECT outFRect;
  int iszPathStr;
  char* lpPathStr;
  int iszBkgndPathStr;
  char* lpBkgndPathStr;
  COLORREF rgbTransImage;
  DWORD dwBkgndBmpStyle;
  int iszTextSize;
  char* lpTextStr;
  int iRotation;
  int iRotationImageText;
  BOOL bBorder;
  COLORREF rgbBorder;
  int iBorderWidth;
  LOGFONTA LogFont;
  COLORREF rgbFont;
  COLORREF rgbBkgnd;
  int bkMode;
  int iZorder;
  int iclipSize;
  BYTE clipHrgn[4];
  DWORD dwRgnType;
  FRECT rgnFRect;
  int iszReserved;
  char* szReserved;
  DWORD dwReserve1;
  DWORD dwReserve2;
};

inline constexpr DWORD kTemplateItemPicture = 0;
inline constexpr DWORD kTemplateItemText = 1;

// One template: the page and its frames.
struct QZVTemplate {
  int iNumTemplateItems;
  TemplateItem* lpTemplateItemArray;
  DWORD dwTemplateID;
  DWORD dwTemplateType;
  float fTemplateCx;
  float fTemplateCy;
  int iPaperSize;
  int iBorderless;
  int iOrientation;
  int iResolution;
  int iTemplateStringID;
  char lpTempString[256];
  int iszSumBmpStr;
  char* lpSumBmpStr;
  COLORREF rgbBkgnd;
  int iszBkgndBmpStr;
  char* lpBkgndBmpStr;
  DWORD dwBkBmpStyle;
  BOOL bBorder;
  COLORREF rgbBorder;
  int iBorderWidth;
  int iszReserved;
  char* szReserved;
  DWORD dwReserve1;  // 1: the name is string iTemplateStringID of the library lpTempString
  DWORD dwReserve2;
};

// The icon's working record: the page and the frames scaled to the icon.
struct TemplateIconInfo {
  int iIconSize;
  int left;
  int top;
  int right;
  int bottom;
  int iNumPictureRects;
  int iNumTextRects;
  RECT* lpPictureRects;
  RECT* lpTextRects;
};

class CQZVTemplate : public CObject {
 public:
  CQZVTemplate();
  ~CQZVTemplate() override;
  CQZVTemplate(const CQZVTemplate&) = delete;
  CQZVTemplate& operator=(const CQZVTemplate&) = delete;

  // The templates of a file in one block (std::free) in `*out`, their
  // texts and frames each their own (DeleteTemplate with the items, or
  // DeleteTemplateItem per frame); the count, or 0 with `*out` null.
  int ReadQZVTemplate(QZVTemplate** out, char* path);
  // Mode bit 0: a new file; bit 1: a new file when none exists; otherwise
  // the template is appended to the file's. 1, or 0 with the file as it
  // was (a full file, 65535 templates, is refused).
  int WriteQZVTemplate(QZVTemplate* t, char* path, unsigned long mode);
  int ReadTemplateItem(TemplateItem* item, CArchive& archive);
  int WriteTemplateItem(TemplateItem* item, CArchive& archive);
  // A null `dst` receives a new record (std::free, or DeleteTemplate).
  int CopyQZVTemplate(QZVTemplate*& dst, QZVTemplate* src);
  int CopyTemplateItem(TemplateItem* dst, TemplateItem* src);
  // Frees a template record that was allocated by itself (not one of the
  // block of ReadQZVTemplate).
  void DeleteTemplate(QZVTemplate* t, int withItems);
  void DeleteTemplateItem(TemplateItem* item);

  CString GetTemplateInfoStr(QZVTemplate* t);
  int CreateIconFromTemplate(HBITMAP* out, QZVTemplate* t, int size);
  // Fills `info`; its two rectangle arrays (std::free) are the caller's.
  int SimplifyTemplate(QZVTemplate* t, TemplateIconInfo* info, int size);
  void DumpQZVTemplate(QZVTemplate* t);
  int DumpTemplateItem(TemplateItem* item);
  CString ColorRefToStr(unsigned long colour);
  CString FRectToStr(FRECT rect);
  CString LogFontToStr(LOGFONTA font);
  int RoundFloat(double value);

  static CString GetLastUsedTemplate();
  static void UpdateLastUsedTemplate(const CString& name);

 private:
  HMODULE m_hNameLibrary = nullptr;
  CString m_strNameLibrary;
};

namespace center::util {
// What a path read from a template file at `templatePath` comes to: a
// relative path is taken in the template's folder; an absolute one only
// when it lies inside that folder; anything with a ".." part, or another
// drive, share or folder, is empty.
CString pathInTemplateFolder(const CString& templatePath, const char* path);
// Frees a template's texts and frames (with their texts), not the record;
// the pointers are left null and the frame count 0.
void freeTemplateContents(QZVTemplate& t);
}  // namespace center::util
