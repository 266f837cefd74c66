// The task dialogs of the preferences' menus, installed by the library's
// entries for the menu commands that open them.
#pragma once

void InstallTaskDialogs();
