// Steps the cartridge verification pages and their sheet share: the
// alignment wizard and the cartridge problem notice run modally below one
// of their handlers.
#pragma once

// The alignment wizard without parent, tabs hidden, run modally, deleted.
void RunAlignmentWizard();
// The cartridge problem notice without parent, run modally, deleted.
void RunCartProblemDialog();
