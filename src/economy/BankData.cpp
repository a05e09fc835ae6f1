// Totals per kind with their flat persisted copies, and the date-ordered ledger with its parallel lists.
#include "economy/BankData.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

namespace ringcraft {

// Keeps money totals per transaction kind and a ledger of such totals per date, with the
// conversions that store both. The maps are the working state; the flat fields and parallel lists
// are copies for the file, refreshed from the maps just before writing and turned back into maps
// just after reading. Outgoing amounts are stored negative, so a net result is a plain sum.
// Arithmetic is done in 64 bits and clamped to the int32 range: 2,147,483,600 + 100 gives
// 2,147,483,647.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    std::int64_t s = static_cast<std::int64_t>(a) + b;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

// Not written as SaturatingAdd(a, -b), because negating the lowest int32 overflows. Here 0 -
// (-2,147,483,648) is 2,147,483,648 in 64 bits and is clamped to 2,147,483,647.
std::int32_t SaturatingSub(std::int32_t a, std::int32_t b) {
    std::int64_t s = static_cast<std::int64_t>(a) - b;
    if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(s);
}

// BankData ----------------------------------------------------------------------------------------------

BankData::BankData() { SetupDictionaries(); }

// SetupDictionaries, Accumulate and Net walk this list, so a kind left out of it would be neither
// zeroed, summed nor counted. A new kind also needs a flat field, a line in both hooks and a row
// in kBankDataFields. The list is built on first use, so it is ready even for a BankData
// constructed during static initialization.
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

// Values are copied with their sign, so a cost of 500 is stored as -500. Until this runs, the flat
// fields may lag behind the maps, because Add and Accumulate change the maps alone.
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
    // Resetting first drops whatever the maps held, so the result depends on the flat fields
    // alone.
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

// The amount is passed as a positive number in both overloads; the type of the kind decides the
// sign. Booking 500 as GymCosts on a total of -200 gives -700.
void BankData::Add(BankTransactionIncoming kind, std::int32_t amount) {
    auto& v = TransactionsIncoming[kind];
    v = SaturatingAdd(v, amount);
}

void BankData::Add(BankTransactionOutgoing kind, std::int32_t amount) {
    auto& v = TransactionsOutgoing[kind];
    v = SaturatingSub(v, amount);
}

// Looks up with find because operator[] would insert the kind and can't be used on a const map. A
// kind with no entry counts as 0.
std::int32_t BankData::Incoming(BankTransactionIncoming kind) const {
    auto it = TransactionsIncoming.find(kind);
    return it == TransactionsIncoming.end() ? 0 : it->second;
}

std::int32_t BankData::Outgoing(BankTransactionOutgoing kind) const {
    auto it = TransactionsOutgoing.find(kind);
    return it == TransactionsOutgoing.end() ? 0 : it->second;
}

// Outgoing totals are added too, not subtracted, since they already carry their minus sign: -300
// and -200 give -500.
void BankData::Accumulate(const BankData& other) {
    for (auto k : AllIncoming()) TransactionsIncoming[k] = SaturatingAdd(Incoming(k), other.Incoming(k));
    for (auto k : AllOutgoing()) TransactionsOutgoing[k] = SaturatingAdd(Outgoing(k), other.Outgoing(k));
}

// With Sponsorship 5,000, PrizeMoney 20,000 and GymCosts -3,000 the result is 22,000. Clamping
// applies at each addition, so near the int32 limits the order, incomes first, affects the result.
std::int32_t BankData::Net() const {
    std::int32_t sum = 0;
    for (auto k : AllIncoming()) sum = SaturatingAdd(sum, Incoming(k));
    for (auto k : AllOutgoing()) sum = SaturatingAdd(sum, Outgoing(k));
    return sum;
}

namespace {
// The stored keys in the order they are written.
constexpr std::tuple kBankDataFields{
    JsonField{"_boxerSalaries", &BankData::_boxerSalaries},
    JsonField{"_staffSalaries", &BankData::_staffSalaries},
    JsonField{"_fightCosts", &BankData::_fightCosts},
    JsonField{"_gymCosts", &BankData::_gymCosts},
    JsonField{"_equipmentCosts", &BankData::_equipmentCosts},
    JsonField{"_packCosts", &BankData::_packCosts},
    JsonField{"_skipFightTimeCost", &BankData::_skipFightTimeCost},
    JsonField{"_sponsorship", &BankData::_sponsorship},
    JsonField{"_prizeMoney", &BankData::_prizeMoney},
    JsonField{"_objectives", &BankData::_objectives},
    JsonField{"_investments", &BankData::_investments},
};
}  // namespace

void to_json(Json& j, const BankData& d) {
    // The hook writes to the flat fields and the argument is const, so the work is done on a copy.
    // The caller's flat fields stay as they were.
    BankData copy = d;
    copy.OnBeforeSerialize();
    j = Json::object();
    WriteFields(j, copy, kBankDataFields);
}

void from_json(const Json& j, BankData& d) {
    if (!j.is_object()) throw std::runtime_error("a bank record is not a JSON object");
    ReadFields(j, d, kBankDataFields);
    // Must come after ReadFields: it carries the values just read into the maps, which the rest of
    // the code works with.
    d.OnAfterDeserialize();
}

// FilterBankData ----------------------------------------------------------------------------------------

FilterBankData::FilterBankData() { FilterBankTransactions.Set(kPlaceholderKey, BankData{}); }

// Clearing first keeps a second call from appending the entries again. Index i in one list belongs
// to index i in the other. The flat fields inside the copied BankData may be out of date here;
// to_json refreshes them as each element is written.
void FilterBankData::OnBeforeSerialize() {
    _transactionDate.clear();
    _bankData.clear();
    for (const auto& [key, data] : FilterBankTransactions) {
        _transactionDate.push_back(key);
        _bankData.push_back(data);
    }
}

// The map is emptied before the lengths are compared, so after the exception the ledger has no
// entries, not even the placeholder.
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

// The second Find is needed to return the element held in the map and not the temporary passed to
// Set. Callers book straight into the returned reference.
BankData& FilterBankData::Entry(const std::string& key) {
    if (BankData* d = FilterBankTransactions.Find(key)) return *d;
    FilterBankTransactions.Set(key, BankData{});
    return *FilterBankTransactions.Find(key);
}

// Counts entries, not calendar days: a day without bookings has no entry, and the placeholder
// counts as one.
BankData FilterBankData::SumOfLast(std::size_t count) const {
    BankData sum;
    std::size_t n = FilterBankTransactions.Count();
    // With 10 entries and a count of 7, the first 3 are skipped. The comparison comes first
    // because n - count is unsigned and would wrap to a huge number when fewer entries exist.
    std::size_t skip = n > count ? n - count : 0;
    std::size_t i = 0;
    for (const auto& [key, data] : FilterBankTransactions) {
        if (i++ < skip) continue;
        sum.Accumulate(data);
    }
    return sum;
}

namespace {
// Appends without clearing, so it relies on from_json having emptied the list. If the file has
// dates but this list is missing or null, the list stays empty and the length check in
// OnAfterDeserialize throws.
void ReadBankList(const Json& j, const char* key, std::vector<BankData>& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (!it->is_array()) throw std::runtime_error(std::string(key) + " is not a list");
    for (const auto& e : *it) {
        // Made anew for each element, so a key missing from one record can't pick up the value of
        // the record before.
        BankData b;
        from_json(e, b);
        out.push_back(std::move(b));
    }
}

// The stored keys in the order they are written.
constexpr std::tuple kFilterBankDataFields{
    JsonField{"_transactionDate", &FilterBankData::_transactionDate},
    JsonFieldAs{"_bankData", &FilterBankData::_bankData,
                +[](const std::vector<BankData>& v) { return Json(v); }, &ReadBankList},
};
}  // namespace

void to_json(Json& j, const FilterBankData& d) {
    FilterBankData copy = d;
    copy.OnBeforeSerialize();
    j = Json::object();
    WriteFields(j, copy, kFilterBankDataFields);
}

// The early return for missing lists matters because OnAfterDeserialize starts by emptying the
// map, which would remove the placeholder.
void from_json(const Json& j, FilterBankData& d) {
    if (!j.is_object()) throw std::runtime_error("a ledger is not a JSON object");
    d._transactionDate.clear();
    d._bankData.clear();
    // Missing lists keep the fresh ledger (its placeholder) as a missing key keeps any default.
    if (!HasAnyField(j, kFilterBankDataFields)) return;
    ReadFields(j, d, kFilterBankDataFields);
    d.OnAfterDeserialize();
}

}  // namespace ringcraft
