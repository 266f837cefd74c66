// The file list's operations on real files of the root, as a person uses
// them: the clipboard between lists and owners, drags onto folders and the
// list, renames, deletes to the recycle folder and the photo editor.
#include "center/controls/GUIListCtrl.h"

#include "center/controls/testing/FileListPage.h"

#include <gtest/gtest.h>

namespace gui_list_ctrl_operations_test {
namespace {}  // namespace
}  // namespace gui_list_ctrl_operations_test
