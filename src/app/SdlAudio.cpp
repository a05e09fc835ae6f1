// The SDL2_mixer audio device.
#include "app/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/SynthClips.h"
#include "shell/SoundHandler.h"

namespace ringcraft {

// Turns named clips into sound: a clip is synthesised as mono floats, stored as 16-bit stereo and
// wrapped in a mixer chunk kept for reuse. Open prepares the listed clips, CreateChannel ties a
// game handle to a mixer channel, and Play starts a clip there at a volume made from group and
// master decibels. Samples, chunks and mixer depend on one another, so teardown order matters.
// Decibels become gain here as 10^(dB/20), with non-finite levels silent.
float DecibelsToGain(float decibels) {
    if (!std::isfinite(decibels) || decibels <= IAudioDevice::kMinDecibels) return 0.0f;
    return std::pow(10.0f, std::min(decibels, IAudioDevice::kMaxDecibels) / 20.0f);
}

namespace {
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // Ask for exactly this format; SDL converts to whatever the device wants.
    if (Mix_OpenAudioDevice(kSynthRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) == 0) return true;
    // Balances the init above, so that a second attempt starts SDL audio afresh and reads the
    // changed driver variable.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}
}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open() {
    std::unique_ptr<SdlAudioDevice> d(new SdlAudioDevice());
    if (!OpenMixer()) {
        // The one line a silent start leaves; nothing else complains about the missing device.
        std::fprintf(stderr, "ringcraft: no sound device (%s); running silent\n", Mix_GetError());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!OpenMixer()) return nullptr;
        d->silent_ = true;
    }
    Mix_AllocateChannels(16);
    for (const auto& name : AllSoundClipFiles()) d->Chunk(name);
    return d;
}

SdlAudioDevice::~SdlAudioDevice() {
    // Playback stops first because playing channels read the chunks; the samples in pcm_ outlive
    // both, being members.
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioDevice::Chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    std::vector<float> mono = SynthesiseClip(clip);
    if (mono.empty()) return nullptr;
    auto& pcm = pcm_[clip];
    pcm.resize(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        pcm[2 * i] = pcm[2 * i + 1] = static_cast<std::int16_t>(std::clamp(mono[i], -1.0f, 1.0f) * 32000.0f);
    // The chunk borrows pcm's memory and is not converted, so the samples must already have the
    // mixer's format and stay unresized.
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()), static_cast<Uint32>(pcm.size() * 2));
    if (chunk) chunks_[clip] = chunk;
    return chunk;
}

IAudioDevice::Channel SdlAudioDevice::CreateChannel() {
    const Channel id = next_++;
    const int mix = static_cast<int>(channels_.size());
    // Passing -1 only asks for the count. With 16 in use, the next index is 16 and the pool grows
    // to 24.
    if (mix >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(mix + 8);
    channels_[id] = ChannelState{mix, MixerGroup::Master};
    return id;
}

// Adding decibels multiplies gains: group -6 and master -6 make -12 dB, gain 0.25, volume 32 of
// 128.
void SdlAudioDevice::ApplyVolume(const ChannelState& c) const {
    float gain = DecibelsToGain(GroupLevel(c.group) +
                                (c.group == MixerGroup::Master ? 0.0f : GroupLevel(MixerGroup::Master)));
    Mix_Volume(c.mix, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
}

void SdlAudioDevice::Play(Channel channel, const std::string& clip, bool loop, MixerGroup group) {
    auto it = channels_.find(channel);
    if (it == channels_.end()) return;
    it->second.group = group;
    // Halted before the lookup, so an unknown clip still ends the previous sound.
    Mix_HaltChannel(it->second.mix);
    Mix_Chunk* chunk = Chunk(clip);
    if (!chunk) return;  // an unknown clip is silent
    ApplyVolume(it->second);
    if (Mix_PlayChannel(it->second.mix, chunk, loop ? -1 : 0) >= 0) ++played_[clip];
}

void SdlAudioDevice::Stop(Channel channel) {
    if (auto it = channels_.find(channel); it != channels_.end()) Mix_HaltChannel(it->second.mix);
}

bool SdlAudioDevice::IsPlaying(Channel channel) const {
    auto it = channels_.find(channel);
    return it != channels_.end() && Mix_Playing(it->second.mix) != 0;
}

void SdlAudioDevice::SetGroupLevel(MixerGroup group, float decibels) {
    if (!std::isfinite(decibels)) decibels = kMinDecibels;
    levels_[group] = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    // All channels are refreshed, since a master change affects the other groups too.
    for (const auto& [id, c] : channels_) ApplyVolume(c);
}

float SdlAudioDevice::GroupLevel(MixerGroup group) const {
    auto it = levels_.find(group);
    return it == levels_.end() ? 0.0f : it->second;
}

}  // namespace ringcraft
