// Incomes and charges: totals, cash, ledger entry of the day, saving, and the cash counter.
#include "economy/BankHandler.h"

#include "core/DateTime.h"
#include "core/PlayerData.h"
#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "platform/Log.h"
#include "shell/Shell.h"

namespace ringcraft {

namespace {

// Books money in three places that have to agree: the totals per kind, the player's cash and the
// ledger entry of the day. A transaction updates the totals and the cash in memory, saves the
// totals, tells the shell the new cash, and books the ledger last. Totals and ledger are loaded on
// first access and cached in the handler. One handler at a time is registered in g_bank, through
// which Current reaches it.
BankHandler* g_bank = nullptr;

void SaveBank(const ringcraft::BankData& data) {
    SerializationHandler::SaveBankData(data);  // catches its own failures
}

// A failed ledger write must not take the transaction down with it: the ledger stays in memory and is
// written whole with the next entry.
void SaveFilter(const ringcraft::FilterBankData& data) {
    try {
        SerializationHandler::SaveFilterBankData(data);
    } catch (const std::exception& e) {
        Log::ErrorF("The ledger could not be saved: {}", e.what());
    }
}

}  // namespace

BankHandler::BankHandler(ringcraft::PlayerData& player) : player_(player) {
    if (g_bank) Log::Fatal("A second bank was built while one was running");
    g_bank = this;
}

BankHandler::~BankHandler() {
    // The comparison keeps a handler that isn't the registered one from unregistering the one that
    // is.
    if (g_bank == this) g_bank = nullptr;
}

BankHandler& BankHandler::Current() {
    if (!g_bank) Log::Fatal("A booking reached the bank before the Game built one");
    return *g_bank;
}

// Reconciles the cash with the net of the totals. If the player was read from a file, the cash
// wins and the totals are corrected; otherwise the totals win and the cash is replaced.
void BankHandler::AgreeWithCash(bool playerReadFromFile) {
    ringcraft::PlayerData* p = &player_;
    const std::string bankFile = SerializationHandler::bankDataLocation() + "BankData.json";
    // Has to be read before BankData() is called, because that call may load the file and set it
    // aside as damaged. Present before and gone after is the sign to rebuild; a file that was
    // never there doesn't trigger it.
    const bool bankOnDisk = SerializationHandler::Files().FileExists(bankFile);
    ringcraft::BankData& bank = BankData();
    if (!SerializationHandler::Files().FileExists(bankFile) && bankOnDisk) {
        // Set aside as damaged just now: the ledger per date holds the same bookings.
        ringcraft::BankData rebuilt;
        for (const auto& [date, entry] : FilterBankData().FilterBankTransactions) rebuilt.Accumulate(entry);
        // Assigns through the reference, so the cached totals themselves are replaced and the
        // comparison below uses the rebuilt ones.
        bank = rebuilt;
        SaveBank(bank);
        Log::ErrorF("The bank's totals were rebuilt from the ledger: {}", bank.Net());
    }
    const std::int32_t net = bank.Net();
    if (p->Cash() == net) return;
    if (!playerReadFromFile) {
        // Logged before SetCash, while the old amount can still be read.
        Log::ErrorF("The player's cash is taken from the bank: {} (was {})", net, p->Cash());
        p->SetCash(net);
        Shell::Current().CashChanged(net);
        return;
    }
    const std::int32_t diff = SaturatingSub(p->Cash(), net);
    Log::ErrorF("The bank's totals ({}) did not match the cash ({}); the difference is booked as Investments",
                net, p->Cash());
    // Booked by hand and not through Transaction, which would move the cash as well and keep the
    // gap open. With cash 12,000 and net 10,000, 2,000 is added to Investments and the net becomes
    // 12,000.
    bank.Add(BankTransactionIncoming::Investments, diff);
    SaveBank(bank);
    FilterTransaction(BankTransactionIncoming::Investments, diff);
}

// Cash equal to the amount is enough. Transaction doesn't make this check itself, so a caller that
// must not overspend asks here first, as AddEventCount does.
bool BankHandler::CanAfford(std::int32_t amount) { return player_.Cash() >= amount; }

void BankHandler::Transaction(BankTransactionIncoming kind, std::int32_t amount) {
    // The type is written with its namespace because inside this class plain BankData names the
    // method.
    ringcraft::BankData& bank = BankData();
    bank.Add(kind, amount);
    ringcraft::PlayerData& p = player_;
    const std::int32_t cash = SaturatingAdd(p.Cash(), amount);
    p.SetCash(cash);
    SaveBank(bank);
    Shell::Current().CashChanged(cash);
    FilterTransaction(kind, amount);
}

void BankHandler::Transaction(BankTransactionOutgoing kind, std::int32_t amount) {
    ringcraft::BankData& bank = BankData();
    bank.Add(kind, amount);
    ringcraft::PlayerData& p = player_;
    // Mirrors what Add does to the totals: paying 5,000 from 12,000 leaves 7,000 in cash and
    // lowers the total of the kind by 5,000.
    const std::int32_t cash = SaturatingSub(p.Cash(), amount);
    p.SetCash(cash);
    SaveBank(bank);
    Shell::Current().CashChanged(cash);
    FilterTransaction(kind, amount);
}

void BankHandler::FilterTransaction(BankTransactionIncoming kind, std::int32_t amount) {
    const std::string key = TodayKey();
    ringcraft::FilterBankData& ledger = FilterBankData();
    // The first booking of a day creates its entry with zeros; later ones add to it.
    ledger.Entry(key).Add(kind, amount);
    SaveFilter(ledger);
}

void BankHandler::FilterTransaction(BankTransactionOutgoing kind, std::int32_t amount) {
    const std::string key = TodayKey();
    ringcraft::FilterBankData& ledger = FilterBankData();
    ledger.Entry(key).Add(kind, amount);
    SaveFilter(ledger);
}

// Callers get a reference into the cache, so changes through it count at once but reach the disk
// only with SaveBank. ResetCache invalidates such references.
ringcraft::BankData& BankHandler::BankData() {
    BankHandler& b = *this;
    if (!b.bank_) b.bank_ = SerializationHandler::LoadBankData();
    return *b.bank_;
}

// Replaces the totals and saves them, leaving cash and ledger untouched; AgreeWithCash is what
// brings cash and totals together again.
void BankHandler::SetBankData(ringcraft::BankData data) {
    BankHandler& b = *this;
    b.bank_ = std::move(data);
    SaveBank(*b.bank_);
}

ringcraft::FilterBankData& BankHandler::FilterBankData() {
    BankHandler& b = *this;
    if (b.filter_) return *b.filter_;
    // Set before loading, so that if the load throws, a usable ledger is already in place. Later
    // calls then return it without trying the file again.
    b.filter_ = ringcraft::FilterBankData{};
    // Loading writes a fresh ledger first when the file is missing; a failing write leaves the fresh one.
    try {
        b.filter_ = SerializationHandler::LoadFilterBankData();
    } catch (const std::exception& e) {
        Log::ErrorF("The ledger could not be loaded: {}", e.what());
    }
    return *b.filter_;
}

void BankHandler::SetFilterBankData(ringcraft::FilterBankData data) {
    BankHandler& b = *this;
    b.filter_ = std::move(data);
    Log::Debug("Save filter bank data");
    SaveFilter(*b.filter_);
}

// With the day first, keys don't sort by date as text; the ledger relies on the order of insertion
// instead.
std::string BankHandler::TodayKey() { return DateTime::Now().ToString("dd-MM-yyyy"); }

// Doesn't trigger a load: the result is null when no bank is running or its ledger hasn't been
// accessed yet.
const ringcraft::FilterBankData* BankHandler::LoadedLedger() {
    return g_bank && g_bank->filter_ ? &*g_bank->filter_ : nullptr;
}

// Writes nothing; the next access loads from disk again.
void BankHandler::ResetCache() {
    BankHandler& b = *this;
    b.bank_.reset();
    b.filter_.reset();
}

}  // namespace ringcraft
