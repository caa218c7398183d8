#pragma once

#include "platform/engine/Component.h"

// Recognises a fresh profile and writes the first-run values into it, once, before the
// component's first frame. A profile whose GameFirstRun holds anything but 0 is left alone.
class CreatePlayerPrefab : public platform::Component {
protected:
    void OnStart() override;
};
