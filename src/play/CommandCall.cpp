/*
 * Checks the word count of one line against its command, turns a mismatch into that command's
 * usage error, and reaches the game through the console it runs on.
 */
#include "play/CommandCall.h"

#include "play/ConsoleCommand.h"
#include "play/GameApp.h"
#include "play/ScriptConsole.h"
#include "play/ScriptError.h"

void CommandCall::Need(std::size_t words) const {
    if (line_.Size() != words) FailUsage();
}

void CommandCall::NeedAtLeast(std::size_t words) const {
    if (line_.Size() < words) FailUsage();
}

void CommandCall::FailUsage() const { throw ScriptError{"usage: " + std::string(command_.usage)}; }

std::string CommandCall::Address() const {
    // `click A B` has one word of its own, so Rest(1) gives `A B`.
    const std::size_t own = command_.sub.empty() ? 1 : 2;
    NeedAtLeast(own + 1);
    return std::string(line_.Rest(own));
}

GameApp& CommandCall::App() const { return console_.App(); }

platform::Engine& CommandCall::Engine() const { return console_.App().GetEngine(); }

const ConsoleLookup& CommandCall::Lookup() const { return console_.Lookup(); }
