#pragma once

#include <string>

#include "platform/prefs/LastingStorage.h"

// The profile's lasting storage in a browser page: its folder is a file system in memory mounted
// over IndexedDB (emscripten's IDBFS), and a save copies every file of it that changed into the
// page's IndexedDB, in one IndexedDB transaction, so a tab closed at any moment keeps the folder
// as one save or the one before left it. The page fills the folder from IndexedDB before the
// game starts (page.js).
class IndexedDbStorage final : public platform::LastingStorage {
public:
    void BeginSave() override;
    [[nodiscard]] bool SaveEnded(std::string& failure) override;
};
