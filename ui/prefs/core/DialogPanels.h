// The explaining panels of the preferences' task dialogs: the place of a
// dialog's control in the dialog's client area, and the panel under the
// pointer highlighted (its bubble open) while the others are not.
#pragma once

#include "platform/classlib/classlib.h"
#include "ui/util/InsetWind.h"

#include <span>

// Empty for a control the dialog lacks.
CRect DialogItemRect(const CWnd& dialog, UINT id);
// `panels` and their control `ids` in the same order; each panel is
// repainted only when its state changes.
void HighlightPanelUnder(const CWnd& dialog, std::span<InsetWind> panels, std::span<const UINT> ids, CPoint point);
