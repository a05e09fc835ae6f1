// The one road by which cash changes: incomes and charges, the running totals and the ledger per date.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/Enums.h"
#include "economy/BankData.h"

namespace ringcraft {

class PlayerData;

class BankHandler {
  public:
    // The bank of one game, on that game's player state: the Game builds it beside the game controller, and
    // every booking goes to it while it lives. Its records load on first read. One bank at a time.
    explicit BankHandler(ringcraft::PlayerData& player);
    ~BankHandler();
    BankHandler(const BankHandler&) = delete;
    BankHandler& operator=(const BankHandler&) = delete;

    // The bank of the running game. Asking with none built stops the program with a message: a booking
    // that went nowhere would lose the player's money in silence.
    static BankHandler& Current();

    // True when the player's cash is at least `amount`.
    bool CanAfford(std::int32_t amount);

    // Book an income or a charge: totals, cash, save, cash counter, ledger. The amount is positive; the
    // direction comes from the kind. Affordability is the caller's business.
    void Transaction(BankTransactionIncoming kind, std::int32_t amount);
    void Transaction(BankTransactionOutgoing kind, std::int32_t amount);

    // Books the amount in today's ledger entry; only the two Transaction operations call these.
    void FilterTransaction(BankTransactionIncoming kind, std::int32_t amount);
    void FilterTransaction(BankTransactionOutgoing kind, std::int32_t amount);

    // The process-wide records, loaded on first read. Setting one replaces it and saves it at once.
    ringcraft::BankData& BankData();
    void SetBankData(ringcraft::BankData data);
    ringcraft::FilterBankData& FilterBankData();
    void SetFilterBankData(ringcraft::FilterBankData data);
    // The ledger when it has been loaded already, else null (also with no bank built); reading it this way
    // never loads or writes it.
    static const ringcraft::FilterBankData* LoadedLedger();

    // Today's ledger key: the local date as "dd-MM-yyyy".
    static std::string TodayKey();

    // Run once the player state is loaded: makes the cash and the bank's totals agree. A player state read
    // from its file keeps its cash (a cloud restore brings the player file without the bank) and the
    // difference is booked as Investments; a fresh state (its file damaged or unreadable) takes the bank's
    // total. A bank file that was set aside is rebuilt from the ledger when the ledger reads.
    void AgreeWithCash(bool playerReadFromFile);

    // Drops both cached records so the next use loads again (a new game after the records were deleted).
    void ResetCache();

  private:
    ringcraft::PlayerData& player_;
    std::optional<ringcraft::BankData> bank_;
    std::optional<ringcraft::FilterBankData> filter_;
};

}  // namespace ringcraft
