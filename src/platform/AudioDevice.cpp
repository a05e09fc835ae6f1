// The recording audio device.
#include "platform/AudioDevice.h"

#include <algorithm>
#include <cmath>

namespace ringcraft {

// Keeps the whole sound output in memory. CreateChannel hands out handles from a rising counter,
// and Play and Stop change that channel's entry in `channels`, which IsPlaying reads back. Play
// also adds to `plays`, so the history outlives a stop or a destroyed channel.
const char* MixerGroupName(MixerGroup group) {
    switch (group) {
        case MixerGroup::Master:
            return "Master";
        case MixerGroup::Music:
            return "Music";
        case MixerGroup::SFX:
            return "SFX";
    }
    return "Master";
}

IAudioDevice::Channel RecordingAudioDevice::CreateChannel() {
    const Channel c = next_++;
    channels[c] = {};
    return c;
}

void RecordingAudioDevice::Play(Channel channel, const std::string& clip, bool loop, MixerGroup group) {
    auto it = channels.find(channel);
    // An unknown channel is ignored and leaves no entry in `plays`.
    if (it == channels.end()) return;
    it->second = {clip, loop, group, true};
    plays.push_back({channel, clip, loop, group});
}

void RecordingAudioDevice::Stop(Channel channel) {
    auto it = channels.find(channel);
    if (it != channels.end()) it->second.playing = false;
}

bool RecordingAudioDevice::IsPlaying(Channel channel) const {
    auto it = channels.find(channel);
    return it != channels.end() && it->second.playing;
}

void RecordingAudioDevice::SetGroupLevel(MixerGroup group, float decibels) {
    // std::clamp would let a NaN through, because its comparisons with a NaN are all false.
    if (std::isnan(decibels)) decibels = kMaxDecibels;
    levels_[group] = std::clamp(decibels, kMinDecibels, kMaxDecibels);
}

float RecordingAudioDevice::GroupLevel(MixerGroup group) const {
    auto it = levels_.find(group);
    return it == levels_.end() ? 0.0f : it->second;
}

}  // namespace ringcraft
