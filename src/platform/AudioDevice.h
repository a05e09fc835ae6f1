// The sound output the game plays through: channels that each play one clip, and a mixer of three groups
// whose levels are in decibels (-80 silent .. 0 full). The desktop implements it over SDL2_mixer; tests and
// the CLI use the recording device, which plays nothing and remembers what it was asked.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace ringcraft {

enum class MixerGroup { Master, Music, SFX };
// "Master", "Music", "SFX".
const char* MixerGroupName(MixerGroup group);

class IAudioDevice {
  public:
    using Channel = int;
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 0.0f;

    virtual ~IAudioDevice() = default;
    // A new channel; its handle stays valid until the device lets it go (ChannelExists turns false).
    virtual Channel CreateChannel() = 0;
    virtual bool ChannelExists(Channel channel) const = 0;
    // Starts `clip` on the channel from its beginning, cutting off whatever the channel played. Clip names
    // are the game's authored names ("ButtonClick", "PunchSounds.2"); an unknown clip is silent, never an
    // error.
    virtual void Play(Channel channel, const std::string& clip, bool loop, MixerGroup group) = 0;
    virtual void Stop(Channel channel) = 0;
    virtual bool IsPlaying(Channel channel) const = 0;
    // Values outside -80..0 are clamped. A clip is heard at its group's level plus the master level.
    virtual void SetGroupLevel(MixerGroup group, float decibels) = 0;
    virtual float GroupLevel(MixerGroup group) const = 0;
};

// Plays nothing. A channel "plays" from its Play until Stop or the next Play on it; looping or not, it never
// ends by itself, so a test sees which sounds overlap.
class RecordingAudioDevice final : public IAudioDevice {
  public:
    struct ChannelState {
        std::string clip;
        bool loop = false;
        MixerGroup group = MixerGroup::Master;
        bool playing = false;
    };
    struct PlayRecord {
        Channel channel;
        std::string clip;
        bool loop;
        MixerGroup group;
    };

    Channel CreateChannel() override;
    bool ChannelExists(Channel channel) const override { return channels.count(channel) != 0; }
    void Play(Channel channel, const std::string& clip, bool loop, MixerGroup group) override;
    void Stop(Channel channel) override;
    bool IsPlaying(Channel channel) const override;
    void SetGroupLevel(MixerGroup group, float decibels) override;
    float GroupLevel(MixerGroup group) const override;

    // Lets a channel go, as a device that was reopened would.
    void DestroyChannel(Channel channel) { channels.erase(channel); }

    std::map<Channel, ChannelState> channels;
    std::vector<PlayRecord> plays;  // oldest first

  private:
    Channel next_ = 1;
    std::map<MixerGroup, float> levels_;
};

}  // namespace ringcraft
