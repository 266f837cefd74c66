// The rules about an application's file types (image, multi-page, text,
// the default type and whether recognised text is sent), the operator
// panel's fixed entries, and the helpers that keep lists of application
// records. The application list, the application controls and the
// scan-to-application tasks ask it. Every operation is static.
#pragma once

#include "center/util/AIOTypes.h"
#include "center/util/AppInfo.h"
#include "platform/classlib/classlib.h"

class CAppUtil : public CObject {
  DECLARE_DYNCREATE(CAppUtil)

 public:
  CAppUtil();
  ~CAppUtil() override;

  static int IsFileTypeImage(CString extension);
  // The image types that hold one picture (not TIF).
  static int IsSingleImageFileType(CString extension);
  static int IsFileTypeSupported(const tagVIEWAPPINFO* record, CString extension);
  static int DoesAppSupportImage(const tagVIEWAPPINFO* record);
  static int DoesAppSupportText(const tagVIEWAPPINFO* record);
  static int DoesAppSupportMultiPage(const tagVIEWAPPINFO* record);
  // 1: send recognised text rather than the image.
  static int CheckForAppDefaultOCR(const tagVIEWAPPINFO* record, AIO_SCAN_INTENT intent);
  static APP_DEFAULT_FILETYPE GetAppDefaultFileType(tagVIEWAPPINFO* record);

  // The panel's fixed entries ahead of the applications: 4 on a
  // single-byte panel, 3 on a double-byte one.
  static int GetNumOfDefaultApp(int dbcs);
  static int GetClipboardIndex(int dbcs);
  static int IsClipboard(int panelIndex, int dbcs);

  // Frees the array `records` holds, then allocates `count` zeroed records
  // (none for 0); 0 when the allocation failed (`records` then null).
  static int AllocAppList(tagVIEWAPPINFO*& records, int count);
  // Appends the first array, then each record of the second whose program
  // (its short path name, without case) is not yet in the list; `copy`
  // nonzero appends copies (freed by DeleteAppList with `free`), otherwise
  // pointers into the arrays. Returns the list's count.
  static int AddToListFromArray(CList<tagVIEWAPPINFO*>& list, tagVIEWAPPINFO* first, int firstCount,
                                tagVIEWAPPINFO* second, int secondCount, int copy);
  // The node at `pos`, or every node for a null `pos`; 1.
  static int DeleteAppList(CList<tagVIEWAPPINFO*>& list, POSITION pos, int free);
};
