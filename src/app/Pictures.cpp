// The picture cache and the lookup from a picture id to what it shows.
#include "app/Pictures.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "core/GameData.h"

namespace ringcraft {

namespace {

// Cuts at the last colon, so "boxer.portrait:12" gives kind "boxer.portrait" and number 12. An id
// with no colon, or with nothing before or after it, is refused. `kind` is written only on
// success: GetSized relies on finding its own empty string there after a failure.
bool SplitId(const std::string& id, std::string& kind, int& number) {
    auto colon = id.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= id.size()) return false;
    try {
        std::size_t used = 0;
        number = std::stoi(id.substr(colon + 1), &used);
        // stoi stops at the first character it cannot read: for "12x" it takes 2 of 3 characters,
        // and the mismatch refuses the id.
        if (used != id.size() - colon - 1) return false;
    } catch (const std::exception&) {
        // stoi throws when there is no number at all and when the number does not fit an int; both
        // count as a malformed id.
        return false;
    }
    kind = id.substr(0, colon);
    return true;
}

bool StartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Only the traits boxers and staff share; LookForPicture adds a boxer's build, level and record
// itself.
void FromPerson(PortraitLook& look, const Person& p) {
    look.nationality = static_cast<int>(p.nationality);
    look.female = p.gender == Gender::Female;
    look.age = p.age;
}

}  // namespace

PortraitLook LookForPicture(const std::string& kind, int number) {
    PortraitLook look;
    // Only the part of the kind before the dot is hashed with the number, so "boxer.card:12" and
    // "boxer.portrait:12" both hash "boxer:12" and get the same seed.
    look.seed = PictureSeed(kind.substr(0, kind.find('.')) + ":" + std::to_string(number));
    // Defaults from the seed come first: a record found below overwrites them, and an id without a
    // record keeps them. Build reads higher bits than nationality, so the two do not simply follow
    // each other.
    look.nationality = static_cast<int>(look.seed % 10);
    look.build = static_cast<int>((look.seed >> 8) % 5);
    look.boxer = StartsWith(kind, "boxer") || StartsWith(kind, "player");
    GameData* data = GameData::Instance();
    if (StartsWith(kind, "boxer")) {
        if (const Boxer* b = data->boxers.Find(number)) {
            FromPerson(look, *b);
            look.cardLevel = static_cast<int>(b->cardLevel);
            look.fights = b->Fights;
            look.knockedOut = b->LoseKOs;
            // Divisions from light to heavy: Light, Welter, Middle, Cruiser, Heavy.
            constexpr int kBuild[] = {3, 0, 1, 2, 4};
            // The enum does not run from light to heavy, hence the table: value 0 gives build 3,
            // value 1 gives 0 and value 4 gives 4.
            look.build = kBuild[static_cast<int>(b->Weight) % 5];
        }
    } else if (StartsWith(kind, "coach")) {
        // Staff take only the shared traits: their build stays the one from the seed and their
        // card level stays 0.
        if (const Coach* c = data->coaches.Find(number)) FromPerson(look, *c);
    } else if (StartsWith(kind, "physio")) {
        if (const Physio* c = data->physios.Find(number)) FromPerson(look, *c);
    } else if (StartsWith(kind, "matchmaker")) {
        if (const MatchMaker* c = data->matchMakers.Find(number)) FromPerson(look, *c);
    } else if (StartsWith(kind, "prmanager")) {
        if (const PRManager* c = data->prManagers.Find(number)) FromPerson(look, *c);
    }
    return look;
}

// Both maps own their textures. SDL frees a renderer's textures along with it, so the cache has to
// go while renderer_ still exists.
PictureCache::~PictureCache() {
    for (auto& [id, t] : cache_)
        if (t) SDL_DestroyTexture(t);
    for (auto& [id, s] : sized_)
        if (s.texture) SDL_DestroyTexture(s.texture);
}

// The ratios follow the sizes Get draws: 144 x 200 cards give 0.72, 136 x 200 packs 0.68 and 72 x
// 48 flags 1.5. They must change together, or pictures get boxes of the wrong shape.
float PictureCache::Aspect(const std::string& id) {
    if (id.find(".card:") != std::string::npos) return 0.72f;
    if (StartsWith(id, "pack")) return 0.68f;
    if (StartsWith(id, "flag")) return 1.5f;
    return 1.0f;
}

SDL_Texture* PictureCache::Upload(const Canvas& canvas) {
    // In the canvas' own layout (alpha over red, green, blue): the software renderer blends that onto the
    // window's canvas on its fast path, any other layout through a generic one several times slower.
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, canvas.w, canvas.h);
    if (!t) return nullptr;
    std::vector<std::uint32_t> argb(canvas.px.size());
    // Moves alpha from the lowest byte to the highest: 0x112233FF becomes 0xFF112233.
    for (std::size_t i = 0; i < argb.size(); ++i) argb[i] = (canvas.px[i] >> 8) | (canvas.px[i] << 24);
    SDL_UpdateTexture(t, nullptr, argb.data(), canvas.w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

SDL_Texture* PictureCache::Get(const std::string& id) {
    if (id.empty()) return nullptr;
    // A stored null counts as a hit too, so an id that gave no picture is not parsed and drawn
    // again every frame.
    auto it = cache_.find(id);
    if (it != cache_.end()) return it->second;
    std::string kind;
    int n = 0;
    SDL_Texture* t = nullptr;
    if (SplitId(id, kind, n)) {
        const std::uint32_t seed = PictureSeed(id);
        if (kind == "equipment.icon" || kind == "equipment.card") {
            int slot = static_cast<int>(seed % 7);
            if (const Equipment* e = GameData::Instance()->equipments.Find(n))
                slot = static_cast<int>(e->Slot);

            // Hashed without ".icon" or ".card", so both pictures of one item hand the same seed
            // to the drawing.
            std::uint32_t look = PictureSeed("equipment:" + std::to_string(n));
            if (kind == "equipment.icon") {
                t = Upload(DrawEquipmentIcon(slot, look, 96));
            } else {
                // A frame in a level colour, a dark panel inside it, then the icon centred across
                // the card: (144 - 112) / 2 = 16.
                Canvas card(144, 200);
                card.FillRoundRect(0, 0, 144, 200, 12, CardLevelColor(static_cast<int>(look % 4)));
                card.FillRoundRect(7, 8, 137, 192, 9, 0x1A1C26FF);
                Canvas icon = DrawEquipmentIcon(slot, look, 112);
                for (int y = 0; y < 112; ++y)
                    for (int x = 0; x < 112; ++x)
                        card.Blend(16 + x, 30 + y, icon.px[static_cast<std::size_t>(y * 112 + x)]);
                t = Upload(card);
            }
        } else if (kind == "sponsor.logo") {
            t = Upload(DrawSponsorLogo(seed, 96));
        } else if (kind == "flag.language") {
            t = Upload(DrawLanguageFlag(n, 72, 48));
        } else if (kind == "flag.nation") {
            t = Upload(DrawNationalityFlag(n, 72, 48));
        } else if (kind == "ui.star") {
            t = Upload(DrawStar(n != 0, 64));
        } else if (kind == "pack" || kind == "pack.grey") {
            t = Upload(DrawPackArt(n, kind == "pack.grey", 136, 200));
        } else if (kind == "hand") {
            t = Upload(DrawPointingHand(64));
        } else if (kind.size() > 5 && kind.compare(kind.size() - 5, 5, ".card") == 0) {
            // "equipment.card" ends in ".card" as well, so its branch has to stand before this
            // one, which looks for a person.
            t = Upload(DrawCard(LookForPicture(kind, n), 144, 200));
        } else if (kind.find("portrait") != std::string::npos) {
            t = Upload(DrawPortrait(LookForPicture(kind, n), 128));
        }
    }
    cache_[id] = t;
    return t;
}

SDL_Texture* PictureCache::GetSized(const std::string& id, int w, int h) {
    std::string kind;
    int n = 0;
    const bool card = SplitId(id, kind, n) && kind.size() > 5 &&
                      kind.compare(kind.size() - 5, 5, ".card") == 0 && kind != "equipment.card";
    // DrawPortrait takes a single size, so only a square request can be drawn to measure.
    const bool portrait = !card && kind.find("portrait") != std::string::npos && w == h;
    const bool pack = kind == "pack" || kind == "pack.grey";
    // Past a screen's worth of pixels a side the drawing would cost more than it saves.
    if ((!card && !portrait && !pack) || w < 8 || h < 8 || w > 2048 || h > 2048) return Get(id);
    auto it = sized_.find(id);
    if (it != sized_.end() && it->second.w == w && it->second.h == h) {
        // Marks the picture as used in this frame, which keeps FrameDone from dropping it.
        it->second.frame = frame_;
        return it->second.texture;
    }
    SDL_Texture* t = card       ? Upload(DrawCard(LookForPicture(kind, n), w, h))
                     : portrait ? Upload(DrawPortrait(LookForPicture(kind, n), w))
                                : Upload(DrawPackArt(n, kind == "pack.grey", w, h));
    if (it != sized_.end() && it->second.texture) SDL_DestroyTexture(it->second.texture);
    sized_[id] = Sized{w, h, t, frame_};
    return t ? t : Get(id);
}

// Only entries stamped before the current frame may go. With 26 entries and 24 kept, the two
// longest unused are destroyed; if just one of them was not drawn this frame, the loop stops at
// 25.
void PictureCache::FrameDone() {
    while (sized_.size() > kSizedKept) {
        auto oldest = sized_.end();
        for (auto it = sized_.begin(); it != sized_.end(); ++it)
            if (it->second.frame < frame_ &&
                (oldest == sized_.end() || it->second.frame < oldest->second.frame))
                oldest = it;
        if (oldest == sized_.end()) break;  // all of them on the screen
        if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
        sized_.erase(oldest);
    }
    // Advanced last, because the loop compares against the number GetSized stamped during this
    // frame.
    ++frame_;
}

}  // namespace ringcraft
