// Installing the additional applications: which slots are due, from which
// disc, the installer's command line in the chosen language, the record of
// that language, the progress window around the installer and the wait
// for it. A slot counts as installed only once its installer ran to its
// end.
#include "platform/files/files.h"
#include "platform/setup/setup.h"
#include "ui/utility/postinstall/CDConfirmation.h"
#include "ui/utility/postinstall/CFaxConfirmation.h"
#include "ui/utility/postinstall/CInstallApp.h"
#include "ui/utility/postinstall/CInstallBackendWizardSheet.h"
#include "ui/utility/postinstall/CSelectLanguage.h"
#include "ui/utility/postinstall/Options.h"
#include "ui/utility/postinstall/PostInstallState.h"
#include "ui/utility/postinstall/ProgramLaunch.h"
#include "ui/utility/window/UtilityLibrary.h"

#include <cstring>
#include <memory>

namespace {

using postinstall::IsOne;
using postinstall::IsZero;
using postinstall::Option;
using postinstall::ResourceString;

CString SlotOption(LPCSTR prefix, int n, LPCSTR suffix) { return Option(postinstall::SlotName(prefix, n, suffix)); }
bool SlotIsOne(LPCSTR prefix, int n, LPCSTR suffix) { return IsOne(postinstall::SlotName(prefix, n, suffix)); }
bool SlotIsZero(LPCSTR prefix, int n, LPCSTR suffix) { return IsZero(postinstall::SlotName(prefix, n, suffix)); }

// Indexed by slot number, with entry 0 unused. A disc's mask is the sum of its slots' bits: slots
// 2 and 5 make 8 + 64 = 72.
constexpr int kSlotBit[kApplicationCount + 1] = {0, 4, 8, 16, 32, 64};

// The prompt for the installation disc asks again after a wrong disc, but
// never for ever.
constexpr int kMostDiscPrompts = 20;

// Local to this file, so it passes from InstallApp to RunVariant as an int and is cast back there.
enum class Variant { kSimple, kSpecialAio, kSpecialPrinter };

// The installer's path is known: it is kept apart from its arguments,
// never joined with them into one line to be split again.
util::ProductProgram commandOf(const CString& program, const CString& argumentText) {
  return postinstall::CommandOf(static_cast<LPCSTR>(program), static_cast<LPCSTR>(argumentText));
}

// The command as the log shows it.
CString CommandText(const util::ProductProgram& command) {
  // For the log only: the arguments are quoted but the program's path is not, so the line is not
  // meant to be split again.
  std::string line = command.application;
  for (const std::string& argument : command.arguments) line.append(" ").append(platform::quoteArgument(argument));
  return line.c_str();
}

CString VariantName(int n, Variant variant) {
  CString name;
  name.Format("InstallApp%d%s", n,
              variant == Variant::kSimple       ? "Simple"
              : variant == Variant::kSpecialAio ? "SpecialAIO"
                                                : "SpecialPrinter");
  return name;
}

}  // namespace

// Preloaded applications are handled alone and end the work here. Otherwise the first disc's slots
// are installed before the second disc is looked for, because asking for the second may change
// g_szMediaRootPath, from which the installers' paths are built.
void CSelectLanguage::InstallBundledApplications() {
  g_XkuSpy.OutputData(CString("CSelectLanguage::InstallBundledApplications()"));
  if (g_PostInstall.preloadedApps) {
    g_XkuSpy.OutputData(CString("Apps are Preload"));
    // Mask 0 names no slot, but InstallAppsOnCD treats every slot as due while preloadedApps is
    // set.
    InstallAppsOnCD(0);
    return;
  }
  if (!g_PostInstall.appsOnMedia) return;
  g_XkuSpy.OutputData(CString("Apps are on CD"));
  AssignAppsToCDs();
  // The mask is tested first, so that nobody is asked for a disc from which nothing is to be
  // installed.
  if (m_nCD1Apps != 0 && IsCDInstalled(Option("IDO_CD1_FILENAME"))) {
    g_XkuSpy.OutputData(CString("Install the apps on CD1"));
    InstallAppsOnCD(m_nCD1Apps);
  }
  if (!IsOne("IDO_SUPPORT_TWO_CDS") || m_nCD2Apps == 0) return;
  const CString secondFile = Option("IDO_CD2_FILENAME");
  // Unless both discs share one file name, this only searches the media root without a prompt; the
  // asking is done by SetupPromptForDiskA below.
  if (IsCDInstalled(secondFile)) {
    g_XkuSpy.OutputData(CString("Second CD is present"));
    g_XkuSpy.OutputData(CString("Install the apps on CD2"));
    InstallAppsOnCD(m_nCD2Apps);
    return;
  }
  g_XkuSpy.OutputData(CString("Second CD is not present. Need to prompt for second cd"));
  char path[MAX_PATH] = {};
  DWORD required = 0;
  // IDF_CHECKFIRST looks for the file before any dialog is shown, so DPROMPT_SUCCESS can come
  // without the person having done anything. `path` then holds the folder where the file was
  // found.
  const UINT answer =
      SetupPromptForDiskA(m_hWnd, nullptr, Option("IDO_CD2_VOLUME"), g_szMediaRootPath, secondFile, nullptr,
                          IDF_NOBROWSE | IDF_NOSKIP | IDF_NODETAILS | IDF_CHECKFIRST, path, sizeof path, &required);
  switch (answer) {
    case DPROMPT_SUCCESS: {
      g_XkuSpy.OutputData(CString("SetupPromptForDisk returned DPROMPT_SUCCESS"));
      g_XkuSpy.OutputData(CString("The new drive letter is: ") + path);
      // The media root ends with its separator, as the paths joined to it
      // expect.
      CString root = path;
      // "E:" becomes "E:\", while "E:\" stays as it is.
      if (root.Right(1) != "\\") root += "\\";
      // strncpy writes no terminator when the path fills the whole length, hence the line after
      // it. The new root must be stored before InstallAppsOnCD, since RunVariant reads this global
      // for each slot.
      std::strncpy(g_szMediaRootPath, root, MAX_PATH - 1);
      g_szMediaRootPath[MAX_PATH - 1] = '\0';
      g_XkuSpy.OutputData(CString(g_szMediaRootPath));
      g_XkuSpy.OutputData(CString("Install the apps on CD2"));
      InstallAppsOnCD(m_nCD2Apps);
      break;
    }
    // This and the remaining answers only leave a log line: the second disc's slots are not
    // installed and the media root keeps its old value.
    case DPROMPT_CANCEL:
      g_XkuSpy.OutputData(CString("SetupPromptForDisk returned DPROMPT_CANCEL"));
      break;
    case DPROMPT_SKIPFILE:
      g_XkuSpy.OutputData(CString("SetupPromptForDisk returned DPROMPT_SKIPFILE"));
      break;
    case DPROMPT_BUFFERTOOSMALL:
      g_XkuSpy.OutputData(CString("SetupPromptForDisk returned DPROMPT_BUFFERTOOSMALL"));
      break;
    case DPROMPT_OUTOFMEMORY:
      g_XkuSpy.OutputData(CString("SetupPromptForDisk returned DPROMPT_OUTOFMEMORY"));
      break;
    default:
      g_XkuSpy.OutputData(CString("SetupPromptForDisk returned unknown value"));
      break;
  }
}

// Sorts the slots by the disc file each one names. Bits are only added here, never cleared. A slot
// that names neither file, or the second one without two-disc support, lands in no mask, and if
// both discs have the same file name the first takes the slot.
void CSelectLanguage::AssignAppsToCDs() {
  const CString first = Option("IDO_CD1_FILENAME");
  const CString second = Option("IDO_CD2_FILENAME");
  for (int n = 1; n <= kApplicationCount; ++n) {
    const CString disc = SlotOption("IDO_APP", n, "_CD");
    if (disc == first) m_nCD1Apps |= kSlotBit[n];
    else if (disc == second && IsOne("IDO_SUPPORT_TWO_CDS")) m_nCD2Apps |= kSlotBit[n];
  }
}

// Returns non-zero when the file is found under the media root. Only the first disc's file on a
// CD-ROM drive leads to prompting; another file or another kind of drive gets a single search.
int CSelectLanguage::IsCDInstalled(CString fileName) {
  g_XkuSpy.OutputData(CString("CSelectLanguage::IsCDInstalled()"));
  if (fileName != Option("IDO_CD1_FILENAME") || GetDriveTypeA(g_szMediaRootPath) != DRIVE_CDROM) {
    if (fileName == Option("IDO_CD1_FILENAME")) g_XkuSpy.OutputData(CString("This is not CD_ROM DRIVE."));
    return CInstallBackendWizardSheet::SearchDirectory(fileName, g_szMediaRootPath);
  }
  g_XkuSpy.OutputData(CString("Drive is CD_ROM DRIVE"));
  int found = 0;
  for (int pass = 0; !found && pass < kMostDiscPrompts; ++pass) {
    if (postinstall::DiscReadable(g_szMediaRootPath)) {
      g_XkuSpy.OutputData(CString("CD in the Drive"));
      found = CInstallBackendWizardSheet::SearchDirectory(fileName, g_szMediaRootPath);
      if (found) {
        g_XkuSpy.OutputData(CString("Correct CD in the Drive"));
        break;
      }
      g_XkuSpy.OutputData(CString("Incorrect CD in the Drive"));
    } else {
      g_XkuSpy.OutputData(CString("No CD in the Drive"));
    }
    // Continue looks again; Cancel (Escape, the close box) gives up.
    CDConfirmation prompt;
    if (prompt.DoModal() != 1) {
      g_XkuSpy.OutputData(CString("CSelectLanguage::IsCDInstalled(): the prompt was cancelled"));
      break;
    }
  }
  return found;
}

// Installs the slots of `mask` that pass their conditions, in the order 1 to 4 with slot 5 before
// or after them. Each slot is tested just before its turn, so the marks set by earlier installers
// are already taken into account.
void CSelectLanguage::InstallAppsOnCD(int mask) {
  const bool app5First = IsOne("IDO_APP5_FIRST");
  const CString& language = g_PostInstall.languageName;
  const auto due = [&](int n) { return (mask & kSlotBit[n]) != 0 || g_PostInstall.preloadedApps; };
  // Bars a slot only when its option is zero and the resource language is Japanese; in other
  // languages the option has no effect.
  const auto japaneseBars = [&](int n) { return SlotIsZero("IDO_APP", n, "_JAPANESE") && language == "japanese"; };
  const auto installable = [&](int n) {
    if (!due(n)) return false;
    switch (n) {
      // Slot 1 alone can be installed again: a tick or the force option passes over both the
      // availability and the installed mark. The slot's own option and the Japanese bar still
      // hold.
      case 1:
        return SlotIsOne("IDO_APP", 1, "") && !japaneseBars(1) &&
               (IsTicked() || IsOne("IDO_FORCE_INSTALL_APP1") ||
                (g_PostInstall.appAvailable[1] && !g_bAppInstalled[1]));
      case 2:
        // Slot 2 has a Korean bar besides the Japanese one.
        return !japaneseBars(2) && !(IsZero("IDO_APP2_KOREAN") && language == "korean") &&
               SlotIsOne("IDO_APP", 2, "") && g_PostInstall.appAvailable[2] && !g_bAppInstalled[2];
      case 3:
      case 4:
        return !japaneseBars(n) && SlotIsOne("IDO_APP", n, "") && g_PostInstall.appAvailable[n] && !g_bAppInstalled[n];
      // Slot 5 has no language bar.
      default:
        return SlotIsOne("IDO_APP", 5, "") && g_PostInstall.appAvailable[5] && !g_bAppInstalled[5];
    }
  };
  // The two tests of app5First exclude each other, so slot 5 gets one turn at most.
  if (app5First && installable(5)) InstallApp(5);
  for (int n = 1; n <= 4; ++n)
    if (installable(n)) InstallApp(n);
  if (!app5First && installable(5)) InstallApp(5);
}

// Picks the slot's variant from its options and hands it to RunVariant. Without special parameters
// it is the simple one; with them, the all-in-one option decides. Slot 3 with special parameters
// on a plain printer, for example, logs a line and returns 0, which leaves the slot unmarked.
int CSelectLanguage::InstallApp(int n) {
  CString line;
  line.Format("CSelectLanguage::InstallApp%d()", n);
  g_XkuSpy.OutputData(line);
  Variant variant = Variant::kSimple;
  if (SlotIsOne("IDO_BUNDLED_APP", n, "_SPECIALPARAMS"))
    variant = IsOne("IDO_AIO_FAMILY") ? Variant::kSpecialAio : Variant::kSpecialPrinter;
  // Slot 4's printer variant is its all-in-one one; three variants do not
  // exist and install nothing.
  if (n == 4 && variant == Variant::kSpecialPrinter) variant = Variant::kSpecialAio;
  if ((n == 3 && variant == Variant::kSpecialPrinter) || (n == 5 && variant != Variant::kSimple)) {
    g_XkuSpy.OutputData(CString("CSelectLanguage::") + VariantName(n, variant) + "()");
    g_XkuSpy.OutputData(CString("!!!!!!Function not implemented!!!!!!!"));
    return 0;
  }
  return RunVariant(n, static_cast<int>(variant));
}

// Builds the slot's command line and runs it. A preloaded application is started by its own
// command; otherwise the path is joined from media root, slot folder, language folder and
// installer name, and the chosen language is recorded before the launch. Returns the launch
// result, or 0 when nothing was started because a disc or package was not there.
int CSelectLanguage::RunVariant(int n, int variantNumber) {
  const auto variant = static_cast<Variant>(variantNumber);
  const CString name = VariantName(n, variant);
  if ((n == 1 && variant != Variant::kSimple) || (n == 2 && variant == Variant::kSpecialPrinter) ||
      (n == 4 && variant == Variant::kSpecialAio))
    g_XkuSpy.OutputData(CString("CSelectLanguage::") + name + "()");
  PostInstallState& state = g_PostInstall;
  const CString fallback = state.languageName;
  const CString keyName = SlotOption("IDO_APP", n, "KEYNAME");
  const CString folder = SlotOption("IDO_BUNDLED_APP", n, "_PATH");
  const CString marker = SlotOption("IDO_BUNDLED_APP", n, "_DIRNAME");
  // Slot 5 records its language here because its branch below does not. Standing before the
  // preloaded check, this also covers a preloaded slot 5, whereas the other slots return from
  // there without a record.
  if (n == 5) WriteLangIDToRegistry(fallback, marker);
  // Has to come before the next test: preloadedResult and preloadedAppPath are shared state, and
  // are read here for this slot's key and folder.
  CInstallBackendWizardSheet::CheckPreloadedApplication(keyName, folder);
  if (state.preloadedResult) {
    // The computer maker's command comes as text: its program is found in
    // it. One that names no allowed program starts nothing.
    util::ProductProgram command;
    postinstall::SplitProgramLine(static_cast<LPCSTR>(state.preloadedAppPath), command);
    return RunInstaller(n, command, name + "() 1");
  }

  const CString root = g_szMediaRootPath;
  const CString installer = SlotOption("IDO_BUNDLED_APP", n, "_NAME");
  const CString parameter = SlotOption("IDO_BUNDLED_APP", n, "_PARAMETER");
  const bool inRoot = SlotIsOne("IDO_APP", n, "_IN_ROOT");
  // The selected entry of the slot's list, or the resource language when
  // none is chosen (a page without a window chooses none).
  const auto chosen = [&](int ocrMode) {
    CString text = SelectedLanguage(n);
    if (text.IsEmpty()) text = fallback;
    // Changes the text in place from the language's name to its folder.
    LanguageNameToFolder(text, ocrMode);
    return text;
  };
  const auto plainCommand = [&](const CString& language) {
    // With root "D:\", folder "APP\", language "ENGLISH" and installer "SETUP.EXE" this gives
    // D:\APP\ENGLISH\SETUP.EXE, or D:\APP\SETUP.EXE when the installer is in the root. A separator
    // is added only after the language, so the folder option must bring its own.
    return commandOf(inRoot ? root + folder + installer : root + folder + language + "\\" + installer, parameter);
  };
  CString language;
  util::ProductProgram command;
  switch (variant) {
    case Variant::kSimple:
      if (n == 5) {
        // Outside the root, slot 5's folder option is itself the whole program path and gets no
        // arguments.
        command = inRoot ? commandOf(root + folder + installer, parameter) : commandOf(root + folder, CString());
        break;
      }
      // A set languageFolderResult makes slot 1 follow the resource language and ignore the entry
      // selected in its list.
      if (n == 1 && state.languageFolderResult) {
        language = fallback;
        LanguageNameToFolder(language, 0);
      } else {
        language = chosen(0);
      }
      // Asked before the language is recorded, so giving up here leaves neither a record nor a
      // program marker behind.
      if (n == 1 && IsZero("IDO_FORCE_INSTALL_APP1") && !AskForApplicationOneDisc()) return 0;
      WriteLangIDToRegistry(language, marker);
      command = plainCommand(language);
      break;
    case Variant::kSpecialAio:
      if (n == 1) {
        language = IsOne("IDO_APP1_COMBO_SHOW_ALL_TIME") ? chosen(0) : fallback;
        WriteLangIDToRegistry(language, marker);
        CString lcid;
        FolderToLcid(language, lcid);
        // The language number is joined directly to the parameter text, so that option must end
        // where the number may follow.
        command = commandOf(root + folder + installer, parameter + lcid + " /z-s");
      } else if (n == 2) {
        // Slot 2 builds, records and launches on its own, so it returns instead of going on to the
        // common launch below.
        return InstallTextRecognition(name);
      } else if (n == 3) {
        language = state.languageFolderResult ? fallback : chosen(1);
        WriteLangIDToRegistry(language, marker);
        // The language goes to a root installer as the tail of its parameter, and otherwise picks
        // the folder the installer is run from.
        command = inRoot ? commandOf(root + folder + installer, parameter + language)
                         : commandOf(root + folder + language + "\\" + installer, parameter);
      } else {
        language = chosen(0);
        WriteLangIDToRegistry(language, marker);
        command = plainCommand(language);
      }
      break;
    case Variant::kSpecialPrinter:
      if (n == 1) {
        if (inRoot) {
          language = chosen(0);
          if (state.languageFolderResult) {
            language = fallback;
            LanguageNameToFolder(language, 0);
          }
          // With languageFolderResult set, the installer is given the plain resource language
          // name, while the record written below gets the folder form.
          command =
              commandOf(root + folder + installer, parameter + (state.languageFolderResult ? fallback : language));
        } else {
          language = chosen(0);
          command = commandOf(root + folder + language + "\\" + installer, parameter);
        }
        WriteLangIDToRegistry(language, marker);
      } else {
        // Only slot 2 gets here, as InstallApp turns slots 3 and 5 away and moves slot 4 to the
        // all-in-one variant.
        language =
            state.languageFolderResult ? fallback : chosen(Option("IDO_BUNDLED_APP2_DIRNAME") == "LUMAVIEW" ? 0 : 1);
        WriteLangIDToRegistry(language, marker);
        CString lcid;
        FolderToLcid(language, lcid);
        command = commandOf(root + folder + installer, parameter + lcid + " /z-s");
      }
      break;
  }
  return RunInstaller(n, command, name + "() 2");
}

// Settles the language first, then takes one of three roads: the Chinese rule, a silent
// installation with a language transform, or the Korean package. With the Chinese rule on, the
// Korean road is not reached.
int CSelectLanguage::InstallTextRecognition(const CString& name) {
  PostInstallState& state = g_PostInstall;
  const CString fallback = state.languageName;
  const CString root = g_szMediaRootPath;
  const CString folder = Option("IDO_BUNDLED_APP2_PATH");
  const bool chineseRule = IsOne("IDO_USE_BUNDLED_APP2_DIRECTORY_FOR_CHINESE");
  CString language;
  if (state.languageFolderResult) {
    language = fallback;
    // Two resource language names share one folder, so both are replaced by string 10045, which
    // the command below compares against.
    if (chineseRule &&
        (fallback.CompareNoCase(ResourceString(10019)) == 0 || fallback.CompareNoCase(ResourceString(10020)) == 0))
      language = ResourceString(10045);
  } else {
    language = SelectedLanguage(2);
    if (language.IsEmpty()) language = fallback;
    LanguageNameToFolder(language, 1);
  }
  util::ProductProgram command;
  if (chineseRule) {
    command = language.CompareNoCase(ResourceString(10045)) == 0
                  ? commandOf(root + folder + Option("IDO_BUNDLED_APP2_DIRECTORY_FOR_CHINESE") + "\\" +
                                  Option("IDO_BUNDLED_APP2_NAME_FOR_CHINESE"),
                              Option("IDO_BUNDLED_APP2_PARAMETER_FOR_CHINESE"))
                  : commandOf(root + folder, CString());
  } else if (language.CompareNoCase(ResourceString(10056)) != 0) {
    CString ocrLcid, ocrLanguage;
    FolderToOcrLcid(language, ocrLcid);
    FolderToOcrLanguage(language, ocrLanguage);
    // The folder already ends with a backslash and another is added before the closing quote. By
    // the usual Windows argument rules a single backslash there would escape the quote and run the
    // two arguments together; two stand for one backslash and a real closing quote.
    command = commandOf(root + folder + Option("IDO_BUNDLED_APP2_NAME"),
                        " \"" + root + folder + "\\\" \"/qn TRANSFORMS=" + ocrLcid + ".mst OCRUILANG=" + ocrLanguage +
                            " INSTALLLEVEL=100\"");
  } else {
    // Korean: the package is unpacked below the program folder and its
    // batch file run there; without the package nothing is launched.
    const CString package = root + folder + Option("IDO_BUNDLED_APP2_DIRECTORY_FOR_KOREAN") + "\\" +
                            Option("IDO_BUNDLED_APP2_NAME_FOR_KOREAN");
    WriteLangIDToRegistry(language, Option("IDO_BUNDLED_APP2_DIRNAME"));
    if (!CInstallBackendWizardSheet::FileExists(package)) {
      g_XkuSpy.OutputData(CString("Korean OCR package not found; nothing launched"));
      return 0;
    }
    const std::string programFiles = static_cast<LPCSTR>(postinstall::ProgramFilesFolder());
    const std::string modelFolder = programFiles + "\\" + static_cast<LPCSTR>(Option("IDO_PRINTER_MODEL"));
    const util::ProductProgram extraction{static_cast<LPCSTR>(package), {"/T:" + modelFolder}};
    // The batch file gets the drive and the model folder: "C:\Program Files" gives "C:" as its
    // first argument.
    const util::ProductProgram batch{
        modelFolder + "\\" + static_cast<LPCSTR>(Option("IDO_BUNDLED_APP2_BATNAME_FOR_KOREAN")),
        {programFiles.substr(0, 2), modelFolder}};
    const int result = RunInstaller(2, extraction, name + "() 2");
    g_XkuSpy.OutputData(CString("Launching KoreanOCR .exe file"));
    g_XkuSpy.OutputData(CommandText(extraction));
    // The batch file lies in the folder the package is unpacked to, so it is run only after an
    // extraction that gave a positive result.
    if (result > 0) {
      postinstall::Launch(batch, true);
      g_XkuSpy.OutputData(CString("Launching KoreanOCR .bat file"));
      g_XkuSpy.OutputData(CommandText(batch));
    }
    return result;
  }
  WriteLangIDToRegistry(language, Option("IDO_BUNDLED_APP2_DIRNAME"));
  return RunInstaller(2, command, name + "() 2");
}

// True once the prompt accepts the disc. Closing it, or 20 rounds without success, gives false,
// and RunVariant then starts nothing.
bool CSelectLanguage::AskForApplicationOneDisc() {
  // The prompt checks the drive at each Continue; closing it gives up.
  for (int pass = 0; pass < kMostDiscPrompts; ++pass) {
    CFaxConfirmation prompt;
    if (prompt.RunModal()) return true;
    if (prompt.m_nEnded != 1) return false;
  }
  return false;
}

// The common last step for every slot: marks the slot as attempted, shows the progress window,
// waits for the installer and marks the slot installed on a positive result. `n` indexes both
// global arrays, so it must be a slot number from 1 to 5.
int CSelectLanguage::RunInstaller(int n, const util::ProductProgram& command, const CString& logText) {
  g_bProgramMarker[n] = TRUE;
  auto progress = std::make_unique<CInstallApp>();
  progress->CreateShown();
  g_XkuSpy.OutputData(logText);
  if (n == 5) g_XkuSpy.OutputData(CommandText(command));
  const int result = postinstall::Launch(command, true);
  // The window is taken down as soon as the wait ends, whatever the result.
  progress.reset();
  // Only an installer that ran to its end counts: one that could not be
  // started, or whose wait was cancelled, is offered again.
  if (result > 0) g_bAppInstalled[n] = TRUE;
  // The caller needs the result too: InstallTextRecognition decides by it whether to run the
  // Korean batch file.
  return result;
}
