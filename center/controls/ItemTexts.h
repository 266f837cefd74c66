// The one rule by which the album, its frames and the 3D picture frames read
// a template item's texts: a text reaches as far as its stored length or its
// end, whichever comes first, so a length past the text (or a text cut by
// its length, or a negative length) never reads what lies after it. Copies
// are malloc'd, as the template code frees them (DeleteTemplateItem).
#pragma once

#include "center/util/templates/QZVTemplate.h"

namespace center::controls {

// The length of `text` within `stored`; 0 for a null text or a length <= 0.
int itemTextLength(const char* text, int stored);

// A terminated copy of `text` within `stored`, null for a null text; throws
// std::bad_alloc when there is no memory.
char* copyItemText(const char* text, int stored);

// `to` becomes `from` with its own copies of the path, text, background path
// and reserved text, each length the length copied. 0 for a null source or
// no memory, with `to` as it was; else 1.
int copyItemWithinLengths(const TemplateItem* from, TemplateItem& to);

}  // namespace center::controls
