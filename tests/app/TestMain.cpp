// The front end's tests draw with SDL's dummy drivers, so they run without a display or a
// sound card; one SDL session serves them all.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "app/window/SdlSession.h"

namespace {
class SdlEnvironment : public ::testing::Environment {
public:
    void SetUp() override { session_ = std::make_unique<SdlSession>(SdlSession::Output::Offscreen); }
    void TearDown() override { session_.reset(); }

private:
    std::unique_ptr<SdlSession> session_;
};
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SdlEnvironment);
    return RUN_ALL_TESTS();
}
