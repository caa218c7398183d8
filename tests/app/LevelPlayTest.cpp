// The first level of chapter 1 as a player meets it in the window: Escape and P pause and resume
// through the level's own buttons, a pop-up takes the focus, fingers walk, look and fire, the
// view hides what stands behind a wall, and the fight's feedback shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlayedLevel.h"
#include "ViewProbe.h"
#include "WindowHarness.h"
#include "app/window/CombatFeedback.h"
#include "app/window/LevelRig.h"
#include "app/window/TouchControls.h"
#include "combat/Combatants.h"
#include "combat/enemies/EnemyNpc.h"
#include "combat/player/FpsPlayer.h"
#include "combat/player/PlayerController.h"
#include "combat/weapons/FpsWeapons.h"
#include "combat/weapons/WeaponBehavior.h"
#include "level/GameController.h"
#include "platform/kit/SceneLook.h"
#include "platform/kit/FpsCamera.h"
#include "platform/kit/FpsRig.h"
#include "platform/kit/KitGeometry.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UiButton.h"
#include "profile/StaticKey.h"

namespace windowtest {
namespace {

using platform::Vec3;



// Each case gets a Harness of its own, so one pause cannot leak into the next. The pause must come
// from the level's pause button and not from a shortcut past it, so a probe is hung on that button
// first and checked after the key.
TEST(LevelPlayTest, EscapeAndPPauseThroughThePauseButtonAndResumeOnThePauseScreen) {
    struct Case {
        const char* what;
        SDL_Keycode pause;
        std::function<void(Harness&)> resume;
    };
    const std::vector<Case> cases = {
        {"Escape, then Escape", SDLK_ESCAPE, [](Harness& h) { h.Tap(SDLK_ESCAPE); }},
        {"P, then P", SDLK_p, [](Harness& h) { h.Tap(SDLK_p); }},
        {"Escape, then Enter on the pop-up's focused button", SDLK_ESCAPE, [](Harness& h) { h.Tap(SDLK_RETURN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        PlayedLevel level(h);
        h.Frames(1);
        ASSERT_TRUE(h.FrontEnd().MouseCaptured());
        bool pausedByItsButton = false;
        // The button is found by the name of its handler, kPauseHandler, and not by its place in
        // the scene, so the layout can change freely. The probe has to be added before the key is
        // tapped, while the HUD's buttons are the reachable ones.
        for (platform::UiButton* button : h.FrontEnd().Input().ReachableButtons()) {
            const auto& handlers = button->ListenerDescriptions();
            if (std::find(handlers.begin(), handlers.end(), WindowFrontEnd::kPauseHandler) != handlers.end()) {
                button->AddListener([&pausedByItsButton] { pausedByItsButton = true; }, "probe");
            }
        }
        h.Tap(c.pause);
        h.Frames(1);
        EXPECT_TRUE(pausedByItsButton) << "the pause button's own handlers ran";
        EXPECT_TRUE(level.Paused());
        // Pausing is seen in three places that must agree: the level's own state, a time scale of
        // exactly 0, and a released mouse. Resuming must undo all three, or the game would run on
        // with a free pointer or stand still with a captured one.
        EXPECT_EQ(h.Engine().Clock().TimeScale(), 0.0f);
        EXPECT_FALSE(h.FrontEnd().MouseCaptured()) << "the pointer is the pause screen's";
        c.resume(h);
        h.Frames(1);
        EXPECT_FALSE(level.Paused());
        EXPECT_EQ(h.Engine().Clock().TimeScale(), 1.0f);
        EXPECT_TRUE(h.FrontEnd().MouseCaptured());
        // The HUD back in play is no pop-up: it takes no focus, so Enter pauses nothing.
        h.Tap(SDLK_RETURN);
        h.Frames(1);
        EXPECT_FALSE(level.Paused());
    }
}

// Three fingers with ids of their own take the three jobs: 1 walks, 2 looks, 3 fires. The order
// matters, since the look is worked out from where the walk left the player, and the shots go
// where the look ended.
TEST(LevelPlayTest, FingersWalkLookAndFireAndKillAnEnemyWithTheControlsDrawnOnceATouchIsSeen) {
    Harness h;
    PlayedLevel level(h);
    h.Frames(1);
    // The fire button is taken by its index, so it has to stay first in kButtons. Its centre
    // serves both as the pixel compared and as the place finger 3 presses.
    const TouchControls::Place& fire = TouchControls::kButtons[0];
    const int fx = static_cast<int>(fire.centre.x);
    const int fy = static_cast<int>(fire.centre.y);
    // Rendered before any finger event, so that the same pixel read after the walk can differ only
    // once the touch controls are drawn.
    const Rgb before = PixelAt(h.shot->Render(), fx, fy);

    // The stick: a finger down on the left half, pushed up by the full stick for a second.
    combat::PlayerController& player = level.Controller();
    const Vec3 start = player.Feet();
    level.Finger(SDL_FINGERDOWN, 1, 300.0f, 500.0f);
    // Screen y grows downwards, so taking kStickRadius from it pushes the stick up, which is
    // forward at full deflection.
    level.Finger(SDL_FINGERMOTION, 1, 300.0f, 500.0f - TouchControls::kStickRadius);
    // Sixty frames are one second of game time, so the distance walked should equal walkSpeed
    // itself. The 0.2 leaves room for the frames in which the finger goes down and up.
    h.Frames(60);
    level.Finger(SDL_FINGERUP, 1, 300.0f, 500.0f - TouchControls::kStickRadius);
    h.Frames(1);
    EXPECT_NEAR(platform::Distance(start, player.Feet()), player.walkSpeed, 0.2f) << "a second of walking";
    EXPECT_FALSE(h.FrontEnd().MouseCaptured()) << "fingers hold the level now";
    EXPECT_NE(PixelAt(h.shot->Render(), fx, fy), before) << "the fire button shows once a finger was seen";

    // The look: drags on the right half turn the view onto the enemy's chest, the way a player
    // drags, a part at a time.
    combat::EnemyNpc& enemy = level.Enemy(kOpenEnemy);
    // Degrees the view turns for each pixel dragged. Dividing an angle by it gives the length of
    // the drag, so the test follows a change of the sensitivity or of either constant.
    const float perPixel = TouchControls::kLookPerPixel * platform::FpsRig::Camera(h.Engine()).sensitivity *
                           platform::FpsCamera::kDegreesPerInput;
    level.Finger(SDL_FINGERDOWN, 2, 900.0f, 200.0f);
    // Each pass measures the angle still left from the view as it now stands and drags by that
    // much, so a later pass corrects what an earlier one missed.
    for (int step = 0; step < 4; ++step) {
        const Vec3 toward = combat::Combatants::BodyPartCentre(enemy, "Chest") - player.Eye();
        float turn = platform::NormalizedDegrees(platform::YawOf(toward) - player.ViewYaw());
        // Takes the short way round: a normalized turn of 350 degrees becomes -10, a small drag to
        // the left in place of one nearly all the way round to the right.
        if (turn > 180.0f) turn -= 360.0f;
        const float lift = platform::PitchOf(toward) - player.ViewPitch();
        level.Finger(SDL_FINGERMOTION, 2, 900.0f + turn / perPixel, 200.0f - lift / perPixel);
        h.Frames(1);
        // The finger lifts where the drag ended and comes down again at the starting point. Moving
        // it back while still down would be a drag the other way and would undo the turn.
        level.Finger(SDL_FINGERUP, 2, 900.0f + turn / perPixel, 200.0f - lift / perPixel);
        level.Finger(SDL_FINGERDOWN, 2, 900.0f, 200.0f);
    }
    level.Finger(SDL_FINGERUP, 2, 900.0f, 200.0f);

    // The fire button held until the enemy falls.
    level.Finger(SDL_FINGERDOWN, 3, fire.centre.x, fire.centre.y);
    // At most 120 frames, two seconds of fire, so that a miss ends in a failed check and not in an
    // endless loop.
    for (int frame = 0; frame < 120 && enemy.alive; ++frame) h.Frames(1);
    level.Finger(SDL_FINGERUP, 3, fire.centre.x, fire.centre.y);
    EXPECT_FALSE(enemy.alive) << "killed by the fire button";
    EXPECT_GT(player.RoundsFired(), 0);
    EXPECT_EQ(h.Engine().Prefs().GetInt(StaticKey::LevelKillShot, 0), 1) << "credited to the player";
}

TEST(LevelPlayTest, AFingerOnAHudButtonTapsItAndTheOtherButtonsActAsTheirKeys) {
    Harness h;
    PlayedLevel level(h);
    h.Frames(1);
    // Finds the button's place by its kind, whatever its index, and taps its centre. No frame runs
    // between the tap and the checks that follow, so the button has to act as the event is
    // handled.
    const auto press = [&](TouchControls::Button which) {
        for (const TouchControls::Place& place : TouchControls::kButtons) {
            if (place.button != which) continue;
            level.Finger(SDL_FINGERDOWN, 7, place.centre.x, place.centre.y);
            level.Finger(SDL_FINGERUP, 7, place.centre.x, place.centre.y);
        }
    };
    combat::FpsWeapons& weapons = combat::Combatants::Weapons(h.Engine());
    // Two presses show that Switch goes both ways: the first selects the pistol slot, the second
    // slot 2.
    press(TouchControls::Button::Switch);
    EXPECT_EQ(weapons.currentWeapon, kPistolSlot);
    press(TouchControls::Button::Switch);
    EXPECT_EQ(weapons.currentWeapon, 2);
    // Nothing has been fired in this test, so the rounds left are set by hand before the reload is
    // asked for.
    weapons.WeaponAt(2).bulletsLeft = 10;
    press(TouchControls::Button::Reload);
    EXPECT_TRUE(level.Controller().IsReloading());

    // The HUD's pause button, under a finger, is tapped as a click would.
    const platform::UiButton* pause = nullptr;
    for (platform::UiButton* button : h.FrontEnd().Input().ReachableButtons()) {
        const auto& handlers = button->ListenerDescriptions();
        if (std::find(handlers.begin(), handlers.end(), WindowFrontEnd::kPauseHandler) != handlers.end()) pause = button;
    }
    ASSERT_NE(pause, nullptr);
    // The tap goes to the centre of the box the canvas layout gives the button, so it still hits
    // if the HUD is rearranged.
    const Box box = CanvasLayout::BoxOf(pause->Node());
    level.Finger(SDL_FINGERDOWN, 8, box.CentreX(), box.CentreY());
    level.Finger(SDL_FINGERUP, 8, box.CentreX(), box.CentreY());
    EXPECT_TRUE(level.Paused());
}

TEST(LevelPlayTest, AWallInFrontOfAnEnemyHidesItAndAnEnemyInTheOpenIsSeenWhereItStands) {
    // Behind the high cover: what the probe sees is the cover, in its material's colour.
    {
        Harness h;
        PlayedLevel level(h);
        platform::SceneLook& style = *h.Engine().FindComponent<platform::SceneLook>();
        level.Sight(combat::Combatants::BodyPartCentre(level.Enemy(kCoveredEnemy), "Chest"));
        const Rgb pixel = PixelAt(h.shot->Render(), kProbeX, kProbeY);
        EXPECT_LE(LitDistance(pixel, ToRgb(style.ColorOf("cover"))), 3.0f)
            << "pixel " << pixel.r << " " << pixel.g << " " << pixel.b << ": the cover, not the enemy behind it";
    }
    // In the open: the picture with the enemy differs from the same arena without it, there.
    Harness h;
    PlayedLevel level(h);
    combat::EnemyNpc& enemy = level.Enemy(kOpenEnemy);
    level.Sight(combat::Combatants::BodyPartCentre(enemy, "Chest"));
    // No frame runs between this picture and the next, so nothing has moved and the enemy's node
    // being switched off is the one change between them.
    const Rgb with = PixelAt(h.shot->Render(), kProbeX, kProbeY);
    enemy.Node().SetActive(false);  // a living enemy switched off is not there
    const Rgb without = PixelAt(h.shot->Render(), kProbeX, kProbeY);
    EXPECT_NE(with, without);
}

// Every case starts a level of its own, which is why each kill reads 1 / 3 whatever ran before it.
// The act runs its own frame where it needs one, and the feedback is read straight after it.
TEST(LevelPlayTest, TheFightShowsHitMarkersKillsWhereHurtCameFromAndLowHealth) {
    struct Case {
        const char* what;
        std::function<void(Harness&, PlayedLevel&)> act;
        CombatFeedback::Marker marker;
        std::string kill;
        bool arc;
        float arcDegrees;  // checked when there is an arc
        bool flash;
        bool lowHealth;
    };
    using M = CombatFeedback::Marker;
    // The one frame after the shot lets the feedback take in the round before it is read.
    const auto shoot = [](Harness& h, PlayedLevel& level, const char* part) {
        level.Controller().AimAt(combat::Combatants::BodyPartCentre(level.Enemy(kOpenEnemy), part));
        level.Controller().FireOnce();
        h.Frames(1);
    };
    const std::vector<Case> cases = {
        {"nothing yet", [](Harness&, PlayedLevel&) {}, M::None, "", false, 0.0f, false, false},
        {"a round into the legs", [&](Harness& h, PlayedLevel& l) { shoot(h, l, "Legs"); }, M::Body, "", false, 0.0f, false, false},
        {"a round into the head, killing", [&](Harness& h, PlayedLevel& l) { shoot(h, l, "NeckHead"); }, M::Head, "HEADSHOT  1 / 3",
         false, 0.0f, false, false},
        {"a round into the sky", [](Harness& h, PlayedLevel& l) {
             l.Controller().LookAt(0.0f, 60.0f);
             l.Controller().FireOnce();
             h.Frames(1);
         },
         M::None, "", false, 0.0f, false, false},
        {"an enemy killed by the kit",
         [](Harness& h, PlayedLevel&) { combat::Combatants::KillEnemy(h.Engine(), 1, "Chest", 10.0f, nullptr); }, M::None,
         "ENEMY DOWN  1 / 3", false, 0.0f, false, false},
        {"a shot from the player's right",
         [](Harness& h, PlayedLevel& l) {
             // Yaw 0 looks along +z with +x on the right, so a source 10 along +x lies 90 degrees
             // round from the view.
             l.Controller().LookAt(0.0f, 0.0f);
             combat::Combatants::PlayerPart(h.Engine()).ApplyDamageFrom(5.0f, l.Controller().Eye() + Vec3{10.0f, 0.0f, 0.0f});
         },
         M::None, "", true, 90.0f, false, false},
        {"a shot from behind",
         [](Harness& h, PlayedLevel& l) {
             // Yaw 90 looks along +x, so a source 10 along -x is straight behind, at 180 degrees.
             // Turning the player first shows that the arc is measured from the view and not from
             // the world's axes.
             l.Controller().LookAt(90.0f, 0.0f);
             combat::Combatants::PlayerPart(h.Engine()).ApplyDamageFrom(5.0f, l.Controller().Eye() - Vec3{10.0f, 0.0f, 0.0f});
         },
         M::None, "", true, 180.0f, false, false},
        {"hurt from nowhere, down to 40", [](Harness& h, PlayedLevel&) { combat::Combatants::HurtPlayer(h.Engine(), 60.0f); }, M::None,
         "", false, 0.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        PlayedLevel level(h);
        h.Frames(1);
        c.act(h, level);
        const CombatFeedback::Shown shown = level.Feedback();
        EXPECT_EQ(shown.marker, c.marker);
        EXPECT_EQ(shown.kill, c.kill);
        EXPECT_EQ(shown.damageArc, c.arc);
        // Only the size of the angle is compared. Straight behind may read as 180 or -180, and
        // both are right; the sign, left or right, is not covered here.
        if (c.arc) {
            EXPECT_NEAR(std::abs(shown.damageDegrees), c.arcDegrees, 1.0f);
        }
        EXPECT_EQ(shown.damageFlash, c.flash);
        EXPECT_EQ(shown.lowHealth, c.lowHealth);
        h.shot->Render();
        EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty());
        // Each piece fades with game time.
        h.Frames(static_cast<int>(std::ceil(std::max(CombatFeedback::kKillSeconds, CombatFeedback::kDamageSeconds) * 60.0)) + 1);
        // The wait was the longer of the kill and damage times in sixtieths of a second, rounded
        // up, plus one frame. The hit marker has no time of its own in that sum, so it must not
        // outlast both. Low health is not among the fading pieces checked.
        const CombatFeedback::Shown later = level.Feedback();
        EXPECT_EQ(later.marker, M::None);
        EXPECT_EQ(later.kill, "");
        EXPECT_FALSE(later.damageArc || later.damageFlash);
    }
}

// The reason must stay empty until the failed screen is up, then name the cause, and its text must
// fit kReasonBox at the size it is drawn.
TEST(LevelPlayTest, TheReasonALevelFailedShowsBesideTheFailedScreenAndFitsItsBox) {
    struct Case {
        const char* what;
        std::function<void(Harness&, PlayedLevel&)> fail;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"killed", [](Harness& h, PlayedLevel&) { combat::Combatants::HurtPlayer(h.Engine(), 500.0f); }, "YOU WERE KILLED"},
        {"out of time", [](Harness&, PlayedLevel& level) { level.Game().levelTime = 0.05f; }, "THE TIME RAN OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        PlayedLevel level(h);
        h.Frames(1);
        c.fail(h, level);
        // Checked before any frame has run since the failure was set up.
        EXPECT_EQ(level.Feedback().failReason, "") << "not before the failed screen";
        // Waits out the result screen's delay with 10 frames to spare. The out of time case needs
        // some of them, as its 0.05 s left on the clock take 3 frames to run down.
        h.Frames(static_cast<int>(GameController::kResultScreenDelaySeconds * 60.0f) + 10);
        ASSERT_TRUE(level.Game().gameFailScreen->ActiveInHierarchy());
        EXPECT_EQ(level.Feedback().failReason, c.reason);
        const auto fit = h.FrontEnd().Fonts().Fit(c.reason, static_cast<int>(CombatFeedback::kReasonPixels),
                                                  CombatFeedback::kReasonBox.w, CombatFeedback::kReasonBox.h);
        EXPECT_TRUE(fit.fits) << fit.width << " x " << fit.height;
        h.shot->Render();
        EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty());
    }
}

TEST(LevelPlayTest, EachGunClassLooksItsOwnAndKicksWithEachRound) {
    Harness h;
    PlayedLevel level(h);
    h.Frames(1);
    level.Controller().LookAt(0.0f, 60.0f);  // the sky behind the gun, the same for both
    // Samples every sixth pixel of the lower right area where the gun is drawn: 30 rows of 50, or
    // 1500 colours. With the view held still on the sky, a difference between two samples comes
    // from the gun.
    const auto gunPixels = [&] {
        SDL_Surface& surface = h.shot->Render();
        std::vector<Rgb> pixels;
        for (int y = 420; y < 600; y += 6) {
            for (int x = 700; x < 1000; x += 6) pixels.push_back(PixelAt(surface, x, y));
        }
        return pixels;
    };
    const auto rifle = gunPixels();
    EXPECT_EQ(h.FrontEnd().View().Gun().Shown(), combat::WeaponBehavior::WeaponClass::Rifle);
    h.Tap(SDLK_2);
    h.Frames(30);  // the new gun comes up
    const auto pistol = gunPixels();
    EXPECT_EQ(h.FrontEnd().View().Gun().Shown(), combat::WeaponBehavior::WeaponClass::Pistol);
    EXPECT_NE(rifle, pistol);

    EXPECT_EQ(h.FrontEnd().View().Gun().Kick(), 0.0f);
    level.Controller().FireOnce();
    h.Frames(1);
    // The picture is drawn before Kick is read, here and after the rest below, so that the value
    // belongs to the current frame.
    h.shot->Render();
    EXPECT_GT(h.FrontEnd().View().Gun().Kick(), 0.5f) << "kicked by the round";
    h.Frames(30);
    h.shot->Render();
    // Exactly 0 is expected, so the kick has to end within these 30 frames, half a second, and not
    // merely fade towards nothing.
    EXPECT_EQ(h.FrontEnd().View().Gun().Kick(), 0.0f) << "and back at rest";
}

TEST(LevelPlayTest, AnEnemyWalksWhenItMovesAndRaisesItsRifleToFight) {
    Harness h;
    // Here the enemies have to act on their own, so the level is started with enemiesAct set;
    // without it there would be no attack or hunt to watch.
    PlayedLevel level(h, {.enemiesAct = true, .autoFire = std::nullopt});
    combat::EnemyNpc& enemy = level.Enemy(kOpenEnemy);
    // Asks again on every call, as the motion changes from picture to picture; a value kept from
    // the start would go stale.
    const auto motion = [&] { return h.FrontEnd().View().Enemies().MotionOf(kOpenEnemy); };
    h.shot->Render();
    EXPECT_EQ(motion().walking, 0.0f) << "it stands at the start";
    EXPECT_EQ(motion().aiming, 0.0f);
    // Seen, it turns to fight: the rifle comes up.
    level.Controller().LookAt(platform::YawOf(enemy.Feet() - level.Controller().Feet()), 0.0f);
    // Gives the enemy up to 120 frames, two seconds, to reach its attack, and draws every tenth so
    // that the view keeps up with it.
    for (int i = 0; i < 12 && enemy.State() != combat::EnemyState::Attack; ++i) {
        h.Frames(10);
        h.shot->Render();
    }
    // An assertion, since the rifle's pose means nothing if the enemy never came to fight.
    ASSERT_EQ(enemy.State(), combat::EnemyState::Attack);
    h.Frames(20);
    h.shot->Render();
    EXPECT_GT(motion().aiming, 0.5f);
    // Out of its sight it hunts the player down: it walks.
    level.Controller().Node().position = enemy.Feet() + Vec3{0.0f, 0.0f, -40.0f};
    // Up to 240 frames, four seconds, for the enemy to lose the player and set off; the state is
    // printed if it never walks.
    for (int i = 0; i < 24 && motion().walking < 0.5f; ++i) {
        h.Frames(10);
        h.shot->Render();
    }
    EXPECT_GT(motion().walking, 0.5f) << "state " << combat::EnemyStateName(enemy.State());
}

// Pins the burst to the exact frame: none one frame before the fuse runs out, one when it does.
TEST(LevelPlayTest, AGrenadesBurstIsDrawnWhereItLies) {
    Harness h;
    PlayedLevel level(h);
    combat::WeaponBehavior& grenade = combat::Combatants::Weapons(h.Engine()).WeaponAt(combat::FpsWeapons::kGrenadeSlot);
    // The slot needs both the weapon and a round for G to throw one.
    grenade.haveWeapon = true;
    grenade.ammo = 1;
    h.Frames(1);
    // Looking steeply down keeps the throw short, so the grenade comes to lie near the player.
    level.Controller().LookAt(0.0f, -60.0f);
    h.Tap(SDLK_g);
    // The fuse in whole frames at 60 a second: 2.5 s would be 150. Rounding, not cutting off,
    // keeps a float just under a whole number from losing a frame.
    const int fuse = static_cast<int>(std::lround(grenade.fuseTime * 60.0f));
    h.shot->Render();
    h.Frames(fuse - 1);
    h.shot->Render();
    EXPECT_EQ(h.FrontEnd().View().Grenades().BurstsShowing(h.Engine().Clock().Time()), 0) << "still in flight";
    h.Frames(1);
    h.shot->Render();
    EXPECT_EQ(h.FrontEnd().View().Grenades().BurstsShowing(h.Engine().Clock().Time()), 1);
    EXPECT_TRUE(h.FrontEnd().Painter().Problems().empty());
}

}  // namespace
}  // namespace windowtest
