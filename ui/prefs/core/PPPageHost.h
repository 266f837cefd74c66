// What the main preferences dialog asks of its pages: the page container
// and the tab selector made over the dialog's page area, keys handed to the
// active page, and the tab set again after a dialog or a conflict rule
// changed the settings. The pages live in their own folder above the core;
// the library's entries install the factory, so that the core alone (and
// its tests without pages) runs with an empty page area.
#pragma once

#include "platform/classlib/classlib.h"

#include <memory>

class PPDevModeManager;
class PPMainSheetView;

class PPPageHost {
 public:
  virtual ~PPPageHost() = default;
  // Builds the pages inside `dialog` over its page area; `autoMedia` is the
  // run's automatic-media value (already 0 on ports without it).
  virtual bool Create(CDialog* dialog, PPDevModeManager* manager, LONG autoMedia) = 0;
  // Hands a key to the active page's letters; answers whether the key is
  // taken (the container takes every key it is given).
  virtual BOOL ForwardKey(UINT key) = 0;
  virtual void UpdateMediaButton() = 0;
  // The main dialog paints: the page of the first tab is settled there.
  virtual void OnDialogPaint() = 0;
  virtual int ActiveIndex() const = 0;
  // The task menu's print quality dialog, run modally over `mainDialog`.
  virtual void RunPrintQualityDialog(PPMainSheetView* mainDialog) = 0;

  using Factory = std::unique_ptr<PPPageHost> (*)();
  static void SetFactory(Factory factory) { factory_ = factory; }
  static std::unique_ptr<PPPageHost> Make() { return factory_ ? factory_() : nullptr; }

 private:
  static inline Factory factory_ = nullptr;
};
