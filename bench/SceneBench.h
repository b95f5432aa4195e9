#pragma once
// Costs that must not grow with the scene: loading it, per object, and typing a name into a
// name edit over it.
#include <string>

namespace bench {

// The scene of `objects` objects that scripts/make-scene.py wrote beside the executable at
// build time; empty when it is missing.
std::string GeneratedScene(size_t objects);

// Microseconds to load `scene` into the simulated host; negative when it is refused.
double SceneLoadCost(const std::string& scene);

// Microseconds per character typed into a name edit in atl.dll's AtlAxWin over `scene`
// (loaded first): "R1" typed, then a backspace and "1" in turn, a refused and an accepted
// name each time. Negative when the control cannot be made or does not end holding R1.
double TypingCost(const std::string& scene, int pairs);

}  // namespace bench
