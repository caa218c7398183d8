#pragma once

#include <string>

namespace platform {

// Where a profile's committed writes become lasting when the frame thread may not wait for it
// and there is no other thread to wait (a browser page, whose lasting storage is IndexedDB and
// answers later, between frames). A save takes every file of the profile's folder as it is when
// the save begins.
class LastingStorage {
public:
    virtual ~LastingStorage() = default;

    // Starts a save. Never called while one is under way.
    virtual void BeginSave() = 0;
    // Whether the save under way has ended: true once, with `failure` left empty when it
    // succeeded, else set to why it did not.
    [[nodiscard]] virtual bool SaveEnded(std::string& failure) = 0;
};

}  // namespace platform
