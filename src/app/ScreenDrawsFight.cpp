// The fight radio on the desktop: the ring with the two boxers in motion and the commentary over them, the
// knock-down moment (flash, crowd on its feet, the count), and under the ring the strip of the live card and
// the two momentum bars. It draws what the screen model shows; the motion runs on the frame clock.
#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ArenaCache.h"
#include "app/FightArt.h"
#include "app/FightMotion.h"
#include "app/LayerCache.h"
#include "app/Pictures.h"
#include "app/Renderer.h"
#include "app/ScreenLayout.h"
#include "app/Widgets.h"
#include "fight/FightHandler.h"
#include "ui/screens/FightSequenceUI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

namespace {

constexpr ImU32 kRed = IM_COL32(0xC8, 0x20, 0x2B, 0xFF);
constexpr ImU32 kBlue = IM_COL32(0x1F, 0x4F, 0xB8, 0xFF);
constexpr ImU32 kWhite = IM_COL32(0xF0, 0xF0, 0xF0, 0xFF);
constexpr ImU32 kBubble = IM_COL32(0xF4, 0xF4, 0xF4, 0xFF);
constexpr float kRingHeight = 400.0f;

ImU32 WithAlpha(ImU32 c, float alpha) {
    const auto a = static_cast<ImU32>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f);
    return (c & ~IM_COL32_A_MASK) | (a << IM_COL32_A_SHIFT);
}

Control* First(const std::vector<Control*>& controls) {
    return controls.empty() ? nullptr : controls.front();
}

// What the screen shows this frame, for the motion.
FightView ViewOf(const FightSequenceUI& fs, const Control* momentumPlayer, const Control* momentumOpponent,
                 const Control* knockdown) {
    FightView v;
    if (fs.SilhouettePlayer) v.pose[0] = fs.SilhouettePlayer->CurrentPosition();
    if (fs.SilhouetteOpponent) v.pose[1] = fs.SilhouetteOpponent->CurrentPosition();
    v.shownRounds = fs.ShownRounds();
    const auto& rounds = FightHandler::Instance()->Rounds();
    if (v.shownRounds > 0 && v.shownRounds <= rounds.size()) {
        v.lastByPlayer = rounds[v.shownRounds - 1].playerWon;
        v.lastPunch = rounds[v.shownRounds - 1].punch;
    }

    v.knockdown = fs.KnockdownShown();
    if (knockdown) v.countFrom = CountFromWords(knockdown->text);
    const Control* bars[2] = {momentumPlayer, momentumOpponent};
    for (std::size_t s = 0; s < 2; ++s) {
        if (!bars[s] || !bars[s]->value.is_object()) continue;
        v.momentum[s] = bars[s]->value.value("value", 0.0f);
        v.hurt[s] = bars[s]->value.value("hurt", false);
    }
    return v;
}

// Where a punch lands: a white star of short strokes and a ring around it.
void DrawBurst(ImDrawList* dl, ImVec2 at, float strength) {
    const float r = 8.0f + 16.0f * strength;
    const ImU32 c = WithAlpha(IM_COL32_WHITE, 0.35f + 0.65f * strength);
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * 0.785398f + 0.3f;
        const ImVec2 d(std::cos(angle), std::sin(angle));
        dl->AddLine(ImVec2(at.x + d.x * r * 0.45f, at.y + d.y * r * 0.45f),
                    ImVec2(at.x + d.x * r, at.y + d.y * r), c, 2.5f);
    }
    dl->AddCircle(at, r * 0.35f, c, 12, 2.0f);
}

}  // namespace

void ScreenRenderer::FightRing(FightSequenceUI& fs, std::vector<Control*>& rest, float time) {
    using layout::Take;
    using layout::TakeExact;
    Control* round = First(TakeExact(rest, "fight.round"));
    Control* card = First(TakeExact(rest, "fight.card"));
    Control* momentumPlayer = First(TakeExact(rest, "fight.momentum.player"));
    Control* momentumOpponent = First(TakeExact(rest, "fight.momentum.opponent"));
    Control* knockdown = First(TakeExact(rest, "fight.knockdown"));
    Control* plan = First(TakeExact(rest, "fight.plan"));
    FightMotion& motion = fightMotion_;
    motion.Observe(ViewOf(fs, momentumPlayer, momentumOpponent, knockdown), time);

    const float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 a = ImGui::GetCursorScreenPos(), b(a.x + width, a.y + kRingHeight);
    dl->PushClipRect(a, b, true);
    if (!arena_) arena_ = std::make_unique<ArenaCache>(pictures_.renderer());
    arena_->Draw(dl, a, b, time, motion.Excitement(time));

    // The two boxers, the player's in red on the left facing right, each where his footwork has him.
    const float h = kRingHeight * 0.52f, feetY = b.y - kRingHeight * 0.1f;
    const FighterSilhouette* silhouettes[2] = {fs.SilhouettePlayer, fs.SilhouetteOpponent};
    const ImU32 gloves[2] = {kRed, kBlue}, trunks[2] = {kRed, kWhite};
    for (int side = 0; side < 2; ++side) {
        const FighterSilhouette* s = silhouettes[side];
        if (!s) continue;
        const bool mirrored = side == 1;
        const float toward = mirrored ? -1.0f : 1.0f;
        const ImVec2 feet(a.x + width * (mirrored ? 0.64f : 0.36f) + toward * motion.StepOf(side, time) * h,
                          feetY);
        const Build build = BuildOf(s->Name());
        const Pose pose = motion.PoseOf(side, time);
        DrawFigure(dl, pose, build, feet, h, mirrored, gloves[side], trunks[side], 1.0f, true);
        if (const float burst = motion.Burst(side, time); burst > 0) {
            ImVec2 at =
                FigurePoint(motion.HitToBody(side) ? pose.chest : pose.head, build, feet, h, mirrored);
            at.x += toward * 0.06f * h;  // on the side the punch came from
            DrawBurst(dl, at, burst);
        }
    }

    // The knock-down: a white flash, then the referee's count between the boxers.
    if (const float flash = motion.Flash(time); flash > 0)
        dl->AddRectFilled(a, b, WithAlpha(IM_COL32_WHITE, 0.6f * flash));
    if (const int count = motion.Count(time); count > 0) {
        const ImVec2 c(a.x + width * 0.5f, a.y + 196);
        TightDisc(dl, c, 30, IM_COL32(0x10, 0x10, 0x16, 0xD8));
        dl->AddCircle(c, 30, palette::Accent, 32, 2.5f);
        FittedText(dl, ImVec2(c.x - 28, c.y - 26), ImVec2(c.x + 28, c.y + 26), std::to_string(count),
                   palette::Accent, 1.7f);
    }

    // The commentary bubble over the ring, a picture redrawn when the line changes.
    if (fs.BubbleShown() && !fs.BubbleText().empty()) {
        const ImVec2 ba(a.x + 16, a.y + 14), bb(b.x - 16, a.y + 120);
        fightLayer(0).Draw(dl, ba, ImVec2(bb.x, bb.y + 20), kBubble & ~IM_COL32_A_MASK, [&](ImDrawList* l) {
            RoundFill(l, ba, bb, kBubble, 16);
            const ImVec2 tail[3] = {ImVec2(a.x + width * 0.45f, bb.y), ImVec2(a.x + width * 0.55f, bb.y),
                                    ImVec2(a.x + width * 0.5f, bb.y + 18)};
            l->AddConvexPolyFilled(tail, 3, kBubble);
            FittedText(l, ImVec2(ba.x + 12, ba.y + 6), ImVec2(bb.x - 12, bb.y - 6), fs.BubbleText(),
                       IM_COL32(0x14, 0x14, 0x1C, 0xFF));
        });
    }
    dl->PopClipRect();

    // The strip: the round, the card as a box a round, the momentum bars, the plan's edge or the knock-down,
    // each a picture redrawn when it changes (a round filling, a bar moving).
    float y = b.y + 8;
    const float totalW = 54, gap = 5, boxH = 48;
    const int rounds = round && round->value.is_object()
                           ? std::clamp(round->value.value("of", FightHandler::kDistance), 1, 15)
                           : FightHandler::kDistance;
    const int current = round && round->value.is_object() ? round->value.value("round", 0) : 0;
    const Json* list =
        card && card->value.is_object() && card->value.contains("rounds") && card->value["rounds"].is_array()
            ? &card->value["rounds"]
            : nullptr;
    const float y1 = y + 30;
    const float boxW =
        (width - 2 * totalW - gap * static_cast<float>(rounds + 1)) / static_cast<float>(rounds);
    auto filling = [&](int i) {
        const auto at = static_cast<std::size_t>(i);
        return motion.RoundsShown() > at && motion.RoundFill(at, time) < 1.0f;
    };
    auto box = [&](ImDrawList* l, int i) {
        const float x0 = a.x + totalW + gap + static_cast<float>(i) * (boxW + gap);
        const ImVec2 p0(x0, y1), p1(x0 + boxW, y1 + boxH);
        RoundFill(l, p0, p1, palette::Panel, 6);
        const Json* r = list && static_cast<std::size_t>(i) < list->size()
                            ? &(*list)[static_cast<std::size_t>(i)]
                            : nullptr;
        const auto at = static_cast<std::size_t>(i);
        const float fill = motion.RoundsShown() > at ? motion.RoundFill(at, time) : 1.0f;
        const std::string number = std::to_string(i + 1);
        if (r) {
            const int pts = r->value("player", 0), opp = r->value("opponent", 0);
            const ImU32 winner = pts >= opp ? kRed : kBlue;
            if (fill > 0) RoundFill(l, ImVec2(p0.x, p1.y - boxH * fill), p1, winner, 6);
            FittedText(l, ImVec2(p0.x, p0.y + 1), ImVec2(p1.x, p0.y + 19), number,
                       WithAlpha(palette::Text, 0.75f), 0.7f);
            FittedText(l, ImVec2(p0.x + 1, p0.y + 18), ImVec2(p1.x - 1, p1.y - 2),
                       fmt::format("{}-{}", pts, opp), palette::Text, 0.85f);
        } else {
            l->AddRect(p0, p1, palette::PanelHigh, 6, 0, 1.5f);
            FittedText(l, p0, p1, number, palette::TextDim, 0.9f);
        }
        if (i + 1 == current && r) l->AddRect(p0, p1, palette::Accent, 6, 0, 2.0f);
    };
    fightLayer(1).Draw(
        dl, ImVec2(a.x, y), ImVec2(b.x, y + 32 + boxH), palette::Background, [&](ImDrawList* l) {
            if (round) FittedText(l, ImVec2(a.x, y), ImVec2(b.x, y + 26), round->text, palette::Text, 0.95f);
            for (int side = 0; side < 2; ++side) {
                const float x0 = side == 0 ? a.x : b.x - totalW;
                RoundFill(l, ImVec2(x0, y1), ImVec2(x0 + totalW, y1 + boxH), WithAlpha(gloves[side], 0.85f),
                          8);
                const std::string total =
                    list ? std::to_string(card->value.value(side == 0 ? "player" : "opponent", 0))
                         : std::string("-");
                FittedText(l, ImVec2(x0 + 2, y1 + 2), ImVec2(x0 + totalW - 2, y1 + boxH - 2), total,
                           palette::Text, 1.1f);
            }
            // A box filling is drawn over the picture until it is full: the picture stays as it is meanwhile.
            for (int i = 0; i < rounds; ++i)
                if (!filling(i)) box(l, i);
        });
    for (int i = 0; i < rounds; ++i)
        if (filling(i)) box(dl, i);
    y += 30 + boxH + 10;

    // Momentum: the player's bar grows from the left, the opponent's from the right, towards the middle.
    const Control* bars[2] = {momentumPlayer, momentumOpponent};
    const float colW = (width - 16) / 2;
    // The names and rounds as a picture; the bars, which ease to each new length, drawn as they are.
    fightLayer(2).Draw(dl, ImVec2(a.x, y), ImVec2(b.x, y + 26), palette::Background, [&](ImDrawList* l) {
        for (int side = 0; side < 2; ++side) {
            const float x0 = side == 0 ? a.x : a.x + colW + 16;
            if (bars[side])
                FittedText(l, ImVec2(x0, y), ImVec2(x0 + colW, y + 24), bars[side]->text,
                           motion.Hurt(side) ? palette::Bad : palette::Text, 0.85f);
        }
    });
    for (int side = 0; side < 2; ++side) {
        const float x0 = side == 0 ? a.x : a.x + colW + 16, x1 = x0 + colW;
        const float len = std::clamp(motion.Momentum(side, time), 0.0f, 1.0f) * colW;
        RoundFill(dl, ImVec2(x0, y + 28), ImVec2(x1, y + 40), palette::Disabled, 6);
        if (len > 1) {
            const ImVec2 f0 = side == 0 ? ImVec2(x0, y + 28) : ImVec2(x1 - len, y + 28);
            const ImVec2 f1 = side == 0 ? ImVec2(x0 + len, y + 40) : ImVec2(x1, y + 40);
            RoundFill(dl, f0, f1, gloves[side], 6);
        }
    }
    y += 48;

    // Once a boxer is down the plan no longer matters: the count takes its line.
    if (knockdown || plan)
        fightLayer(3).Draw(dl, ImVec2(a.x, y), ImVec2(b.x, y + 50), palette::Background, [&](ImDrawList* l) {
            if (knockdown) {
                RoundFill(l, ImVec2(a.x, y), ImVec2(b.x, y + 48), IM_COL32(0x8C, 0x14, 0x1C, 0xFF), 10);
                FittedText(l, ImVec2(a.x + 10, y + 2), ImVec2(b.x - 10, y + 46), knockdown->text,
                           IM_COL32_WHITE, 0.95f);
            } else {
                FittedText(l, ImVec2(a.x, y), ImVec2(b.x, y + 48), plan->text,
                           ControlTextColor(*plan, palette::Text), 0.9f);
            }
        });
    y += 56;
    ImGui::Dummy(ImVec2(width, y - a.y));
}

}  // namespace ringcraft
