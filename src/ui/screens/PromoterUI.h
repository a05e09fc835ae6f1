// The promoters screen: a league table of the computer promoters and the player, by followers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Picture.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class CareerHistory;

class Promoter;

class PromoterUI : public UI {
  public:
    // One league row. Control ids: promoters.row.<n> (n from 1, in league order) and .name, .picture,
    // .value, .followers.
    struct PromoterRow {
        bool isPlayer = false;
        Control row;
        Control name;
        Control picture;
        Control value;
        Control followers;
    };

    // Registers itself as the navigation controller's promoters screen.
    // The promoter's chart comes from `history` (empty without one).
    PromoterUI(UIHandler& nav, const CareerHistory* history);
    ~PromoterUI() override;
    PromoterUI(const PromoterUI&) = delete;
    PromoterUI& operator=(const PromoterUI&) = delete;

    std::string Name() const override { return "promoters"; }
    std::vector<Control*> Controls() override;

    void Show() override;
    void Hide() override;
    // Builds the rows anew.
    void Refresh();
    void CreatePromoterList();
    void DeleteAllPromotersList();

    // The league in order: the authored computer promoters but the last, then the player's own promoter,
    // most followers first and stable among equals.
    static std::vector<Promoter> LeagueOrder();

    Picture playerDP{"player.portrait:0"};
    std::vector<PromoterRow> promoterRows;
    Control backButton;  // promoters.back
    // The player's followers over the days beside the rivals'.
    Control chart{"promoters.chart", ControlKind::Chart};

  private:
    const CareerHistory* history_;
};

}  // namespace ringcraft
