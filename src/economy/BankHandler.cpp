// Incomes and charges: totals, cash, ledger entry of the day, saving, and the cash counter.
#include "economy/BankHandler.h"

#include <optional>

#include "core/DateTime.h"
#include "core/GameHandler.h"
#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "shell/Shell.h"

namespace ringcraft {

namespace {

struct Cache {
    std::optional<ringcraft::BankData> bank;
    std::optional<ringcraft::FilterBankData> filter;
};

Cache& TheCache() {
    static Cache c;
    return c;
}

// Bare rule tests run without a save store; the records then live in memory only.
bool CanSave() { return SerializationHandler::Attached(); }

void SaveBank(const ringcraft::BankData& data) {
    if (CanSave()) SerializationHandler::SaveBankData(data);  // catches its own failures
}

// A failed ledger write must not take the transaction down with it: the ledger stays in memory and is
// written whole with the next entry.
void SaveFilter(const ringcraft::FilterBankData& data) {
    if (!CanSave()) return;
    try {
        SerializationHandler::SaveFilterBankData(data);
    } catch (const std::exception& e) {
        Log::ErrorF("The ledger could not be saved: {}", e.what());
    }
}

ringcraft::PlayerData* Player() {
    GameHandler* g = GameHandler::Instance();
    return g ? &g->PlayerData() : nullptr;
}

}  // namespace

void BankHandler::AgreeWithCash(bool playerReadFromFile) {
    ringcraft::PlayerData* p = Player();
    if (!p || !CanSave()) return;
    const std::string bankFile = SerializationHandler::bankDataLocation() + "BankData.json";
    const bool bankOnDisk = SerializationHandler::Files().FileExists(bankFile);
    ringcraft::BankData& bank = BankData();
    if (!SerializationHandler::Files().FileExists(bankFile) && bankOnDisk) {
        // Set aside as damaged just now: the ledger per date holds the same bookings.
        ringcraft::BankData rebuilt;
        for (const auto& [date, entry] : FilterBankData().FilterBankTransactions) rebuilt.Accumulate(entry);
        bank = rebuilt;
        SaveBank(bank);
        Log::ErrorF("The bank's totals were rebuilt from the ledger: {}", bank.Net());
    }
    const std::int32_t net = bank.Net();
    if (p->Cash() == net) return;
    if (!playerReadFromFile) {
        Log::ErrorF("The player's cash is taken from the bank: {} (was {})", net, p->Cash());
        p->SetCash(net);
        Shell::Current().CashChanged(net);
        return;
    }
    const std::int32_t diff = SaturatingSub(p->Cash(), net);
    Log::ErrorF("The bank's totals ({}) did not match the cash ({}); the difference is booked as Investments",
                net, p->Cash());
    bank.Add(BankTransactionIncoming::Investments, diff);
    SaveBank(bank);
    FilterTransaction(BankTransactionIncoming::Investments, diff);
}

bool BankHandler::CanAfford(std::int32_t amount) {
    ringcraft::PlayerData* p = Player();
    return p && p->Cash() >= amount;
}

void BankHandler::Transaction(BankTransactionIncoming kind, std::int32_t amount) {
    ringcraft::BankData& bank = BankData();
    bank.Add(kind, amount);
    ringcraft::PlayerData* p = Player();
    std::int32_t cash = SaturatingAdd(p ? p->Cash() : 0, amount);
    if (p) p->SetCash(cash);
    SaveBank(bank);
    Shell::Current().CashChanged(cash);
    FilterTransaction(kind, amount);
}

void BankHandler::Transaction(BankTransactionOutgoing kind, std::int32_t amount) {
    ringcraft::BankData& bank = BankData();
    bank.Add(kind, amount);
    ringcraft::PlayerData* p = Player();
    std::int32_t cash = SaturatingSub(p ? p->Cash() : 0, amount);
    if (p) p->SetCash(cash);
    SaveBank(bank);
    Shell::Current().CashChanged(cash);
    FilterTransaction(kind, amount);
}

void BankHandler::FilterTransaction(BankTransactionIncoming kind, std::int32_t amount) {
    const std::string key = TodayKey();
    ringcraft::FilterBankData& ledger = FilterBankData();
    ledger.Entry(key).Add(kind, amount);
    SaveFilter(ledger);
}

void BankHandler::FilterTransaction(BankTransactionOutgoing kind, std::int32_t amount) {
    const std::string key = TodayKey();
    ringcraft::FilterBankData& ledger = FilterBankData();
    ledger.Entry(key).Add(kind, amount);
    SaveFilter(ledger);
}

ringcraft::BankData& BankHandler::BankData() {
    Cache& c = TheCache();
    if (!c.bank) c.bank = CanSave() ? SerializationHandler::LoadBankData() : ringcraft::BankData{};
    return *c.bank;
}

void BankHandler::SetBankData(ringcraft::BankData data) {
    Cache& c = TheCache();
    c.bank = std::move(data);
    SaveBank(*c.bank);
}

ringcraft::FilterBankData& BankHandler::FilterBankData() {
    Cache& c = TheCache();
    if (c.filter) return *c.filter;
    c.filter = ringcraft::FilterBankData{};
    if (CanSave()) {
        // Loading writes a fresh ledger first when the file is missing; a failing write leaves the fresh one.
        try {
            c.filter = SerializationHandler::LoadFilterBankData();
        } catch (const std::exception& e) {
            Log::ErrorF("The ledger could not be loaded: {}", e.what());
        }
    }
    return *c.filter;
}

void BankHandler::SetFilterBankData(ringcraft::FilterBankData data) {
    Cache& c = TheCache();
    c.filter = std::move(data);
    Log::Debug("Save filter bank data");
    SaveFilter(*c.filter);
}

std::string BankHandler::TodayKey() { return DateTime::Now().ToString("dd-MM-yyyy"); }

const ringcraft::FilterBankData* BankHandler::LoadedLedger() {
    const Cache& c = TheCache();
    return c.filter ? &*c.filter : nullptr;
}

void BankHandler::ResetCache() { TheCache() = Cache{}; }

}  // namespace ringcraft
