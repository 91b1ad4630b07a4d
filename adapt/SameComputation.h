#pragma once

namespace tavrel {

class AdaptSegment;

// Whether two candidates compute the same outputs from the same inputs:
// the same cycle time, the same enabled rules in the same order, the same
// shapes of the sets those rules test and conclude, and the same gains of
// the outputs they drive. Disabled rules, unused sets and the gains of
// outputs no enabled rule drives do not count. False when in doubt.
bool computeAlike(const AdaptSegment& a, const AdaptSegment& b);

}  // namespace tavrel
