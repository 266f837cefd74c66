// OLE drag and drop of the class library, on the layer's OLE
// (platform/com/ole.h): a drop target bound to a window, the data a target
// is offered, the data a source caches and drags, and the source's
// decisions during the drag.
//
// COleDropTarget hands its window's calls on to the overridables with the
// point in the window's client coordinates. Its Drop asks OnDragOver for the
// effect first (what the target would do here), then OnDropEx with that
// effect and the allowed ones; when OnDropEx answers -1 (the default),
// OnDrop with the effect, whose FALSE means nothing was dropped.
//
// COleDataSource::DoDragDrop starts the drag at once (no wait for the
// pointer to leave a start rectangle) and answers the effect of the drop,
// DROPEFFECT_NONE when it was cancelled or nothing took it.
#pragma once

#include "platform/classlib/classlib.h"
#include "platform/com/ole.h"

using DROPEFFECT = DWORD;

// Initialises OLE for the calling thread (OleInitialize); FALSE when it fails.
BOOL AfxOleInit();

// The data a drop target is offered (or any IDataObject).
class COleDataObject {
 public:
  COleDataObject() = default;
  ~COleDataObject() { Release(); }
  COleDataObject(const COleDataObject&) = delete;
  COleDataObject& operator=(const COleDataObject&) = delete;

  void Attach(LPDATAOBJECT data, BOOL autoRelease = TRUE);
  LPDATAOBJECT Detach();
  void Release();
  // Whether the format is offered in global memory.
  BOOL IsDataAvailable(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
  // A global block of the format that the caller frees (GlobalFree or
  // ReleaseStgMedium); NULL when it is not offered.
  HGLOBAL GetGlobalData(CLIPFORMAT format, LPFORMATETC formatEtc = nullptr);
  BOOL GetData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);

 private:
  LPDATAOBJECT data_ = nullptr;
  BOOL autoRelease_ = TRUE;
};

// The source's decisions during a drag.
class COleDropSource : public CCmdTarget {
 public:
  COleDropSource();
  virtual ~COleDropSource();
  // DRAGDROP_S_CANCEL for Escape, DRAGDROP_S_DROP once no mouse button is
  // down, else S_OK.
  virtual SCODE QueryContinueDrag(BOOL escapePressed, DWORD keyState);
  // DRAGDROP_S_USEDEFAULTCURSORS.
  virtual SCODE GiveFeedback(DROPEFFECT effect);
  virtual BOOL OnBeginDrag(CWnd* window);

  // The source as OLE calls it.
  IDropSource* GetInterface();

 private:
  class Source;
  Source* source_;
};

// Data cached for a drag (or a paste): global blocks by format, owned by
// the source from CacheGlobalData on and freed by Empty or the destructor.
class COleDataSource : public CCmdTarget {
 public:
  COleDataSource();
  virtual ~COleDataSource();
  void CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc = nullptr);
  void CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc = nullptr);
  void Empty();
  DROPEFFECT DoDragDrop(DWORD effects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                        LPCRECT startDrag = nullptr, COleDropSource* dropSource = nullptr);
  // The data object as OLE and the targets see it.
  IDataObject* GetInterface();

 private:
  class Data;
  Data* data_;
};

// A window's drop target.
class COleDropTarget : public CCmdTarget {
 public:
  COleDropTarget();
  virtual ~COleDropTarget();
  // Registers the window (RegisterDragDrop); FALSE when that fails.
  BOOL Register(CWnd* window);
  void Revoke();

  virtual DROPEFFECT OnDragEnter(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* window, COleDataObject* data, DWORD keyState, CPoint point);
  virtual void OnDragLeave(CWnd* window);
  virtual BOOL OnDrop(CWnd* window, COleDataObject* data, DROPEFFECT effect, CPoint point);
  virtual DROPEFFECT OnDropEx(CWnd* window, COleDataObject* data, DROPEFFECT dropDefault, DROPEFFECT dropList,
                              CPoint point);
  virtual DROPEFFECT OnDragScroll(CWnd* window, DWORD keyState, CPoint point);

  HWND m_hWnd = nullptr;

 private:
  class Target;
  Target* target_;
};
