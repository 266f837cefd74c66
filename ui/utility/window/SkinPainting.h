// The skinned windows' painting: the background drawn off screen (the
// palette selected on 256-colour displays, white, then the window's own
// pictures) and the palette realised when the system asks.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/CPalette256.h"

#include <functional>

void PaintSkin(CWnd& window, CDC* target, CPalette256& palette, const std::function<void(CDC*)>& draw);
void RealizeSkinPalette(CWnd& window, CPalette256& palette);
// The palette messages of a skinned window: another window's palette change
// and the window's coming to the front realise its palette again and
// repaint it. Its own realisation must not start another round.
void SkinPaletteChanged(CWnd& window, CPalette256& palette, CWnd* focus);
BOOL SkinQueryNewPalette(CWnd& window, CPalette256& palette);
