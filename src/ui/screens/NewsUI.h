// The news: what happened in the career, in order, the news since the player last looked first and set
// apart; opening it counts everything as read.
#pragma once
#include <string>
#include <vector>

#include "ui/shell/UI.h"

namespace ringcraft {

class CareerHistory;

class NewsUI : public UI {
  public:
    // At most this many already read pieces are shown under the new ones.
    static constexpr std::size_t kEarlierShown = 40;

    // The pieces come from `history` (none without one).
    NewsUI(UIHandler& nav, CareerHistory* history);
    ~NewsUI() override;
    NewsUI(const NewsUI&) = delete;
    NewsUI& operator=(const NewsUI&) = delete;

    std::string Name() const override { return "news"; }
    // news.title, news.since (over the new pieces), per piece news.row.<seq> (text the line, value {"day",
    // "kind", "tone", "new"}), news.earlier (over the read ones), news.empty (when there is no news yet),
    // news.back.
    std::vector<Control*> Controls() override;
    // Builds the rows from the history, then counts them as read.
    void Show() override;
    void Hide() override;

    // Pieces not yet read (for the main menu's button and the start of a returning player's session).
    static std::size_t UnreadCount(const CareerHistory* history);

    Control title{"news.title", ControlKind::Text};
    Control since{"news.since", ControlKind::Text};
    Control earlier{"news.earlier", ControlKind::Text};
    Control empty{"news.empty", ControlKind::Text};
    Control back{"news.back", ControlKind::Button};
    std::vector<Control> fresh;  // the new pieces, oldest first
    std::vector<Control> read;   // the last read ones, oldest first

  private:
    CareerHistory* history_;
};

}  // namespace ringcraft
