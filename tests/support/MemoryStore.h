// An in-memory save store and preferences attached for as long as the object lives: a rule test that
// saves records without a Game hands them this, as the Game hands them its own.
#pragma once
#include <memory>
#include <string>

#include "persistence/SerializationHandler.h"
#include "platform/FileStore.h"
#include "platform/Preferences.h"

namespace ringcraft::testing {

class MemoryStore {
  public:
    explicit MemoryStore(const std::string& dataDir = "/bare") {
        SerializationHandler::Attach(*files_, prefs_, dataDir);
    }
    ~MemoryStore() { SerializationHandler::Detach(); }
    MemoryStore(const MemoryStore&) = delete;
    MemoryStore& operator=(const MemoryStore&) = delete;

    FileStore& files() { return *files_; }
    Preferences& prefs() { return prefs_; }

  private:
    std::unique_ptr<FileStore> files_ = MakeMemoryFileStore();
    Preferences prefs_;
};

}  // namespace ringcraft::testing
