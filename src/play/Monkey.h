#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

class GameApp;

// A tester's random walk through the game: it presses visible buttons, the back key, lets time
// pass, plays levels with the kit's player inputs, and finishes, closes, starves and misdelivers
// adverts, in proportions a tester sets. Every event is a console line, run as `fpsgame run`
// runs it, so a walk that breaks hands back the lines that broke it as a script.
//
// After every event it checks what must always hold (Invariants). A walk ends at its last event,
// or at the first broken invariant or refused line.
class Monkey {
public:
    // How often each kind of event comes, relative to the others (0: never).
    struct Mix {
        int press = 35;
        int back = 5;
        int wait = 20;
        int kit = 30;
        int ads = 10;
    };
    struct Options {
        std::uint64_t seed = 1;
        long long events = 1000;
        Mix mix;
        std::ostream* trace = nullptr;  // each line as it runs, flushed (to find a crash's last step)
    };
    struct Result {
        long long events = 0;          // events run
        std::optional<std::string> broken;  // what broke, with the event number
        std::vector<std::string> lines;     // the walk so far: a script for `fpsgame run`
    };

    // The game must be started (GameApp::Start) on the seed of the options.
    Monkey(GameApp& app, Options options);
    Result Run();
    // `fpsgame monkey`: runs the walk and prints its end on `out`: the events run, or what broke
    // and the walk up to it as a script for `fpsgame run --fresh --seed SEED`. Returns the exit
    // code: 0 nothing broke, 1 something did.
    static int Report(const Result& result, const Options& options, std::ostream& out);

    // What must always hold, one line per fault found: exactly one menu screen visible, no
    // negative balance, no more stars than the levels hold, the equipped guns owned, each quest
    // reward and each advert reward granted once, accuracy within 0..100, no stored NaN, the
    // time scale 0 or 1.
    [[nodiscard]] static std::vector<std::string> Invariants(GameApp& app);

private:
    struct Impl;
    GameApp& app_;
    Options options_;
};
