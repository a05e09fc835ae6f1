// The rankings screen: choose a division, then a tier, then read that table from the champion down.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "ui/shell/UI.h"

namespace ringcraft {

class Boxer;

class RankingsMenuUI : public UI {
  public:
    enum class Pane { ChooseDivision, ChooseTier, RankList };

    // One table row. Control ids: rankings.row.<rank> and .highlight, .picture, .name, .rank, .record.
    struct RankBox {
        std::int32_t rank = 0;
        std::int32_t boxerId = 0;
        Control row;
        Control highlight;  // shown only for a boxer of the player's pool
        Control picture;
        Control name;
        Control rankText;
        Control record;
    };

    // The rank-list pane's rows: switching the pane off drops them, so a table is always built fresh from
    // the rankings of the moment it is opened.
    class RankListUI {
      public:
        void SetEnabled(bool enabled) {
            if (!enabled) rows.clear();
            enabled_ = enabled;
        }
        bool enabled() const { return enabled_; }
        std::vector<RankBox> rows;

      private:
        bool enabled_ = false;
    };

    // The choose-tier pane as the navigation controller sees it: HideEverything hides it last.
    // Not registered: its controls are listed by the rankings screen.
    class TierPane : public UI {
      public:
        std::string Name() const override { return "rankings.tier"; }
    };

    // Registers itself as the navigation controller's rankings screen and its tier pane.
    explicit RankingsMenuUI(UIHandler& nav);
    ~RankingsMenuUI() override;
    RankingsMenuUI(const RankingsMenuUI&) = delete;
    RankingsMenuUI& operator=(const RankingsMenuUI&) = delete;

    std::string Name() const override { return "rankings"; }
    std::vector<Control*> Controls() override;

    // Opens at the choose-division pane.
    void Show() override;
    void Hide() override;
    void ScrollToTop() override { scrollPosition = 0.0f; }

    // Each stores its division and moves on to the choose-tier pane.
    void ShowLightRankList() { ChooseDivision(WeightDivision::Light); }
    void ShowMiddleRankList() { ChooseDivision(WeightDivision::Middle); }
    void ShowHeavyRankList() { ChooseDivision(WeightDivision::Heavy); }
    void ShowCruiserRankList() { ChooseDivision(WeightDivision::Cruiser); }
    void ShowWelterRankList() { ChooseDivision(WeightDivision::Welter); }
    void ActivateBoxerLevelScreen();
    // `selectedLevel` is a tier name ("World", "Continental", "National", "Domestic"); an unknown name
    // leaves the screen as it is.
    void ChooseLevelForBoxer(const std::string& selectedLevel);
    void ShowRankList(BoxingLevel tier);

    void RankListScreenBackButton();
    void boxerLevelScreenBackButton();
    void ChooseDivisionScreenBackButton();
    void ShowChooseDivisionScreen();

    void SetupRankList(WeightDivision division, BoxingLevel tier);
    void CreateRankBox(const Boxer& boxer, const std::string& rankText, std::int32_t rank);
    void ClearList();

    Pane pane() const { return pane_; }

    WeightDivision currentWeightDiVision = WeightDivision::Cruiser;
    BoxingLevel currentTier = BoxingLevel::World;
    RankListUI rankList;
    std::vector<RankBox>& rankBoxes = rankList.rows;
    Control listTitle;                     // rankings.title
    std::vector<Control> divisionButtons;  // rankings.division.<Division>
    std::vector<Control> tierButtons;      // rankings.tier.<Tier>
    Control backButton;                    // rankings.back: one pane back, the main menu from the first
    float scrollPosition = 0.0f;
    TierPane tierPane;

  private:
    void ChooseDivision(WeightDivision division);
    // Leaving the rank-list pane drops its rows.
    void SetPane(Pane pane);
    Pane pane_ = Pane::ChooseDivision;
};

}  // namespace ringcraft
