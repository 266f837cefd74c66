// The placeholders of the copy panel and the task links panel, which the
// scan view's and the file view's main pages both hold on their templates.
#pragma once

namespace center::pages {

inline constexpr int kCopyExpanded = 1010, kCopyCollapsed = 1011, kCopySecondCollapsed = 1016, kCopyMiddle = 1012;
inline constexpr int kTaskLinksExpanded = 1014, kTaskLinksCollapsed = 1015, kTaskLinksMiddle = 1013;

}  // namespace center::pages
