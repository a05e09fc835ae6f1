// Pictures drawn by code into RGBA pixels: portraits, cards, equipment icons, sponsor logos, pack art, flags,
// stars and the pointing hand. Pure pixels, no SDL, so every picture is the same on every machine.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/ColorText.h"

namespace ringcraft {

struct Canvas {
    int w = 0, h = 0;
    std::vector<Rgba> px;  // row-major 0xRRGGBBAA
    Canvas(int width, int height, Rgba fill = 0);
    void Blend(int x, int y, Rgba c);
    void FillRect(float x0, float y0, float x1, float y1, Rgba c);
    void FillRoundRect(float x0, float y0, float x1, float y1, float r, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void FillCircle(float cx, float cy, float r, Rgba c) { FillEllipse(cx, cy, r, r, c); }
    // Even-odd scanline fill, so concave shapes (stars, the hand) work.
    void FillPolygon(const std::vector<float>& xy, Rgba c);
    void VerticalGradient(Rgba top, Rgba bottom);
    // Nothing but one colour (a failed drawing).
    bool Uniform() const;
};

// What a portrait varies by; every field comes from the person's record or, without one, the seed.
struct PortraitLook {
    std::uint32_t seed = 0;
    int nationality = 0;  // Nationality enum value
    bool female = false;
    bool boxer = true;   // gloves up
    int build = 2;       // 0 light .. 4 heavy
    int cardLevel = 0;   // CardLevel enum value
    int age = 0;         // years; 0 unknown (a look from the seed)
    int fights = 0;      // fights behind a boxer: veterans carry scars
    int knockedOut = 0;  // losses by knockout: a nose that has been broken
};

Canvas DrawPortrait(const PortraitLook& look, int size);
// A card: the portrait framed in the colour of its level, or an equipment icon for equipment cards.
Canvas DrawCard(const PortraitLook& look, int w, int h);
Canvas DrawEquipmentIcon(int slot, std::uint32_t seed, int size);
Canvas DrawSponsorLogo(std::uint32_t seed, int size);
// Pack n = 1..7 (basic, advanced, expert boxer, equipment, basic staff, advanced staff, mystery).
Canvas DrawPackArt(int pack, bool grey, int w, int h);
Canvas DrawNationalityFlag(int nationality, int w, int h);
// The language flags in the order the language dialog offers them.
Canvas DrawLanguageFlag(int index, int w, int h);
Canvas DrawStar(bool full, int size);
Canvas DrawPointingHand(int size);

// The frame colour of a card level (Journeyman bronze, Prospect silver, Champion gold, Hall of Famer violet).
Rgba CardLevelColor(int cardLevel);
// A stable hash of a picture id.
std::uint32_t PictureSeed(const std::string& id);

}  // namespace ringcraft
