// The view of a boxer picked from the boxers list: who the boxer is, and signing it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "ui/shell/UI.h"
#include "ui/widgets/Control.h"

namespace ringcraft {

class Boxer;

class BoxerViewUI : public UI {
  public:
    // Registers itself as the navigation controller's BoxerView.
    explicit BoxerViewUI(UIHandler& nav);
    ~BoxerViewUI() override;
    BoxerViewUI(const BoxerViewUI&) = delete;
    BoxerViewUI& operator=(const BoxerViewUI&) = delete;

    std::string Name() const override { return "boxerView"; }
    std::vector<Control*> Controls() override;
    void Show() override;

    // Holds the boxer (only its ID is kept) and fills the texts.
    void SetValues(const Boxer& boxer);
    void SetPersonId(int id);
    // Signs the held boxer through the negotiation (for a boxer already held: its pay back to the starting
    // pay and its information view).
    void Negotiate();
    // "Cruiserweight", "Lightweight", "Welterweight", "Middleweight", "Heavyweight".
    void SetWeightDivision(WeightDivision division);

    std::optional<std::int32_t> boxerId() const { return boxerId_; }

    Control name{"boxerView.name", ControlKind::Text};  // "First \"Nick\" Last"
    Control picture{"boxerView.picture", ControlKind::Image};
    Control weight{"boxerView.weight", ControlKind::Text};
    Control record{"boxerView.record", ControlKind::Text};
    Control followers{"boxerView.followers", ControlKind::Text};
    Control pay{"boxerView.pay", ControlKind::Text};  // "$" and the starting pay
    Control sign{"boxerView.sign", ControlKind::Button};

  private:
    std::optional<std::int32_t> boxerId_;
};

}  // namespace ringcraft
