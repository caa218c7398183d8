#include <cmath>
#include <limits>

#include "KitBody.h"
#include "platform/kit/BodyPart.h"

namespace kittest {
namespace {

using platform::Vec3;

TEST(FpsCameraTest, LookTurnsByTheSensitivityWithPitchHeldShortOfVertical) {
    KitBody body;
    struct Case {
        float horizontal, vertical;
        float wantYaw, wantPitch;
    };
    // sensitivity 5: half a degree per unit of input
    const Case cases[] = {
        {20.0f, 10.0f, 10.0f, 5.0f},
        {-40.0f, 400.0f, 350.0f, platform::FpsCamera::kMaxPitch},
        {700.0f, -1000.0f, 340.0f, -platform::FpsCamera::kMaxPitch},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 340.0f, -platform::FpsCamera::kMaxPitch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << ", " << c.vertical);
        body.camera->Look(c.horizontal, c.vertical);
        EXPECT_NEAR(body.camera->yaw, c.wantYaw, 1e-3f);
        EXPECT_FLOAT_EQ(body.camera->pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(body.camera->Node().rotation.x, -c.wantPitch);
    }
}

// The camera turns within the player object, which the level turns (and whatever holds it): the
// view's heading is the sum, and a heading asked for turns the camera by what is left.
TEST(PlayerViewTest, TheHeadingAddsTheTurnsAboveTheCameraAndLookAtTurnsOnlyTheCamera) {
    struct Case {
        const char* name;
        float worldTurn, bodyTurn, cameraYaw;
        float wantYaw;        // the view's heading
        float lookAt;         // a heading then asked for
        float wantCameraYaw;  // the camera's own angle after it
    };
    const Case cases[] = {
        {"nothing turned", 0.0f, 0.0f, 0.0f, 0.0f, 90.0f, 90.0f},
        {"the body turned", 0.0f, 30.0f, 10.0f, 40.0f, 90.0f, 60.0f},
        {"both turned past a full turn", 300.0f, 100.0f, 0.0f, 40.0f, 0.0f, 320.0f},
        {"turned back", 0.0f, -90.0f, 0.0f, 270.0f, 270.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitBody body;
        body.world->rotation.y = c.worldTurn;
        body.player->rotation.y = c.bodyTurn;
        body.camera->SetAngles(c.cameraYaw, 0.0f);
        EXPECT_NEAR(body.View().Yaw(), c.wantYaw, 1e-3f);
        body.View().LookAt(c.lookAt, 10.0f);
        EXPECT_NEAR(body.camera->yaw, c.wantCameraYaw, 1e-3f);
        EXPECT_NEAR(body.View().Yaw(), std::fmod(c.lookAt, 360.0f), 1e-3f);
        EXPECT_FLOAT_EQ(body.View().Pitch(), 10.0f);
    }
}

TEST(PlayerViewTest, AimAtLooksFromTheEyeAtThePoint) {
    KitBody body;
    body.world->position = {2.0f, 0.0f, 0.0f};
    const platform::PlayerView view = body.View();
    EXPECT_EQ(view.Eye(), (Vec3{2.0f, 1.6f, 0.0f}));
    view.AimAt({12.0f, 11.6f, 0.0f});  // 10 along +x, 10 up
    EXPECT_NEAR(view.Yaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(view.Pitch(), 45.0f, 1e-3f);
    const Vec3 forward = view.Forward();
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.y, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    view.AimAt(view.Eye());  // no direction: the view stays
    EXPECT_NEAR(view.Yaw(), 90.0f, 1e-3f);
}

// Without a camera, or with one at the player object's own place, the eye is at the default
// height; without one the view cannot turn.
TEST(PlayerViewTest, WithoutACameraTheViewLooksAlongTheBodyFromTheDefaultEye) {
    KitBody body;
    body.player->rotation.y = 45.0f;
    const platform::PlayerView bare{*body.player, nullptr};
    EXPECT_EQ(bare.Eye(), (Vec3{0.0f, platform::PlayerView::kDefaultEyeHeight, 0.0f}));
    bare.LookAt(180.0f, 20.0f);
    EXPECT_FLOAT_EQ(bare.Yaw(), 45.0f);
    EXPECT_FLOAT_EQ(bare.Pitch(), 0.0f);

    body.camera->Node().position = {0.5f, 0.0f, 0.0f};
    EXPECT_EQ(body.View().Eye(), (Vec3{0.5f, platform::PlayerView::kDefaultEyeHeight, 0.0f}));
}

TEST(BodyPartTest, NamesAreReadInOnePlace) {
    using Kind = platform::BodyPart::Kind;
    const std::pair<const char*, Kind> cases[] = {
        {"NeckHead", Kind::Head}, {"head", Kind::Head}, {"Neck", Kind::Head},  {"Chest", Kind::Chest},
        {"Torso", Kind::Chest},   {"Legs", Kind::Legs}, {"LeftFoot", Kind::Legs}, {"feet", Kind::Legs},
        {"", Kind::Chest},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(platform::BodyPart::KindOf(name), kind) << name;
}

}  // namespace
}  // namespace kittest
