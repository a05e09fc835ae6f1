// The game's sounds synthesised at start: bells, punches, hits, crowd, clicks, coins, rip, chime, purchase
// and the music loop, as mono float samples.
#pragma once
#include <string>
#include <vector>

namespace ringcraft {

inline constexpr int kSynthRate = 22050;

// The samples of a device clip name ("ButtonClick", "PunchSounds.2"); empty for an unknown name. The
// number after the dot varies the pitch and colour of list clips.
std::vector<float> SynthesiseClip(const std::string& clipName);

}  // namespace ringcraft
