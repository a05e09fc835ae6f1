// The audio device over SDL2_mixer: every clip synthesised at open, one mixer channel per game channel, group
// levels in decibels applied as channel volumes.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AudioDevice.h"

struct Mix_Chunk;

namespace ringcraft {

class SdlAudioDevice final : public IAudioDevice {
  public:
    // Opens the mixer; when no device answers it falls back to SDL's dummy driver (silent) and says so once
    // in the log. Null only when even that fails.
    static std::unique_ptr<SdlAudioDevice> Open();
    ~SdlAudioDevice() override;

    Channel CreateChannel() override;
    bool ChannelExists(Channel channel) const override { return channels_.count(channel) != 0; }
    void Play(Channel channel, const std::string& clip, bool loop, MixerGroup group) override;
    void Stop(Channel channel) override;
    bool IsPlaying(Channel channel) const override;
    void SetGroupLevel(MixerGroup group, float decibels) override;
    float GroupLevel(MixerGroup group) const override;

    bool Silent() const { return silent_; }
    std::size_t ClipCount() const { return chunks_.size(); }
    // How often each clip was started, by its name ("ThreeBells", "CrowdDuringSounds.1"); silent or not.
    const std::map<std::string, int>& Played() const { return played_; }

  private:
    SdlAudioDevice() = default;
    struct ChannelState {
        int mix = -1;  // the mixer channel
        MixerGroup group = MixerGroup::Master;
    };
    void ApplyVolume(const ChannelState& c) const;
    Mix_Chunk* Chunk(const std::string& clip);

    std::map<Channel, ChannelState> channels_;
    std::map<std::string, std::vector<std::int16_t>> pcm_;  // the chunks point into these
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<MixerGroup, float> levels_;
    std::map<std::string, int> played_;
    Channel next_ = 1;
    int outChannels_ = 2;
    bool silent_ = false;
};

// Linear volume 0..1 of a level in decibels (−80 is silence).
float DecibelsToGain(float decibels);

}  // namespace ringcraft
