/*
 * Tests two services reached through the engine: opening web addresses and running work on the
 * main thread. An accepted address is recorded until it is drained, while a refused one leaves a
 * log line. Posted work waits in a queue that the engine empties at the start of a frame, before
 * start and update steps, so threads can hand over work without touching the tree themselves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "EngineFixture.h"

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class PlatformServicesTest : public EngineTest {};

TEST_F(PlatformServicesTest, OpenUrlAcceptsOnlyWebAddressesAndRecordsThem) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // The scheme may be in either case but something must follow it, and a space or line break
    // anywhere is refused.
    const Case cases[] = {
        {"https://play.example/store/apps/details?id=com.maker.fps", true},
        {"http://maker.example/", true},
        {"HTTPS://MAKER.EXAMPLE/privacy", true},
        {"http://", false},
        {"https://", false},
        {"ftp://maker.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.maker.fps", false},
        {" https://maker.example/", false},
        {"https://maker.example/a b", false},
        {"https://maker.example/\n", false},
        {"", false},
    };
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(engine.App().OpenURL(c.url), c.accepted);
        // Taking the log in each round leaves only the current address's lines to check.
        const Lines log = TakeLog();
        if (c.accepted) {
            expectedOpened.emplace_back(c.url);
            EXPECT_THAT(log, IsEmpty());
        } else {
            EXPECT_THAT(log, ElementsAre(HasSubstr("refused")));
        }
    }
    // Addresses come back in the order opened and unchanged, upper case included.
    EXPECT_EQ(engine.App().DrainOpened(), expectedOpened);
    EXPECT_THAT(engine.App().DrainOpened(), IsEmpty()) << "each address is reported once";
}

TEST_F(PlatformServicesTest, WorkPostedFromAnotherThreadRunsOnTheMainThreadAtTheNextFrameStart) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    StartIn("Menu", [this](Engine&, Scene& s) { AddProbe(Root(s, "Menu"), "menu"); });
    TakeJournal();

    std::thread network([&] {
        for (int i = 0; i < 3; ++i) {
            // The index is captured by value because the loop variable is gone when the work runs.
            engine.MainThread().Post([&, i] {
                ranOn.push_back(std::this_thread::get_id());
                journal.push_back("posted" + std::to_string(i));
                // Posts from inside running work: the drain must take only what was queued when it
                // began, or work that posts itself again would never let the frame go on.
                if (i == 1) engine.MainThread().Post([&] { journal.push_back("posted.later"); });
            });
        }
    });
    // Joining first makes sure all three posts are queued before the frame.
    network.join();
    EXPECT_THAT(journal, IsEmpty()) << "nothing runs until the main loop drains";

    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("posted0", "posted1", "posted2", "menu.start", "menu.update"));
    EXPECT_THAT(ranOn, ElementsAre(mainThread, mainThread, mainThread));
    Frames(1);
    EXPECT_THAT(TakeJournal(), ElementsAre("posted.later", "menu.update")) << "work posted while draining waits a frame";
}

TEST_F(PlatformServicesTest, PostsFromSeveralThreadsWhileFramesRunAreAllRunOnce) {
    constexpr int kThreads = 4;
    constexpr int kPostsEach = 500;
    // A plain int is enough because only posted work changes it, and that runs on the main thread.
    int ran = 0;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kPostsEach; ++i) engine.MainThread().Post([&] { ++ran; });
            // Counted after the thread's last post, so once the main loop sees all four, every
            // post has been queued.
            ++finished;
        });
    }
    while (finished.load() < kThreads) engine.Frame();
    for (auto& t : threads) t.join();
    // Runs the posts that arrived after the last drain in the loop.
    Frames(1);
    EXPECT_EQ(ran, kThreads * kPostsEach);
}

}  // namespace
}  // namespace platform::test
