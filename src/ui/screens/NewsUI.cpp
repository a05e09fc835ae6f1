// The news screen's rows from the career history.
#include "ui/screens/NewsUI.h"

#include "history/CareerHistory.h"
#include "shell/LanguageHandler.h"
#include "ui/shell/UIHandler.h"
#include "ui/widgets/NewsLines.h"

namespace ringcraft {

namespace {

// The sequence number makes the control id, so a row keeps its id when the piece moves from the
// new rows to the read ones; only the "new" flag differs.
Control Row(const NewsItem& item, bool isNew) {
    Control c("news.row." + std::to_string(item.seq), ControlKind::Text, NewsLine(item));
    c.value = Json{{"day", DayText(item.day, "format.date", "dd/MM/yyyy")},
                   {"kind", item.kind},
                   {"tone", NewsTone(item)},
                   {"new", isNew}};
    return c;
}

}  // namespace

NewsUI::NewsUI(UIHandler& nav, CareerHistory* history) : UI(nav), history_(history) {
    back.AddListener([this] { Nav().GoBack(); });
    Nav().RegisterScreen(this);
}

NewsUI::~NewsUI() {}

// The pointers lead into the members fresh and read, so they hold only until Show or Hide clears
// those lists.
std::vector<Control*> NewsUI::Controls() {
    std::vector<Control*> out{&title};
    if (!fresh.empty()) out.push_back(&since);
    for (Control& c : fresh) out.push_back(&c);
    if (!read.empty() && !fresh.empty()) out.push_back(&earlier);
    for (Control& c : read) out.push_back(&c);
    if (fresh.empty() && read.empty()) out.push_back(&empty);
    out.push_back(&back);
    return out;
}

void NewsUI::Show() {
    UI::Show();
    title.text = Text("news.title");
    since.text = Text("news.since");
    earlier.text = Text("news.earlier");
    empty.text = Text("news.empty");
    back.text = Text("button.back");
    fresh.clear();
    read.clear();
    CareerHistory* history = history_;
    if (!history) return;
    const auto& news = history->News();
    // With Seen() at 5, pieces 6 and 7 become new rows and piece 5 goes to the read ones.
    for (const NewsItem& n : news)
        if (n.seq > history->Seen()) fresh.push_back(Row(n, true));
    // The newest read pieces, in order.
    std::size_t readCount = 0;
    // The comparison adds 1 or 0, which makes this a count of the read pieces.
    for (const NewsItem& n : news) readCount += n.seq <= history->Seen();
    const std::size_t skip = readCount > kEarlierShown ? readCount - kEarlierShown : 0;
    std::size_t seenIndex = 0;
    // The counter advances only on read pieces, because && stops before it for new ones. With 45
    // read pieces skip is 5, so the first five are dropped and 40 remain.
    for (const NewsItem& n : news)
        if (n.seq <= history->Seen() && seenIndex++ >= skip) read.push_back(Row(n, false));
    // Marking comes last: both loops compare against Seen(), and moving it earlier would empty the
    // new section.
    history->MarkSeen();
}

void NewsUI::Hide() {
    UI::Hide();
    fresh.clear();
    read.clear();
}

std::size_t NewsUI::UnreadCount(const CareerHistory* history) {
    return history ? history->Unseen().size() : 0;
}

}  // namespace ringcraft
