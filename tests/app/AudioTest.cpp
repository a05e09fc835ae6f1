// The synthesised sounds and the SDL2_mixer device on SDL's dummy audio driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/SdlAudio.h"
#include "app/SynthClips.h"
#include "shell/SoundHandler.h"

namespace ringcraft {
namespace {

// Checks that the listed clips synthesise to audible samples within range, and that the mixer
// device keeps track of channels, playback, play counts and levels without real sound hardware.
// The first test works on raw sample vectors; the second walks one device through a sequence in
// which later checks depend on earlier plays.
TEST(SynthClips, EveryClipTheGameCanPlayIsMadeAndInRange) {
    for (const std::string& name : AllSoundClipFiles()) {
        std::vector<float> samples = SynthesiseClip(name);
        ASSERT_FALSE(samples.empty()) << name << " would be silent";
        // The comparison is by absolute value so that negative swings count: of 0.2 and -0.7 it
        // picks -0.7, and the outer fabs makes the peak 0.7.
        const float peak = std::fabs(*std::max_element(
            samples.begin(), samples.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
        EXPECT_GT(peak, 0.1f) << name;
        EXPECT_LE(peak, 1.0f) << name << " would clip";
    }
    EXPECT_TRUE(SynthesiseClip("NoSuchClip").empty());
    // List clips differ from one another.
    EXPECT_NE(SynthesiseClip("PunchSounds.0"), SynthesiseClip("PunchSounds.1"));
}

TEST(SdlAudio, PlaysOnTheDummyDriverWithClampedLevels) {
    // SDL reads this variable when its audio starts, so it has to be set before Open.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto device = SdlAudioDevice::Open();
    ASSERT_TRUE(device);
    EXPECT_EQ(device->ClipCount(), AllSoundClipFiles().size());
    auto a = device->CreateChannel(), b = device->CreateChannel();
    EXPECT_NE(a, b);
    EXPECT_TRUE(device->ChannelExists(a));
    EXPECT_FALSE(device->ChannelExists(b + 100));

    device->Play(a, "MainMusic", true, MixerGroup::Music);
    EXPECT_TRUE(device->IsPlaying(a));
    // An unknown clip is silent and cuts off what the channel played.
    device->Play(a, "NoSuchClip", false, MixerGroup::SFX);
    EXPECT_FALSE(device->IsPlaying(a));
    device->Play(b, "ButtonClick", false, MixerGroup::SFX);
    EXPECT_TRUE(device->IsPlaying(b));
    device->Stop(b);
    EXPECT_FALSE(device->IsPlaying(b));
    // What was started is remembered by name; the unknown clip never started.
    EXPECT_EQ(device->Played().at("MainMusic"), 1);
    EXPECT_EQ(device->Played().at("ButtonClick"), 1);
    // Uses count because at would throw for a name that is absent.
    EXPECT_EQ(device->Played().count("NoSuchClip"), 0u);

    // Levels are held between -80 and 0 dB, so -200 reads back as -80 and 6 as 0. Master was not
    // set here and reads 0.
    device->SetGroupLevel(MixerGroup::Music, -200.0f);
    EXPECT_FLOAT_EQ(device->GroupLevel(MixerGroup::Music), -80.0f);
    device->SetGroupLevel(MixerGroup::SFX, 6.0f);
    EXPECT_FLOAT_EQ(device->GroupLevel(MixerGroup::SFX), 0.0f);
    EXPECT_FLOAT_EQ(device->GroupLevel(MixerGroup::Master), 0.0f);
    // Gain follows 10^(dB/20), so -20 dB gives 0.1, but the -80 floor is expected to be silence
    // rather than the formula's 0.0001.
    EXPECT_FLOAT_EQ(DecibelsToGain(-80.0f), 0.0f);
    EXPECT_FLOAT_EQ(DecibelsToGain(0.0f), 1.0f);
    EXPECT_NEAR(DecibelsToGain(-20.0f), 0.1f, 1e-6f);
}

}  // namespace
}  // namespace ringcraft
