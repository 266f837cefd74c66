/*
 * Runs the driver's document and device property sheets, and makes a merged devmode at once when
 * no window is wanted. The document entries fill a header that DocumentPropertySheets reads,
 * either called directly or as the callback of the common sheet library. That callback is driven
 * by reasons: INIT creates a SheetContext and leaves its address in UserData, later calls fetch it
 * back from there, and DESTROY frees it. The set of live contexts is shared by the process and
 * guarded by one mutex. Results reach the caller's record through CopyDevmodeOut.
 */
#include "driver/ui/Sheets.h"

#include "driver/ui/DevmodeOps.h"
#include "driver/ui/Library.h"
#include "driver/ui/Preferences.h"
#include "platform/modules/modules.h"
#include "platform/resources/resources.h"
#include "platform/spooler/spooler.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace driver::ui {
namespace {

constexpr WORD kPageTemplate = 125;
constexpr WORD kSheetIcon = 64063;
constexpr int kTitleString = 37;
constexpr int kFallbackTitleString = 1227;
constexpr int kPermissionValueString = 15008;
constexpr DWORD kPageSize = 48;

// Contexts alive in this process: a handle from a caller is checked here
// before it is read.
std::mutex contextsLock;
// Built on first use, so it does not depend on the order of static initialisation. Callers must
// hold contextsLock.
std::set<const SheetContext*>& contexts() {
  static std::set<const SheetContext*> live;
  return live;
}

std::u16string wideOf(const std::string& text) { return platform::resources::fromAnsi(text); }

// The page title: preferences string 37, or the string library's 1227.
std::u16string pageTitle() {
  std::string title;
  if (auto text = PreferencesString(kTitleString)) {
    title = *text;
  } else {
    // Zeroed, so a string that cannot be loaded leaves an empty title.
    char buffer[64] = {};
    LoadStringA(Library().strings, kFallbackTitleString, buffer, sizeof buffer);
    title = buffer;
  }
  std::u16string wide = wideOf(title);
  // At most 31 units, counted after widening, which makes 32 with the terminator.
  if (wide.size() > 31) wide.resize(31);
  return wide;
}

// A mode of DM_PROMPT alone shows the sheet but leaves the caller's record unwritten.
bool wantsCopy(DWORD mode) { return (mode & (DM_UPDATE | DM_COPY)) != 0; }

// UserData is 0 before INIT and after DESTROY, and both give null here, as does the address of a
// freed context.
SheetContext* contextOf(ULONG_PTR data) {
  auto* context = reinterpret_cast<SheetContext*>(data);
  return IsValidContext(context) ? context : nullptr;
}

// What a document sheet reports at SET_RESULT and DESTROY.
void reportResult(PROPSHEETUI_INFO& info, SheetContext& context, const DOCUMENTPROPERTYHEADER& header) {
  // An unchanged sheet counts as cancelled and leaves the output as it was. Running at both
  // reasons does no harm, since the second copy writes the same record.
  if (context.bChanged && wantsCopy(header.fMode))
    CopyDevmodeOut(context.devmode, static_cast<const DEVMODEW*>(header.pdmIn), static_cast<DEVMODEW*>(header.pdmOut),
                   header.cbOut);
  info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_SET_RESULT, reinterpret_cast<LPARAM>(info.hComPropSheet),
                       context.bChanged ? CPSUI_OK : CPSUI_CANCEL);
}

// The answer without a sheet: the devmode made at once.
LONG withoutSheet(DOCUMENTPROPERTYHEADER& header) {
  header.cbOut = kDevmodeSize;
  // A pure size query: it answers 1700, not the 1 of a finished record, and does not touch the
  // printer.
  if (header.fMode == 0 || !header.pdmOut) return kDevmodeSize;
  // The context serves only as the place where the record is merged, and is gone again before the
  // return.
  SheetContext* context = CreateSheetContext(header.hPrinter, static_cast<const DEVMODEW*>(header.pdmIn));
  if (!context) return -1;
  if (wantsCopy(header.fMode))
    CopyDevmodeOut(context->devmode, static_cast<const DEVMODEW*>(header.pdmIn), static_cast<DEVMODEW*>(header.pdmOut),
                   header.cbOut);
  DestroySheetContext(context);
  return 1;
}

LONG documentSheet(DWORD mode, HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input) {
  DOCUMENTPROPERTYHEADER header{};
  header.cbSize = 28;
  header.hPrinter = printer;
  header.pszPrinterName = deviceName;
  header.pdmIn = input;
  header.pdmOut = output;
  header.cbOut = kDevmodeSize;
  header.fMode = mode;
  // Without a prompt the callback is called directly with no sheet information, which leads to
  // withoutSheet.
  if (!(mode & DM_PROMPT)) return DocumentPropertySheets(nullptr, reinterpret_cast<LPARAM>(&header));
  // Stays 0 if the sheet ends without a result, which DocumentProperties reports as IDCANCEL. The
  // header above is a local that the sheet reads until it closes, so the call has to be modal.
  DWORD result = 0;
  if (ShowCommonPropertySheet(window, DocumentPropertySheets, reinterpret_cast<LPARAM>(&header), &result) < 0)
    return -1;
  return static_cast<LONG>(result);
}

}  // namespace

bool IsValidContext(const SheetContext* context) {
  if (!context) return false;
  {
    std::lock_guard<std::mutex> guard(contextsLock);
    // The set is asked before the context's own members are read, so an unknown address is refused
    // without being dereferenced.
    if (!contexts().count(context)) return false;
  }
  return context->self == context && context->self2 == context;
}

// Returns null if the printer cannot be read or the merge fails. Otherwise the caller owns the
// context and has to end it with DestroySheetContext, which also takes it out of the set.
SheetContext* CreateSheetContext(HANDLE printer, const DEVMODEW* input) {
  auto* context = new SheetContext;
  context->self = context;
  context->self2 = context;
  context->printer = printer;
  DWORD needed = 0;
  // The first call only asks for the size. With a bad handle needed stays 0, and the context is
  // given up below.
  GetPrinterA(printer, 2, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed ? needed : 1);
  if (!needed || !GetPrinterA(printer, 2, buffer.data(), needed, &needed)) {
    delete context;
    return nullptr;
  }
  const auto* info = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  context->driverName = info->pDriverName ? info->pDriverName : "";
  const std::u16string name = wideOf(info->pPrinterName ? info->pPrinterName : "");
  // Two passes over the same record: the first loads the printer's own devmode, the second merges
  // the caller's input over it. The second relies on what the first left in context->devmode.
  if (!GetPrinterDevmode(printer, context->devmode, name.c_str(), nullptr, 0) ||
      !GetPrinterDevmode(printer, context->devmode, name.c_str(), input, kMergeInput)) {
    delete context;
    return nullptr;
  }
  context->printerName = name;
  std::lock_guard<std::mutex> guard(contextsLock);
  // Registered last, so a half-built context is not accepted as valid, and the failure paths above
  // can simply delete.
  contexts().insert(context);
  return context;
}

void DestroySheetContext(SheetContext* context) {
  if (!context) return;
  {
    std::lock_guard<std::mutex> guard(contextsLock);
    // Taken out of the set before the memory goes, so later checks refuse the address.
    contexts().erase(context);
  }
  context->self = nullptr;
  context->self2 = nullptr;
  delete context;
}

void CopyDevmodeOut(const DriverDevmode& record, const DEVMODEW* input, DEVMODEW* output, DWORD outputSize) {
  if (!output) return;
  // An output of exactly the driver's size takes the whole record. Any other size needs the input,
  // whose header tells the layout the caller knows; without it nothing is written.
  if (outputSize == kDevmodeSize) {
    std::memcpy(output, &record, kDevmodeSize);
    return;
  }
  if (!input) return;
  // The output takes the smaller of the two records' parts, as a
  // conversion does, and never more than its size.
  const DEVMODEW& pub = record.pub;
  // The two parts are decided separately, each bringing its own version. All four values are read
  // before the copy, so input and output may be the same record.
  const bool inputPublicSmaller = input->dmSize < pub.dmSize;
  const bool inputPrivateSmaller = input->dmDriverExtra < pub.dmDriverExtra;
  const WORD specVersion = inputPublicSmaller ? input->dmSpecVersion : pub.dmSpecVersion;
  const WORD size = inputPublicSmaller ? input->dmSize : pub.dmSize;
  const WORD driverVersion = inputPrivateSmaller ? input->dmDriverVersion : pub.dmDriverVersion;
  const WORD extra = inputPrivateSmaller ? input->dmDriverExtra : pub.dmDriverExtra;
  auto* to = reinterpret_cast<BYTE*>(output);
  const auto* from = reinterpret_cast<const BYTE*>(&record);
  const std::size_t publicBytes = std::min<std::size_t>(size, outputSize);
  std::memcpy(to, from, publicBytes);
  // The private part is read at the driver's offset but written directly after the shortened
  // public part. With an input of 212 + 100 and an outputSize of 312, bytes 0 to 211 are public
  // and the next 100 private.
  if (outputSize > size) std::memcpy(to + size, from + kPublicSize, std::min<std::size_t>(extra, outputSize - size));
  // The copied bytes carry the driver's own sizes and versions, so the chosen ones are written
  // over them. These members lie in front of dmFields, hence the bound.
  if (outputSize >= offsetof(DEVMODEW, dmFields)) {
    output->dmSpecVersion = specVersion;
    output->dmDriverVersion = driverVersion;
    output->dmSize = size;
    output->dmDriverExtra = extra;
  }
}

// A missing library or entry point answers -1, like a sheet that failed. The library is released
// only after the call returns, when none of its code is running any more.
LONG ShowCommonPropertySheet(HWND window, PFNPROPSHEETUI routine, LPARAM parameter, DWORD* result) {
  HMODULE library = LoadLibraryA("compstui.dll");
  if (!library) return -1;
  auto show = reinterpret_cast<CommonPropertySheetUIWFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(library, "CommonPropertySheetUIW")));
  LONG answer = -1;
  if (show) answer = show(window, routine, parameter, result);
  FreeLibrary(library);
  return answer;
}

LONG DocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter) {
  // During a sheet, parameter depends on the reason, and the header comes from lParamInit.
  auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info ? info->lParamInit : parameter);
  if (!header) return -1;
  if (!info) return withoutSheet(*header);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
      SheetContext* context = CreateSheetContext(header->hPrinter, static_cast<const DEVMODEW*>(header->pdmIn));
      if (!context) return -1;
      // Comes after the context, so an early failure leaves no load without its
      // TerminatePreferences at DESTROY, and before pageTitle, which asks the preferences first.
      LoadPreferencesLibrary();
      context->pfnComPropSheet = info->pfnComPropSheet;
      context->hComPropSheet = info->hComPropSheet;
      context->bChanged = false;
      const std::u16string title = pageTitle();
      PROPSHEETPAGEW page{};
      page.dwSize = kPageSize;
      page.dwFlags = PSP_USETITLE | PSP_HASHELP;
      page.hInstance = Library().strings;
      page.pszTemplate = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(kPageTemplate));
      // Points into the local title, which has to live until the page has been added.
      page.pszTitle = title.c_str();
      page.pfnDlgProc = SummaryPageProc;
      page.lParam = reinterpret_cast<LPARAM>(context);
      if (!info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0))
        info->Result = 0;
      // Set even if the page was refused, so DESTROY still finds the context and frees it.
      info->UserData = reinterpret_cast<ULONG_PTR>(context);
      return 1;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* infoHeader = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter);
      if (!infoHeader) return -1;
      infoHeader->Flags = PSUIHDRF_PROPTITLE;
      infoHeader->pTitle = header->pszPrinterName;
      infoHeader->hInst = Library().module;
      infoHeader->IconID = kSheetIcon;
      return 1;
    }
    case PROPSHEETUI_REASON_SET_RESULT: {
      SheetContext* context = contextOf(info->UserData);
      if (!context) return -1;
      reportResult(*info, *context, *header);
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY: {
      SheetContext* context = contextOf(info->UserData);
      if (!context) return -1;
      // Reported first, because it reads the context's devmode. The preferences then drop their
      // pointer to the context before it is freed.
      reportResult(*info, *context, *header);
      TerminatePreferences();
      if (Preferences().context == context) Preferences().context = nullptr;
      DestroySheetContext(context);
      info->UserData = 0;
      return 1;
    }
    default:
      return 1;
  }
}

LONG DocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input,
                        DWORD mode) {
  if (!output || mode == 0) return kDevmodeSize;
  const LONG result = documentSheet(mode, window, printer, deviceName, output, input);
  if (result > 0) return IDOK;
  if (result == 0) return IDCANCEL;
  return result;
}

LONG AdvancedDocumentProperties(HWND window, HANDLE printer, LPWSTR deviceName, DEVMODEW* output, DEVMODEW* input) {
  if (!output) return kDevmodeSize;
  // Always prompts. A cancelled sheet and a failed one both give 0.
  return documentSheet(DM_ADVANCED | DM_PROMPT | DM_COPY, window, printer, deviceName, output, input) > 0 ? 1 : 0;
}

LONG DevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter) {
  if (!info || !info->lParamInit) return -1;
  auto* header = reinterpret_cast<DEVICEPROPERTYHEADER*>(info->lParamInit);
  SheetContext* context = nullptr;
  if (info->Reason == PROPSHEETUI_REASON_INIT) {
    // Created ahead of the switch so that every reason below has a context. There is no caller's
    // devmode to merge for a device sheet.
    context = CreateSheetContext(header->hPrinter, nullptr);
  } else {
    context = contextOf(info->UserData);
  }
  if (!context) return -1;
  if (header->pszPrinterName) context->printerName = header->pszPrinterName;
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT: {
      context->pfnComPropSheet = info->pfnComPropSheet;
      context->hComPropSheet = info->hComPropSheet;
      PROPSHEETPAGEW page{};
      page.dwSize = kPageSize;
      page.dwFlags = 0;
      // The device page is this library's own.
      page.hInstance = Library().module;
      page.pszTemplate = reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(kDevicePageTemplate));
      page.pfnDlgProc = DevicePageProc;
      page.lParam = reinterpret_cast<LPARAM>(context);
      info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
      info->UserData = reinterpret_cast<ULONG_PTR>(context);
      info->Result = 0;
      return 1;
    }
    case PROPSHEETUI_REASON_GET_INFO_HEADER: {
      auto* infoHeader = reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter);
      if (!infoHeader) return -1;
      infoHeader->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
      // The string belongs to the context, so the pointer remains usable after this call returns.
      infoHeader->pTitle = context->printerName.c_str();
      infoHeader->hInst = Library().module;
      infoHeader->IconID = kSheetIcon;
      return 1;
    }
    case PROPSHEETUI_REASON_DESTROY:
      DestroySheetContext(context);
      info->UserData = 0;
      return 1;
    case PROPSHEETUI_REASON_SET_RESULT: {
      const auto* result = reinterpret_cast<const SETRESULT_INFO*>(parameter);
      if (result) info->Result = static_cast<ULONG_PTR>(result->Result);
      return 1;
    }
    default:
      return -1;
  }
}

BOOL PrinterPropertiesSheet(HWND window, HANDLE printer) {
  DEVICEPROPERTYHEADER header{};
  header.cbSize = 12;
  header.hPrinter = printer;
  char valueName[128] = {};
  LoadStringA(Library().strings, kPermissionValueString, valueName, sizeof valueName);
  DWORD one = 1;
  // Permission is tested by writing: if the value cannot be stored, the sheet is told through
  // DPS_NOPERMISSION. On success the value 1 stays in the printer's data.
  if (SetPrinterDataA(printer, valueName, REG_DWORD, reinterpret_cast<LPBYTE>(&one), sizeof one) != ERROR_SUCCESS)
    header.Flags = DPS_NOPERMISSION;
  DWORD result = 0;
  if (ShowCommonPropertySheet(window, DevicePropertySheets, reinterpret_cast<LPARAM>(&header), &result) < 0)
    return FALSE;
  return result != 0 ? TRUE : FALSE;
}

}  // namespace driver::ui
