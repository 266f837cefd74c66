// The conflict rules of the print settings: combinations of paper, media,
// layout and quality that cannot print together, caught right after the
// change that made them. Each rule names its condition, the four texts of
// its question and what each answer changes (behaviour as data, in
// PPConflictRules.cpp). A rule asks only about a conflict that the user's
// own change made and that is still there when its turn comes: a
// combination made by an earlier rule's answer in the same check is not
// put to the user, and one that an earlier answer resolved is not asked
// again. Answer 3 (keep both) silences the rule for the rest of the run.
#pragma once

class PPDevModeManager;

class PPConflictRules {
 public:
  // The ten rules in their order, each at most once.
  static void Check(PPDevModeManager& manager);
  // The mirror question for media type 258: 0 (nothing to do), 1 (paper set
  // back to plain) or 2 (mirrored printing kept).
  static int QualityCommand(PPDevModeManager& manager);
};
