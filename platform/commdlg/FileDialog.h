// One run of GetOpenFileNameA or GetSaveFileNameA, whatever its look: the
// caller's record, the file types, the current folder and what it holds,
// and what OK makes of a typed name (the checks, the questions and the
// answer written into the record). The two looks (oldlook.cpp,
// explorerlook.cpp) show it and pass the user's acts to it. Private to the
// module.
#pragma once

#include "platform/commdlg/commdlg.h"

#include <string>
#include <vector>

namespace platform::commdlg {

struct FileType {
  std::string description;
  std::vector<std::string> patterns;  // "*.txt"
};

// A folder shown in a chain of folders: the drives' roots, the current
// folder's ancestors, its sub-folders.
struct FolderEntry {
  std::string text;
  std::string path;
  int depth = 0;
};

class FileDialog {
 public:
  FileDialog(OPENFILENAMEA& record, bool save);
  // Puts the current directory back with OFN_NOCHANGEDIR.
  ~FileDialog();
  FileDialog(const FileDialog&) = delete;
  FileDialog& operator=(const FileDialog&) = delete;

  OPENFILENAMEA& record() { return record_; }
  bool isSave() const { return save_; }
  bool has(DWORD flag) const { return (record_.Flags & flag) != 0; }
  // The caption: lpstrTitle, else "Open" or "Save As".
  std::string title() const;
  // Why the dialog failed (CommDlgExtendedError), 0 for none.
  DWORD error = 0;

  // -------------------------------------------------------- file types
  const std::vector<FileType>& types() const { return types_; }
  // Index into types() (0 when there are none).
  int typeIndex() const { return typeIndex_; }
  void chooseType(int index);
  // The patterns the files are listed by: a typed pattern, else the type's.
  std::vector<std::string> patterns() const;
  std::string patternText() const;
  bool hasTypedPattern() const { return !typedPatterns_.empty(); }
  // The extension of the chosen type's first pattern ("txt" of "*.txt"),
  // empty when it has none or a wildcard in it.
  std::string typeExtension() const;
  // A point in front of it is not part of it.
  void setDefaultExtension(const std::string& extension) {
    defaultExtension_ = !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
  }

  // ----------------------------------------------------------- folders
  const std::string& folder() const { return folder_; }
  // Makes `path` (a full path) the current folder and the current
  // directory; false when it is no folder.
  bool openFolder(const std::string& path);
  // The drives' roots, with the current folder's ancestors and itself
  // under its drive (depth 1, 2 ...).
  std::vector<FolderEntry> lookIn() const;
  // The current folder's ancestors from its drive's root down to itself
  // (depth 0, 1 ...), then its sub-folders one deeper.
  std::vector<FolderEntry> folderTree() const;
  std::vector<std::string> subfolders() const;
  // The files of the current folder that the patterns take.
  std::vector<std::string> files() const;
  // What the name box shows first: the name part of lpstrFile (its folder
  // opened), or nothing.
  const std::string& initialName() const { return initialName_; }

  // ---------------------------------------------------------------- OK
  enum class Answer {
    Stay,          // nothing to do (empty name, a refused check, a "no")
    OpenedFolder,  // the name was a folder, now the current one
    NewPattern,    // the name held wildcards, now the files' pattern
    Chosen,        // the record holds the chosen file
    Failed,        // the record cannot hold it: end with `error`
  };
  // Takes a typed name as OK does: opens a folder, sets a pattern, or
  // checks the file as the flags ask (telling the user in message boxes
  // owned by `dialog`) and writes it into the record. `useTypeExtension`:
  // the Explorer look's rule for a name without an extension.
  Answer take(HWND dialog, const std::string& typed, bool readOnly, bool useTypeExtension);
  // The Help button: the owner hears HELPMSGSTRINGA with the record.
  void tellOwnerOfHelp(HWND dialog);

  // The full path of a typed name (nothing checked, nothing added); empty
  // when it cannot be one.
  std::string fullPathOf(const std::string& typed) const;
  // The path OK would take for a typed file name: its full path with the
  // extension the rules add (nothing checked).
  std::string pathFor(const std::string& typed, bool useTypeExtension) const;

 private:
  // Writes the chosen file into the record.
  Answer store(const std::string& path, bool readOnly);
  // The current folder's ancestors from its drive's root down to itself.
  std::vector<FolderEntry> chain() const;
  int ask(HWND dialog, const std::string& text, UINT type) const;

  OPENFILENAMEA& record_;
  bool save_;
  std::vector<FileType> types_;
  int typeIndex_ = 0;
  std::vector<std::string> typedPatterns_;
  std::string defaultExtension_;
  bool hasDefaultExtension_ = false;
  std::string folder_;
  std::string initialName_;
  std::string startDirectory_;
};

// Draws an entry of an owner-drawn folder list or combo box: its picture
// of the system's image list and its text, indented by its depth.
void drawFolderEntry(const DRAWITEMSTRUCT& item, const FolderEntry& entry);

}  // namespace platform::commdlg
