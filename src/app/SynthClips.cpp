// The sound synthesiser: a few envelopes, oscillators and filtered noise.
#include "app/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ringcraft {

namespace {

// Builds each clip from scratch in a float buffer at kSynthRate. SynthesiseClip picks a recipe by
// name, makes a silent buffer of the clip's length, and lets the generators add their sound into
// it at given times, so that layers overlap freely. Levels may pass 1 while mixing; Normalise
// brings the finished buffer to a fixed peak. Noise comes from seeded generators, so a name gives
// the same samples on each call.
constexpr float kTau = 6.2831853f;

// A linear congruential generator that relies on 32-bit wraparound. The top 24 bits are scaled to
// -1 up to just under 1: a shifted value of 0 gives -1, and 8388608 gives 0.
struct Noise {
    std::uint32_t s;
    float operator()() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

// The length is truncated to whole samples: 0.25 s at 22050 Hz is 5512. Generators stop at this
// length, so it also cuts their tails.
std::vector<float> Silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kSynthRate), 0.0f);
}

float T(std::size_t i) { return static_cast<float>(i) / kSynthRate; }

// Adds a struck bell at `at` seconds.
void Bell(std::vector<float>& out, float at, float freq, float gain) {
    const float partials[] = {1.0f, 2.76f, 5.40f, 8.93f};
    const float amps[] = {1.0f, 0.5f, 0.25f, 0.12f};
    std::size_t start = static_cast<std::size_t>(at * kSynthRate);
    for (std::size_t i = start; i < out.size(); ++i) {
        float t = T(i - start);
        float v = 0;
        // The partials are not whole multiples of the pitch, which gives the metallic colour.
        // Higher ones die sooner: the decay rates are 2, 3.5, 5 and 6.5 per second.
        for (int k = 0; k < 4; ++k)
            v += amps[k] * std::sin(kTau * freq * partials[k] * t) *
                 std::exp(-t * (2.0f + 1.5f * static_cast<float>(k)));
        out[i] += gain * v;
    }
}

void Tone(std::vector<float>& out, float at, float len, float freq, float gain, float decay = 6.0f) {
    std::size_t start = static_cast<std::size_t>(at * kSynthRate);
    std::size_t end = std::min(out.size(), start + static_cast<std::size_t>(len * kSynthRate));
    for (std::size_t i = start; i < end; ++i) {
        float t = T(i - start);
        // A 5 ms ramp from zero, so that the note does not start with a click.
        float attack = std::min(1.0f, t * 200.0f);
        out[i] += gain * attack * std::exp(-t * decay) * std::sin(kTau * freq * t);
    }
}

// A thump: a falling sine with a noise slap, for punches and hits.
void Thump(std::vector<float>& out, float at, float freq, float noise, float len, std::uint32_t seed) {
    Noise n{seed};
    std::size_t start = static_cast<std::size_t>(at * kSynthRate);
    std::size_t end = std::min(out.size(), start + static_cast<std::size_t>(len * kSynthRate));
    float lp = 0, phase = 0;
    for (std::size_t i = start; i < end; ++i) {
        float t = T(i - start);
        // The pitch starts at three times freq and drops quickly: for 80 Hz it is 240 Hz at the
        // start and about 139 Hz after 25 ms.
        float f = freq * (1.0f + 2.0f * std::exp(-t * 40.0f));
        // The phase is summed sample by sample because the frequency changes; computing it from f
        // * t would bend the pitch wrongly.
        phase += kTau * f / kSynthRate;
        lp += 0.35f * (n() - lp);
        out[i] += std::exp(-t * 18.0f) * (0.8f * std::sin(phase) + noise * lp * std::exp(-t * 30.0f));
    }
}

// Crowd noise: low-passed noise with a slow swell; `cheer` adds voices.
void Crowd(std::vector<float>& out, float gain, float cheer, std::uint32_t seed) {
    Noise n{seed};
    float a = 0, b = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = T(i);
        // Two low-pass filters in a row: a keeps some hiss, b only the rumble. The second loses
        // much of its level, hence its larger weight in the mix.
        a += 0.08f * (n() - a);
        b += 0.02f * (a - b);
        float swell = 0.7f + 0.3f * std::sin(kTau * 0.4f * t + static_cast<float>(seed % 7));
        float voices = cheer * 0.15f * std::sin(kTau * (320.0f + 40.0f * std::sin(kTau * 3.0f * t)) * t) *
                       (0.5f + 0.5f * std::sin(kTau * 1.3f * t));
        // Fade the ends so a loop joins without a click.
        float edge = std::min({1.0f, t * 10.0f, (static_cast<float>(out.size()) / kSynthRate - t) * 10.0f});
        out[i] += gain * edge * (swell * (a * 0.6f + b * 2.5f) + voices);
    }
}

void Normalise(std::vector<float>& v, float peak) {
    float m = 0;
    for (float x : v) m = std::max(m, std::fabs(x));
    // An all-zero buffer is left alone, which avoids dividing by zero.
    if (m > 0)
        for (float& x : v) x *= peak / m;
}

std::vector<float> Music() {
    // Eight bars at 100 bpm: kick, hat, a bass line and soft minor chords, seamless when looped.
    const float beat = 0.6f;
    // Eight bars of four beats: 32 * 0.6 s = 19.2 s.
    std::vector<float> out = Silence(beat * 32);
    const float bass[] = {55.0f, 55.0f, 65.41f, 49.0f, 55.0f, 73.42f, 65.41f, 49.0f};
    const float chords[][3] = {{220.0f, 261.63f, 329.63f},
                               {196.0f, 246.94f, 293.66f},
                               {174.61f, 220.0f, 261.63f},
                               {164.81f, 207.65f, 246.94f}};
    for (int bar = 0; bar < 8; ++bar) {
        for (int b = 0; b < 4; ++b) {
            float at = beat * static_cast<float>(bar * 4 + b);
            Thump(out, at, 50.0f, 0.1f, 0.3f, 99u + static_cast<std::uint32_t>(b));
            Tone(out, at + beat * 0.5f, 0.05f, 7000.0f, 0.04f, 80.0f);
            Tone(out, at, beat * 0.9f, bass[bar], 0.35f, 3.0f);
        }
        // Four chords serve eight bars, so the progression runs twice while the bass line runs
        // once. Each chord lasts its whole bar.
        for (float f : chords[bar % 4])
            Tone(out, beat * static_cast<float>(bar * 4), beat * 4, f, 0.06f, 0.6f);
    }
    Normalise(out, 0.6f);
    return out;
}

}  // namespace

std::vector<float> SynthesiseClip(const std::string& clipName) {
    std::string base = clipName;
    int variant = 0;
    // The last dot parts the list name from its number: "PunchSounds.2" gives variant 2, a thump
    // at 80 + 24 = 104 Hz and seed 1961. A name without a dot is variant 0.
    if (auto dot = clipName.rfind('.'); dot != std::string::npos) {
        base = clipName.substr(0, dot);
        variant = std::atoi(clipName.c_str() + dot + 1);
    }
    const float v = static_cast<float>(variant);
    const std::uint32_t seed = 7u + static_cast<std::uint32_t>(variant) * 977u;
    std::vector<float> out;
    if (base == "SingleBell") {
        out = Silence(1.6f);
        Bell(out, 0, 720.0f, 0.8f);
    } else if (base == "ThreeBells") {
        out = Silence(2.4f);
        for (int i = 0; i < 3; ++i) Bell(out, 0.38f * static_cast<float>(i), 720.0f, 0.7f);
    } else if (base == "PunchSounds") {
        out = Silence(0.25f);
        Thump(out, 0, 80.0f + 12.0f * v, 0.6f, 0.25f, seed);
    } else if (base == "HitSounds") {
        out = Silence(0.2f);
        Thump(out, 0, 140.0f + 15.0f * v, 1.0f, 0.2f, seed);
    } else if (base == "KOSounds") {
        out = Silence(0.9f);
        Thump(out, 0, 60.0f + 6.0f * v, 1.2f, 0.9f, seed);
        Thump(out, 0.12f, 40.0f, 0.4f, 0.7f, seed + 1);
    } else if (base == "BoneBreak") {
        out = Silence(0.35f);
        Noise n{seed};
        // Six short cracks about 30 ms apart, each delayed by up to 20 ms more and pitched between
        // 600 and 1200 Hz, so that they sound irregular.
        for (int k = 0; k < 6; ++k)
            Thump(out, 0.03f * static_cast<float>(k) + 0.01f * (n() + 1), 900.0f + 300.0f * n(), 1.5f, 0.04f,
                  seed + static_cast<std::uint32_t>(k));
    } else if (base == "CrowdBeforeSound" || base == "CrowdDuringSounds" || base == "CrowdAfterSounds") {
        out = Silence(3.0f);
        float cheer = base == "CrowdAfterSounds" ? 1.0f : base == "CrowdDuringSounds" ? 0.5f : 0.1f;
        Crowd(out, base == "CrowdBeforeSound" ? 0.5f : 0.8f, cheer, seed);
    } else if (base == "ButtonClick") {
        out = Silence(0.04f);
        Tone(out, 0, 0.04f, 1800.0f, 0.6f, 120.0f);
    } else if (base == "AddPerson") {
        out = Silence(0.4f);
        Tone(out, 0, 0.2f, 523.25f, 0.5f, 10.0f);
        Tone(out, 0.12f, 0.28f, 783.99f, 0.5f, 8.0f);
    } else if (base == "coinsPackOpened") {
        out = Silence(0.9f);
        Noise n{seed};
        // The last ping starts at 0.6 s and lasts 0.3 s, ending with the 0.9 s buffer.
        for (int k = 0; k < 7; ++k)
            Tone(out, 0.1f * static_cast<float>(k), 0.3f, 2000.0f + 400.0f * n(), 0.35f, 14.0f);
    } else if (base == "ripPackOpens") {
        out = Silence(0.45f);
        Noise n{seed};
        float hp = 0, prev = 0;
        for (std::size_t i = 0; i < out.size(); ++i) {
            float t = T(i);
            float x = n();
            // A high-pass filter: it passes the change between samples and lets the rest leak
            // away, leaving a thin hiss.
            hp = 0.9f * (hp + x - prev);
            prev = x;
            // About one sample in five keeps full level, which roughens the hiss into tearing.
            float grit = (n() > 0.6f) ? 1.0f : 0.4f;
            out[i] = hp * grit * std::min(1.0f, t * 40.0f) * std::exp(-t * 3.0f);
        }
    } else if (base == "ObjectiveComplete") {
        out = Silence(1.0f);
        const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};
        for (int k = 0; k < 4; ++k) Tone(out, 0.1f * static_cast<float>(k), 0.6f, notes[k], 0.4f, 5.0f);
    } else if (base == "PurchaseSound") {
        out = Silence(0.6f);
        Tone(out, 0, 0.3f, 987.77f, 0.5f, 8.0f);
        Tone(out, 0.1f, 0.5f, 1318.5f, 0.5f, 6.0f);
    } else if (base == "FightConfirmed") {
        out = Silence(1.4f);
        Bell(out, 0, 720.0f, 0.5f);
        for (float f : {261.63f, 329.63f, 392.0f}) Tone(out, 0.15f, 1.2f, f, 0.25f, 2.5f);
    } else if (base == "CellVibrate") {
        out = Silence(0.8f);
        for (int k = 0; k < 2; ++k) Tone(out, 0.4f * static_cast<float>(k), 0.25f, 150.0f, 0.7f, 1.0f);
    } else if (base == "backgroundPackOpened") {
        out = Silence(2.0f);
        for (float f : {440.0f, 554.37f, 659.25f, 880.0f}) Tone(out, 0, 2.0f, f, 0.15f, 1.2f);
    } else if (base == "MainMusic") {
        // Returned at once, since Music has already set its own lower peak of 0.6.
        return Music();
    } else {
        return {};
    }
    // This levels the clips to one peak, so the gains in the recipes only set the balance between
    // the layers within a clip.
    Normalise(out, 0.8f);
    return out;
}

}  // namespace ringcraft
