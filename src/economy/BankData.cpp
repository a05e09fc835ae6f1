// Totals per kind with their flat persisted copies, and the date-ordered ledger with its parallel lists.
#include "economy/BankData.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace ringcraft {

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    std::int64_t s = static_cast<std::int64_t>(a) - b;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

// BankData ----------------------------------------------------------------------------------------------

BankData::BankData() { SetupDictionaries(); }

const std::vector<BankTransactionIncoming>& BankData::AllIncoming() {
    static const std::vector<BankTransactionIncoming> all = {
        BankTransactionIncoming::Sponsorship, BankTransactionIncoming::PrizeMoney,
        BankTransactionIncoming::Objectives, BankTransactionIncoming::Investments};
    return all;
}

const std::vector<BankTransactionOutgoing>& BankData::AllOutgoing() {
    static const std::vector<BankTransactionOutgoing> all = {
        BankTransactionOutgoing::BoxerSalaries,    BankTransactionOutgoing::staffSalaries,
        BankTransactionOutgoing::FightCosts,       BankTransactionOutgoing::GymCosts,
        BankTransactionOutgoing::EquipmentCosts,   BankTransactionOutgoing::PackCost,
        BankTransactionOutgoing::SkipFightTimeCost};
    return all;
}

void BankData::SetupDictionaries() {
    TransactionsIncoming.clear();
    TransactionsOutgoing.clear();
    for (auto k : AllIncoming()) TransactionsIncoming[k] = 0;
    for (auto k : AllOutgoing()) TransactionsOutgoing[k] = 0;
}

void BankData::OnBeforeSerialize() {
    using O = BankTransactionOutgoing;
    using I = BankTransactionIncoming;
    _boxerSalaries = Outgoing(O::BoxerSalaries);
    _staffSalaries = Outgoing(O::staffSalaries);
    _fightCosts = Outgoing(O::FightCosts);
    _gymCosts = Outgoing(O::GymCosts);
    _equipmentCosts = Outgoing(O::EquipmentCosts);
    _packCosts = Outgoing(O::PackCost);
    _skipFightTimeCost = Outgoing(O::SkipFightTimeCost);
    _sponsorship = Incoming(I::Sponsorship);
    _prizeMoney = Incoming(I::PrizeMoney);
    _objectives = Incoming(I::Objectives);
    _investments = Incoming(I::Investments);
}

void BankData::OnAfterDeserialize() {
    using O = BankTransactionOutgoing;
    using I = BankTransactionIncoming;
    SetupDictionaries();
    TransactionsOutgoing[O::BoxerSalaries] = _boxerSalaries;
    TransactionsOutgoing[O::staffSalaries] = _staffSalaries;
    TransactionsOutgoing[O::FightCosts] = _fightCosts;
    TransactionsOutgoing[O::GymCosts] = _gymCosts;
    TransactionsOutgoing[O::EquipmentCosts] = _equipmentCosts;
    TransactionsOutgoing[O::PackCost] = _packCosts;
    TransactionsOutgoing[O::SkipFightTimeCost] = _skipFightTimeCost;
    TransactionsIncoming[I::Sponsorship] = _sponsorship;
    TransactionsIncoming[I::PrizeMoney] = _prizeMoney;
    TransactionsIncoming[I::Objectives] = _objectives;
    TransactionsIncoming[I::Investments] = _investments;
}

void BankData::Add(BankTransactionIncoming kind, std::int32_t amount) {
    auto& v = TransactionsIncoming[kind];
    v = SaturatingAdd(v, amount);
}

void BankData::Add(BankTransactionOutgoing kind, std::int32_t amount) {
    auto& v = TransactionsOutgoing[kind];
    v = SaturatingSub(v, amount);
}

std::int32_t BankData::Incoming(BankTransactionIncoming kind) const {
    auto it = TransactionsIncoming.find(kind);
    return it == TransactionsIncoming.end() ? 0 : it->second;
}

std::int32_t BankData::Outgoing(BankTransactionOutgoing kind) const {
    auto it = TransactionsOutgoing.find(kind);
    return it == TransactionsOutgoing.end() ? 0 : it->second;
}

void BankData::Accumulate(const BankData& other) {
    for (auto k : AllIncoming()) TransactionsIncoming[k] = SaturatingAdd(Incoming(k), other.Incoming(k));
    for (auto k : AllOutgoing()) TransactionsOutgoing[k] = SaturatingAdd(Outgoing(k), other.Outgoing(k));
}

std::int32_t BankData::Net() const {
    std::int32_t sum = 0;
    for (auto k : AllIncoming()) sum = SaturatingAdd(sum, Incoming(k));
    for (auto k : AllOutgoing()) sum = SaturatingAdd(sum, Outgoing(k));
    return sum;
}

void to_json(Json& j, const BankData& d) {
    BankData copy = d;
    copy.OnBeforeSerialize();
    j = Json::object();
    Put(j, "_boxerSalaries", copy._boxerSalaries);
    Put(j, "_staffSalaries", copy._staffSalaries);
    Put(j, "_fightCosts", copy._fightCosts);
    Put(j, "_gymCosts", copy._gymCosts);
    Put(j, "_equipmentCosts", copy._equipmentCosts);
    Put(j, "_packCosts", copy._packCosts);
    Put(j, "_skipFightTimeCost", copy._skipFightTimeCost);
    Put(j, "_sponsorship", copy._sponsorship);
    Put(j, "_prizeMoney", copy._prizeMoney);
    Put(j, "_objectives", copy._objectives);
    Put(j, "_investments", copy._investments);
}

void from_json(const Json& j, BankData& d) {
    if (!j.is_object()) throw std::runtime_error("a bank record is not a JSON object");
    Get(j, "_boxerSalaries", d._boxerSalaries);
    Get(j, "_staffSalaries", d._staffSalaries);
    Get(j, "_fightCosts", d._fightCosts);
    Get(j, "_gymCosts", d._gymCosts);
    Get(j, "_equipmentCosts", d._equipmentCosts);
    Get(j, "_packCosts", d._packCosts);
    Get(j, "_skipFightTimeCost", d._skipFightTimeCost);
    Get(j, "_sponsorship", d._sponsorship);
    Get(j, "_prizeMoney", d._prizeMoney);
    Get(j, "_objectives", d._objectives);
    Get(j, "_investments", d._investments);
    d.OnAfterDeserialize();
}

// FilterBankData ----------------------------------------------------------------------------------------

FilterBankData::FilterBankData() { FilterBankTransactions.Set(kPlaceholderKey, BankData{}); }

void FilterBankData::OnBeforeSerialize() {
    _transactionDate.clear();
    _bankData.clear();
    for (const auto& [key, data] : FilterBankTransactions) {
        _transactionDate.push_back(key);
        _bankData.push_back(data);
    }
}

void FilterBankData::OnAfterDeserialize() {
    FilterBankTransactions.Clear();
    if (_transactionDate.size() != _bankData.size()) {
        throw std::runtime_error(
            fmt::format("there are {0} keys and {1} values after deserialization. Make sure that both key "
                        "and value types are "
                        "serializable.",
                        _transactionDate.size(), _bankData.size()));
    }
    for (std::size_t i = 0; i < _transactionDate.size(); ++i)
        FilterBankTransactions.Set(_transactionDate[i], _bankData[i]);
}

BankData& FilterBankData::Entry(const std::string& key) {
    if (BankData* d = FilterBankTransactions.Find(key)) return *d;
    FilterBankTransactions.Set(key, BankData{});
    return *FilterBankTransactions.Find(key);
}

BankData FilterBankData::SumOfLast(std::size_t count) const {
    BankData sum;
    std::size_t n = FilterBankTransactions.Count();
    std::size_t skip = n > count ? n - count : 0;
    std::size_t i = 0;
    for (const auto& [key, data] : FilterBankTransactions) {
        if (i++ < skip) continue;
        sum.Accumulate(data);
    }
    return sum;
}

void to_json(Json& j, const FilterBankData& d) {
    FilterBankData copy = d;
    copy.OnBeforeSerialize();
    j = Json::object();
    Put(j, "_transactionDate", copy._transactionDate);
    Json list = Json::array();
    for (const auto& b : copy._bankData) {
        Json e;
        to_json(e, b);
        list.push_back(std::move(e));
    }
    j["_bankData"] = std::move(list);
}

void from_json(const Json& j, FilterBankData& d) {
    if (!j.is_object()) throw std::runtime_error("a ledger is not a JSON object");
    d._transactionDate.clear();
    d._bankData.clear();
    // Missing lists keep the fresh ledger (its placeholder) as a missing key keeps any default.
    bool hasDates = j.contains("_transactionDate") && !j["_transactionDate"].is_null();
    bool hasData = j.contains("_bankData") && !j["_bankData"].is_null();
    if (!hasDates && !hasData) return;
    Get(j, "_transactionDate", d._transactionDate);
    if (hasData) {
        const Json& list = j["_bankData"];
        if (!list.is_array()) throw std::runtime_error("_bankData is not a list");
        for (const auto& e : list) {
            BankData b;
            from_json(e, b);
            d._bankData.push_back(std::move(b));
        }
    }
    d.OnAfterDeserialize();
}

}  // namespace ringcraft
