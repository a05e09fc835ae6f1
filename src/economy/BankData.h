// The bank's records: running totals per transaction kind (BankData) and the ledger per date
// (FilterBankData).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "persistence/Json.h"
#include "persistence/SerializableDictionary.h"

namespace ringcraft {

// Adds without wrapping: a sum past the int32 range sticks at its end.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);
// Subtracts without wrapping.
std::int32_t SaturatingSub(std::int32_t a, std::int32_t b);

class BankData {
  public:
    // Persisted copies of the maps, in file order; only the two hooks touch them.
    std::int32_t _boxerSalaries = 0;
    std::int32_t _staffSalaries = 0;
    std::int32_t _fightCosts = 0;
    std::int32_t _gymCosts = 0;
    std::int32_t _equipmentCosts = 0;
    std::int32_t _packCosts = 0;
    std::int32_t _skipFightTimeCost = 0;
    std::int32_t _sponsorship = 0;
    std::int32_t _prizeMoney = 0;
    std::int32_t _objectives = 0;
    std::int32_t _investments = 0;

    // The working totals; both always hold every kind. Incoming totals are >= 0, outgoing <= 0.
    std::map<BankTransactionIncoming, std::int32_t> TransactionsIncoming;
    std::map<BankTransactionOutgoing, std::int32_t> TransactionsOutgoing;

    BankData();

    // Every kind present with 0.
    void SetupDictionaries();
    // Flat fields from the maps (before writing) and maps from the flat fields (after reading).
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    // Books an amount: incoming adds, outgoing subtracts (both saturate).
    void Add(BankTransactionIncoming kind, std::int32_t amount);
    void Add(BankTransactionOutgoing kind, std::int32_t amount);

    std::int32_t Incoming(BankTransactionIncoming kind) const;
    std::int32_t Outgoing(BankTransactionOutgoing kind) const;

    // Adds every total of `other` into this one (used to sum ledger entries).
    void Accumulate(const BankData& other);

    // The sum of all eleven totals: the net result.
    std::int32_t Net() const;

    static const std::vector<BankTransactionIncoming>& AllIncoming();
    static const std::vector<BankTransactionOutgoing>& AllOutgoing();
};

void to_json(Json& j, const BankData& d);
void from_json(const Json& j, BankData& d);

class FilterBankData {
  public:
    // The entry every ledger starts with; its shape differs from every real "dd-MM-yyyy" key.
    static constexpr const char* kPlaceholderKey = "00/00/0000";

    // Persisted parallel lists, filled only around writing and reading.
    std::vector<std::string> _transactionDate;
    std::vector<BankData> _bankData;

    // The working ledger, enumerating in the order dates were first added.
    OrderedMap<std::string, BankData> FilterBankTransactions;

    // Holds the placeholder entry only.
    FilterBankData();

    // Lists from the map (before writing); map from the lists (after reading). Throws std::runtime_error
    // when the lists differ in length.
    void OnBeforeSerialize();
    void OnAfterDeserialize();

    // The entry of a date, or null.
    BankData* Find(const std::string& key) { return FilterBankTransactions.Find(key); }
    const BankData* Find(const std::string& key) const { return FilterBankTransactions.Find(key); }
    // The entry of a date, appended all-zero at the end when it is new.
    BankData& Entry(const std::string& key);

    // Sum of the last `count` entries in ledger order (all when there are fewer).
    BankData SumOfLast(std::size_t count) const;
};

void to_json(Json& j, const FilterBankData& d);
// Throws std::runtime_error when the two lists differ in length; the loader treats that as a damaged file.
void from_json(const Json& j, FilterBankData& d);

}  // namespace ringcraft
