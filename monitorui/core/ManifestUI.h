// The scope in which the dialogs would run in the library's own activation
// context (version 6 common controls on Windows XP). The platform's window
// system draws one look whatever the process asks, so the scope only traces
// and records whether the system is the one it acts on.
#pragma once

class OsVersion;

class ManifestUI {
 public:
  explicit ManifestUI(const OsVersion& version);
  ~ManifestUI();
  ManifestUI(const ManifestUI&) = delete;
  ManifestUI& operator=(const ManifestUI&) = delete;

  // True on NT 5.1, the only system on which the scope acts.
  bool applies() const { return applies_; }

 private:
  bool applies_ = false;
};
