#pragma once

#include "platform/content/ComponentRegistry.h"

// Registers every component, record and enumeration type that scene files may name: the
// engine's widgets, the character kit and the game's own subsystems.
void RegisterGameTypes(platform::ComponentRegistry& registry);
