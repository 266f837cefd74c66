/*
 * Binds the entries of the 3D effects library and runs each effect as one call with writable
 * copies of the paths. The constructor binds all the entries or none, and m_dwLastError records
 * which: while it is nonzero, no operation gets as far as an entry pointer. The motion effects go
 * through WithFileTexts and the morph and 3D effects through WithPairTexts; these make the copies,
 * run the call passed to them and turn the library's number into a task result.
 */
#include "center/util/ThreeDInterface.h"

#include "center/util/StringUtil.h"
#include "platform/modules/modules.h"

#include <cstring>
#include <new>

namespace {

// The function type is deduced from the member that receives the address, so nothing checks that
// it matches the library's entry. The cast goes by way of a plain function pointer because
// GetProcAddress returns a generic type.
template <class Function>
bool resolve(HMODULE module, const char* name, Function& entry) {
  entry = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  return entry != nullptr;
}

bool allZero(const RECT& rect) { return !rect.left && !rect.top && !rect.right && !rect.bottom; }

}  // namespace

CThreeDInterface::CThreeDInterface() { Initialize(); }

CThreeDInterface::~CThreeDInterface() = default;

int CThreeDInterface::Initialize() {
  CString name(kThreeDFileName);
  HMODULE module = Init(name);
  // The chain stops at the first name not found, which leaves the later pointers null and the
  // earlier ones set. The order of the names has to match the members they are stored in.
  const bool complete =
      module && resolve(module, kThreeDEntryNames[0], m_pfnMotionPreview) &&
      resolve(module, kThreeDEntryNames[1], m_pfnMotionPrint) &&
      resolve(module, kThreeDEntryNames[2], m_pfn3DPreview) && resolve(module, kThreeDEntryNames[3], m_pfn3DPrint) &&
      resolve(module, kThreeDEntryNames[4], m_pfnMorphPreview) &&
      resolve(module, kThreeDEntryNames[5], m_pfnMorphPrint) && resolve(module, kThreeDEntryNames[6], m_pfnCalcBndRect);
  if (complete) return 1;
  // Set to null after freeing, because the base's destructor would otherwise free the same handle
  // again.
  if (m_hModule) {
    FreeLibrary(m_hModule);
    m_hModule = nullptr;
  }
  // Those already found point into the library just freed.
  m_pfnMotionPreview = nullptr;
  m_pfnMotionPrint = nullptr;
  m_pfn3DPreview = nullptr;
  m_pfn3DPrint = nullptr;
  m_pfnMorphPreview = nullptr;
  m_pfnMorphPrint = nullptr;
  m_pfnCalcBndRect = nullptr;
  // Replaces the system code Init may have left, so a library that is absent and one that lacks an
  // entry report the same error.
  m_dwLastError = kUnusable;
  return 0;
}

AIO_TASK_RESULT CThreeDInterface::InterpretThreeDReturnVal(int result) {
  if (result == kThreeDSuccess) return AIO_TASK_SUCCESS;
  // Lack of memory keeps its number as a task result.
  if (result == kThreeDNoMemory) return AIO_TASK_MEMORY_ERROR_28;
  return AIO_TASK_FAILURE;
}

// The caller owns the copy and releases it with delete[]; null means that memory ran out.
char* CThreeDInterface::CStringToTChar(const CString& text) {
  const std::size_t length = static_cast<std::size_t>(text.GetLength());
  char* copy = new (std::nothrow) char[length + 1];
  if (!copy) return nullptr;
  std::memcpy(copy, static_cast<LPCSTR>(text), length);
  copy[length] = '\0';
  return copy;
}

// Returns the number of copies, which the caller needs again to free them. An empty list and a
// lack of memory both give 0 with `texts` null, so after 0 there is nothing to free.
int CThreeDInterface::CStringListToTCharPP(CStringList& list, char**& texts) {
  texts = nullptr;
  const int count = list.GetCount();
  if (count == 0) return 0;
  texts = new (std::nothrow) char*[static_cast<std::size_t>(count)]();
  if (!texts) return 0;
  int made = 0;
  for (POSITION at = list.GetHeadPosition(); at && made < count; ++made) {
    texts[made] = CStringToTChar(list.GetNext(at));
    if (!texts[made]) {
      // Only the first `made` copies exist: if the third of five fails, two are freed along with
      // the array.
      FreeCStringListToTCharPPMemory(texts, made);
      texts = nullptr;
      return 0;
    }
  }
  return made;
}

void CThreeDInterface::FreeCStringListToTCharPPMemory(char** texts, int count) {
  if (!texts) return;
  for (int i = 0; i < count; ++i) delete[] texts[i];
  delete[] texts;
}

// Bounds that are not all zero count as given by the caller, and the area then stays as passed.
// Otherwise the library computes the bounds from the second picture, and the area becomes equal to
// them.
int CThreeDInterface::CalculateBounds(char* second, RECT& bounds, RECT& area) {
  if (!allZero(bounds)) return kThreeDSuccess;
  const int result = m_pfnCalcBndRect(second, &bounds);
  area = bounds;
  return result;
}

// The output copy belongs to a local object and is freed on every return; the list of paths is
// freed by hand once the call is over, whatever its result. The entry therefore gets pointers that
// are valid only during the call.
template <typename Call>
AIO_TASK_RESULT CThreeDInterface::WithFileTexts(CStringList& files, CString& out, Call call) {
  // Tested first because the entry pointers are null once binding has failed.
  if (m_dwLastError) return AIO_TASK_FAILURE;
  CStringUtil outText;
  char* outBuffer = outText.GetBuffer(out);
  if (!outBuffer) return AIO_TASK_FAILURE;
  char** texts = nullptr;
  const int made = CStringListToTCharPP(files, texts);
  // An empty list ends here as a failure, without a call to the library.
  if (made == 0) return AIO_TASK_FAILURE;
  const int result = call(texts, made, outBuffer);
  FreeCStringListToTCharPPMemory(texts, made);
  return InterpretThreeDReturnVal(result);
}

template <typename Call>
AIO_TASK_RESULT CThreeDInterface::WithPairTexts(CString& first, CString& second, CString& out, Call call) {
  if (m_dwLastError) return AIO_TASK_FAILURE;
  // Three objects, since one CStringUtil holds a single copy and a second GetBuffer on it would
  // free the first.
  CStringUtil firstText, secondText, outText;
  char* firstBuffer = firstText.GetBuffer(first);
  char* secondBuffer = secondText.GetBuffer(second);
  char* outBuffer = outText.GetBuffer(out);
  if (!firstBuffer || !secondBuffer || !outBuffer) return AIO_TASK_FAILURE;
  return InterpretThreeDReturnVal(call(firstBuffer, secondBuffer, outBuffer));
}

AIO_TASK_RESULT CThreeDInterface::DoMotionPreview(CStringList& files, CString& out, int* count, int a, int b, int c) {
  return WithFileTexts(files, out, [&](char** texts, int made, char* outBuffer) {
    return m_pfnMotionPreview(texts, made, outBuffer, count, a, b, c);
  });
}

AIO_TASK_RESULT CThreeDInterface::DoMotionPrint(CStringList& files, CString& out, int a, int b, int c) {
  return WithFileTexts(files, out, [&](char** texts, int made, char* outBuffer) {
    // The print entries take two further numbers, passed as 0, and have no count to fill in,
    // unlike the preview ones.
    return m_pfnMotionPrint(texts, made, outBuffer, a, b, c, 0, 0);
  });
}

AIO_TASK_RESULT CThreeDInterface::DoMorphPreview(CString& first, CString& second, CString& out, int* count, int a,
                                                 int b, int c) {
  return WithPairTexts(first, second, out, [&](char* firstBuffer, char* secondBuffer, char* outBuffer) {
    return m_pfnMorphPreview(firstBuffer, secondBuffer, outBuffer, count, a, b, c);
  });
}

AIO_TASK_RESULT CThreeDInterface::DoMorphPrint(CString& first, CString& second, CString& out, int a, int b, int c) {
  return WithPairTexts(first, second, out, [&](char* firstBuffer, char* secondBuffer, char* outBuffer) {
    return m_pfnMorphPrint(firstBuffer, secondBuffer, outBuffer, a, b, c, 0, 0);
  });
}

// Bounds passed as all zero are filled in for the caller, because `bounds` is a reference; `area`
// is a copy, so its computed value reaches the library but not the caller.
AIO_TASK_RESULT CThreeDInterface::Do3DPreview(CString& first, CString& second, CString& out, int* count, int a, int b,
                                              int c, RECT& bounds, RECT area) {
  return WithPairTexts(first, second, out, [&](char* firstBuffer, char* secondBuffer, char* outBuffer) {
    // Any nonzero number ends the call before the preview and is interpreted like the entry's own
    // result. This relies on kThreeDSuccess being 0.
    if (const int computed = CalculateBounds(secondBuffer, bounds, area)) return computed;
    return m_pfn3DPreview(firstBuffer, secondBuffer, outBuffer, count, a, b, c, bounds, area);
  });
}

AIO_TASK_RESULT CThreeDInterface::DO3DPrint(CString& first, CString& second, CString& out, int a, int b, int c,
                                            RECT& bounds, RECT area) {
  return WithPairTexts(first, second, out, [&](char* firstBuffer, char* secondBuffer, char* outBuffer) {
    // Bounds the library could not compute are not printed with.
    if (const int computed = CalculateBounds(secondBuffer, bounds, area)) return computed;
    return m_pfn3DPrint(firstBuffer, secondBuffer, outBuffer, a, b, c, 0, 0, bounds, area);
  });
}
