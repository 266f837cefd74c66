// The resource compiler: reads a resource file of the layer's own text
// format and makes the block that platform/resources embeds in a module.
// The build runs it through pnqt_rc (CMake: pnqt_resources); tests call it
// directly.
//
// The format, one statement a line ('#' starts a comment outside quotes):
//
//   DEFINE IDD_MAIN 100          a name for a number
//   INCLUDE "resource.h"         the "#define NAME number" lines of a header
//   LANGUAGE 0x0407              the language of what follows (0 at first)
//
//   STRINGS                      string table entries: id "text"
//     IDS_HELLO "Hello\n"
//   END
//   DIALOG IDD_MAIN x y cx cy    a dialog; its statements, then its controls
//     TITLE "Settings"
//     STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
//     EXSTYLE WS_EX_CONTROLPARENT
//     FONT 8 "MS Shell Dlg"
//     MENU IDR_MAIN              CLASS "name"
//     PUSHBUTTON IDOK "OK" x y cx cy [style] [EXSTYLE style]
//     CONTROL "msctls_trackbar32" IDC_LEVEL "" x y cx cy [style] [EXSTYLE style]
//   END
//   MENU IDR_MAIN                POPUP "text" ... END, ITEM "text" id [GRAYED]
//     POPUP "&File"              [CHECKED] [DISABLED] [HELP] [MENUBREAK]
//       ITEM "&Open" ID_OPEN     [MENUBARBREAK], SEPARATOR
//     END
//   END
//   ACCELERATORS IDR_MAIN        key id [VIRTKEY] [CONTROL] [SHIFT] [ALT]
//     "a" ID_A                   (a character; "^C" is Ctrl+C)
//     VK_F1 ID_HELP VIRTKEY
//   END
//   VERSION 1                    FILEVERSION a b c d, PRODUCTVERSION a b c d,
//     STRING "CompanyName" "x"   FILETYPE APP|DLL
//   END
//   BITMAP IDB_LOGO "logo.bmp"   a BMP or PNG file, kept as a packed DIB
//   ICON IDI_MAIN "main.png"     a BMP or PNG picture (CURSOR the same)
//   AVI IDR_CLIP "clip.avi"      an animation clip the control plays (type
//                                "AVI"), checked
//   DATA IDR_X RCDATA "x.bin"    raw bytes; the type is RCDATA, a number
//   DATA "LAYOUT" "XML" "x.xml"  or a quoted name
//   DATA 10402 RCDATA            or inline data up to END: 16-bit numbers
//     WORDS 4 300 600 0x258      (little-endian) and zero-ended texts, in
//     TEXTS "first" "second"     the order of their lines
//   END
//
// Names of resources are numbers, DEFINEd names or quoted strings. Control
// kinds: PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX, AUTOCHECKBOX, RADIOBUTTON,
// AUTORADIOBUTTON, AUTO3STATE, GROUPBOX, LTEXT, CTEXT, RTEXT, EDITTEXT,
// COMBOBOX, LISTBOX, SCROLLBAR, ICON, and CONTROL with a class. Each has
// WS_CHILD | WS_VISIBLE and its kind's usual styles; a style expression
// adds names and numbers with '|' and takes them away with "NOT name".
// Texts are UTF-8; menu texts must fit code page 1252 (a dialog's are
// shown in the ANSI code page of the process that loads them). Escapes:
// \n \t \" \\ \xHH. Files are relative to the resource file's folder.
//
// Any fault (an unknown word, a bad number, a missing or damaged file, a
// resource defined twice) stops the compilation with the file and line.
#pragma once

#include "platform/base/base.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace platform::resources {

class CompileError : public std::runtime_error {
 public:
  CompileError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

struct CompiledResources {
  std::vector<BYTE> block;
  // Every file the compilation read (the resource file first), for the
  // build's dependencies.
  std::vector<std::string> inputs;
};

// Compiles a resource file (a host path); throws CompileError.
CompiledResources compileResourceFile(const std::string& path);
// Compiles text as if read from `path` (files it names are found beside
// that path).
CompiledResources compileResourceText(const std::string& text, const std::string& path);

// The C++ source that embeds a block in a module.
std::string embeddingSource(const std::vector<BYTE>& block, const std::string& from);

// The names a style or key expression may use.
struct NamedValue {
  const char* name;
  DWORD value;
};
const std::vector<NamedValue>& namedValues();

}  // namespace platform::resources
