// What the uninstaller's tests install, as the product's installer would:
// the model's driver with its files, print processor, printers, INF,
// registry entries, program group and desktop shortcut; and another
// product of the maker (its driver, files, keys and shared counts), which
// an uninstall must leave exactly as it was.
#pragma once

#include "platform/registry/registry.h"

#include <string>
#include <vector>

namespace uninstall::testing {

inline constexpr const char* kModel = "Nuvela K470";
inline constexpr const char* kOtherDriver = "Nuvela K300";

std::string systemFolder();
std::string windowsFolder();
// "C:\WINDOWS\system32\spool\drivers\w32x86\3\" and the like.
std::string driverFolder();
std::string processorFolder();
std::string modelProgramFolder();
std::string programsFolder();
std::string desktopFolder();

// The model with `printers` print queues (the first named as the model,
// the others "<model> (Copy n)"); every registry entry and file the
// uninstaller removes.
void InstallModel(int printers = 1);
// A printer of another driver, and that driver with its files: some of
// them are also the model's (shared), each counted in SharedDLLs.
void InstallOtherProduct();

// An INF of the model whose uninstall step runs a program that holds the
// run until the event of that name is set (or 20 s pass); the event, made
// unset, belongs to the caller.
HANDLE InstallHeldInfProgram(const std::string& event);

// A document queued on the printer (no spooler process prints it).
void QueueJob(const std::string& printer);

// Whether a file or folder exists; a registry key exists; a value's text.
bool Exists(const std::string& path);
bool KeyExists(HKEY root, const std::string& path);
std::string ValueText(HKEY root, const std::string& path, const std::string& name);
DWORD ValueNumber(HKEY root, const std::string& path, const std::string& name, DWORD missing = 0xFFFFFFFF);
void SetText(HKEY root, const std::string& path, const std::string& name, const std::string& text);
void SetNumber(HKEY root, const std::string& path, const std::string& name, DWORD number);
void WriteFile(const std::string& path, const std::string& text = "x");

}  // namespace uninstall::testing
