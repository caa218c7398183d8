// The front end's tests draw with SDL's offscreen video driver (GL through Mesa's software
// rasteriser) and its dummy audio driver, so they run without a display or a sound card; one
// SDL session and one GL context serve them all.
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "WindowHarness.h"
#include "app/window/GlDevice.h"
#include "app/window/SdlSession.h"

namespace {
std::unique_ptr<GlDevice> device;

// Every shared library loaded so far stays loaded until the process ends: the GL driver that
// the context brought in is then still there when LeakSanitizer reports at exit, so it can name
// the driver's own leaks (and the suppressions of the sanitizer build leave them out).
void KeepLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

class SdlEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        session_ = std::make_unique<SdlSession>(SdlSession::Output::Offscreen);
        device = GlDevice::Offscreen();
        KeepLoadedLibraries();
    }
    void TearDown() override {
        device.reset();
        session_.reset();
    }

private:
    std::unique_ptr<SdlSession> session_;
};
}  // namespace

const GlDevice& windowtest::Device() { return *device; }

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SdlEnvironment);
    return RUN_ALL_TESTS();
}
