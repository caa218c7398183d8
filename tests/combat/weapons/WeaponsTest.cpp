/*
 * Checks weapons from single counts up to whole shots: reload arithmetic, slot choice, range, fire
 * rate, spread, pellets and sound. Most tests pose a KitScene, run one frame so that the start
 * steps are done, set up the gun in slot 2, fire through the controller, and then read the clip,
 * the enemy's hit points and the last shot. Frames stand for time at 60 a second, so the frame
 * counts between shots must cover the gun's interval. Table tests build a new scene or weapon for
 * each case, so no case inherits another's ammunition or damage.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "KitScene.h"
#include "combat/Combatants.h"
#include "platform/kit/AudioSource.h"

namespace kittest {
namespace {

using combat::FpsWeapons;
using platform::Vec3;

TEST_F(KitTest, FiringSpendsTheClipAndReloadsFromSpareAmmunition) {
    struct Case {
        const char* name;
        int clip, perClip, spare, shots;
        int wantRounds, wantClip, wantSpare;
    };
    // In the first row three shots empty the clip, and the reload moves 3 of the 5 spare rounds,
    // leaving 3 and 2. In the fourth the empty clip first takes both spare rounds, then fires one,
    // leaving 1 and 0. In the third the second pull finds nothing to fire, so only one round
    // counts.
    const Case cases[] = {
        {"emptying the clip reloads it", 3, 3, 5, 3, 3, 3, 2},
        {"reload takes what spare is left", 2, 6, 3, 2, 2, 3, 0},
        {"no spare: the empty clip stays empty", 1, 3, 0, 2, 1, 0, 0},
        {"an empty clip reloads before the shot", 0, 3, 2, 1, 1, 1, 0},
        {"nothing at all: no shot", 0, 3, 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitScene scene;
        scene.Blindfold();
        scene.RunFrames(1);
        scene.Arm(2, c.clip, c.perClip, c.spare, 1.0f, 100.0f);
        scene.enemy0->hitPoints = 1000.0f;
        for (int i = 0; i < c.shots; ++i) {
            scene.ShootAt(*scene.enemy0, "Chest");
            scene.RunFrames(6);  // past the gun's interval
        }
        EXPECT_EQ(scene.controller->RoundsFired(), c.wantRounds);
        EXPECT_EQ(scene.Weapon(2).bulletsLeft, c.wantClip);
        EXPECT_EQ(scene.Weapon(2).ammo, c.wantSpare);
        // Each round does 1 damage, so the hit points lost count the rounds that landed.
        EXPECT_FLOAT_EQ(scene.enemy0->hitPoints, 1000.0f - static_cast<float>(c.wantRounds));
    }
}

TEST_F(KitTest, ShotBeyondTheWeaponsRangeSpendsARoundAndMisses) {
    // Enemy0's chest is 10 units from the eye, straight across.
    kit.Blindfold();
    kit.RunFrames(1);
    // Half a unit short of the chest. The shot still costs a round, 3 down to 2, but reports no
    // enemy hit.
    kit.Weapon(2).range = 9.5f;
    kit.ShootAt(*kit.enemy0, "Chest");
    EXPECT_EQ(kit.Weapon(2).bulletsLeft, 2);
    EXPECT_FLOAT_EQ(kit.enemy0->hitPoints, 100.0f);
    EXPECT_FALSE(kit.controller->LastShot().hitEnemy);
    kit.RunFrames(6);
    kit.Weapon(2).range = 10.5f;
    kit.ShootAt(*kit.enemy0, "Chest");
    EXPECT_FLOAT_EQ(kit.enemy0->hitPoints, 70.0f);
    EXPECT_TRUE(kit.controller->LastShot().hitEnemy);
    EXPECT_EQ(kit.controller->LastShot().part, "Chest");
}

TEST_F(KitTest, BadInputIsIgnoredAndSpendsNothing) {
    kit.Blindfold();
    kit.RunFrames(1);
    const Vec3 feet = kit.controller->Feet();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad angle is enough for the call to be dropped. NaN compares unequal even to itself, so
    // a bad value that leaked into the view or the position would fail the checks below.
    kit.controller->LookAt(nan, 0.0f);
    kit.controller->LookAt(0.0f, inf);
    EXPECT_FLOAT_EQ(kit.controller->ViewYaw(), 0.0f);
    kit.controller->SetInput({nan, inf, nan, -inf, false});
    kit.RunFrames(10);
    EXPECT_EQ(kit.controller->Feet(), feet);
    EXPECT_FLOAT_EQ(kit.controller->ViewYaw(), 0.0f);
    EXPECT_EQ(kit.Weapon(2).bulletsLeft, 3);
    EXPECT_EQ(kit.Weapon(FpsWeapons::kGrenadeSlot).ammo, 2);
}

TEST(WeaponBehaviorTest, ReloadMovesOnlyWhatFitsAndSurvivesBadCounts) {
    struct Case {
        int clip, perClip, spare;
        int wantClip, wantSpare;
    };
    // The first row has room for 5, so 10 spare become 5. A clip of -2 takes 6 rounds and not 8,
    // leaving 4. A negative clip size or a negative spare count moves nothing. In the row of
    // largest ints the whole spare moves across, and the sums must not overflow on the way.
    const Case cases[] = {
        {1, 6, 10, 6, 5},
        {6, 6, 10, 6, 10},
        {8, 6, 10, 8, 10},  // a clip above its size is left alone
        {-2, 6, 10, 6, 4},  // a negative clip counts as empty
        {0, -5, 10, 0, 10},
        {0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 0},
        {0, 6, -3, 0, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << "/" << c.perClip << " + " << c.spare);
        combat::WeaponBehavior weapon;
        weapon.bulletsLeft = c.clip;
        weapon.bulletsPerClip = c.perClip;
        weapon.ammo = c.spare;
        weapon.Reload();
        EXPECT_EQ(weapon.bulletsLeft, c.wantClip);
        EXPECT_EQ(weapon.ammo, c.wantSpare);
    }
}

TEST_F(KitTest, OnlyOwnedWeaponsCanBeTakenInHand) {
    kit.RunFrames(1);
    ASSERT_EQ(kit.weapons->currentWeapon, 2);
    struct Case {
        int slot;
        bool taken;
    };
    // Slot 3 exists but is not owned; -1 and 11 lie on either side of the list's slots 0 to 10.
    const Case cases[] = {{3, false}, {4, true}, {-1, false}, {11, false}, {FpsWeapons::kGrenadeSlot, true}, {2, true}};
    int inHand = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(kit.controller->SwitchTo(c.slot), c.taken);
        // A refused switch must leave the earlier weapon in hand, so the expected slot moves only
        // when one is taken.
        if (c.taken) inHand = c.slot;
        EXPECT_EQ(kit.weapons->currentWeapon, inHand);
        EXPECT_EQ(kit.weapons->CurrentWeaponBehavior(), &kit.Weapon(inHand));
    }
}

TEST(FpsWeaponsStartTest, StartTakesTheFirstWeaponIfOwnedElseTheFirstOwned) {
    struct Case {
        const char* name;
        int firstWeapon;
        bool ownNone;
        int wantInHand;
    };
    const Case cases[] = {
        {"first weapon owned", 4, false, 4},
        {"first weapon not owned", 3, false, 2},
        {"first weapon outside the list", 40, false, 2},
        {"nothing owned", 2, true, FpsWeapons::kNoWeapon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitScene scene;
        // Must be set before the first frame, since the start picks the weapon in hand then. The
        // same goes for the ownership cleared below.
        scene.weapons->firstWeapon = c.firstWeapon;
        if (c.ownNone) {
            for (int slot = 0; slot < scene.weapons->SlotCount(); ++slot) scene.Weapon(slot).haveWeapon = false;
        }
        scene.RunFrames(1);
        EXPECT_EQ(scene.weapons->currentWeapon, c.wantInHand);
        if (c.ownNone) {
            EXPECT_EQ(scene.weapons->CurrentWeaponBehavior(), nullptr);
            scene.ShootAt(*scene.enemy0, "Chest");
            EXPECT_EQ(scene.controller->RoundsFired(), 0);
            // With no weapon in hand the shot is dropped. This differs from a shot asked for
            // during a reload, which stays pending until the clip is full.
            EXPECT_FALSE(scene.controller->FireOncePending());
        }
    }
}

TEST_F(KitTest, WeaponAtIsCheckedWithAClearMessage) {
    // Empties a slot inside the list, so that a hole and an index out of range can be told apart
    // by their messages. WeaponAt throws for both, while SelectWeapon answers the hole with false.
    kit.weapons->weaponOrder[5] = nullptr;
    try {
        (void)kit.weapons->WeaponAt(11);
        // Without this, a call that threw nothing would let the test pass.
        ADD_FAILURE() << "slot 11 was accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "weapon slot 11 is outside the weapon list of \"FPS Weapons\" (slots 0 to 10)");
    }
    try {
        (void)kit.weapons->WeaponAt(5);
        ADD_FAILURE() << "empty slot 5 was accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "weapon slot 5 of \"FPS Weapons\" holds no weapon");
    }
    EXPECT_THROW((void)kit.weapons->WeaponAt(-1), std::out_of_range);
    EXPECT_FALSE(kit.weapons->SelectWeapon(5));
}

// The gun's own numbers decide how it shoots: the round's damage (four times on the head), its
// fire rate held and pulled, its magazine, its reload time and its spread.
TEST_F(KitTest, EachGunsDataIsWhatItShootsWith) {
    kit.Blindfold();
    // Enough hit points for the enemy to outlive every round fired here.
    kit.enemy0->hitPoints = 10000.0f;
    kit.RunFrames(1);
    combat::WeaponBehavior& gun = kit.Weapon(2);
    kit.Arm(2, 30, 30, 60, 12.0f, 100.0f);
    gun.fireRate = 6.0f;  // every 10 frames
    gun.reloadTime = 0.5f;

    // Damage: 12 on the chest, 48 on the head.
    kit.ShootAt(*kit.enemy0, "Chest");
    EXPECT_FLOAT_EQ(kit.enemy0->hitPoints, 9988.0f);
    kit.RunFrames(10);
    kit.ShootAt(*kit.enemy0, "NeckHead");
    EXPECT_FLOAT_EQ(kit.enemy0->hitPoints, 9940.0f);
    EXPECT_TRUE(kit.controller->LastShot().headShot);

    // Held with automatic fire on: one round now, then one every 10 frames exactly.
    kit.RunFrames(10);
    kit.controller->AimAt(combat::Combatants::BodyPartCentre(*kit.enemy0, "Chest"));
    const int before = kit.controller->RoundsFired();
    platform::PlayerInput held;
    held.fire = true;
    kit.controller->SetInput(held);
    std::vector<int> shotFrames;
    // 41 frames, numbered 0 to 40, take in the fifth round on frame 40; 40 frames would show only
    // four. Recording the frame of each round also catches an interval that drifts, which a plain
    // total could miss.
    for (int frame = 0; frame < 41; ++frame) {
        const int rounds = kit.controller->RoundsFired();
        kit.RunFrames(1);
        if (kit.controller->RoundsFired() != rounds) shotFrames.push_back(frame);
    }
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 10, 20, 30, 40}));
    EXPECT_EQ(kit.controller->RoundsFired() - before, 5);

    // Automatic fire off: a held trigger fires once; every new pull fires again.
    kit.controller->automaticFire = false;
    // Lets go of the trigger and waits out the interval, so the next hold counts as a new pull
    // with the gun ready.
    kit.controller->SetInput({});
    kit.RunFrames(10);
    kit.controller->SetInput(held);
    const int pulled = kit.controller->RoundsFired();
    // Long enough for at least four rounds at this rate, so a single one shows that the hold does
    // not repeat.
    kit.RunFrames(40);
    EXPECT_EQ(kit.controller->RoundsFired(), pulled + 1);
    kit.controller->SetInput({});
    // The controller needs a frame with the trigger up, or the next hold would not be a new pull.
    kit.RunFrames(1);
    kit.controller->SetInput(held);
    kit.RunFrames(1);
    EXPECT_EQ(kit.controller->RoundsFired(), pulled + 2);
    kit.controller->SetInput({});

    // The magazine empties, and the reload takes its 0.5 s (30 frames) before the next round.
    gun.bulletsLeft = 1;
    // Waits out the interval since the last pull, so the last round can leave at once.
    kit.RunFrames(10);
    kit.controller->FireOnce();
    kit.RunFrames(1);
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_TRUE(kit.controller->IsReloading());
    // Asked for in the middle of the reload: the request is kept, not lost. After 28 of the 30
    // frames the clip is still empty; two more fill it to 30, and the kept request takes it to 29.
    kit.controller->FireOnce();
    kit.RunFrames(28);
    EXPECT_EQ(gun.bulletsLeft, 0);
    EXPECT_TRUE(kit.controller->FireOncePending());
    kit.RunFrames(2);
    EXPECT_FALSE(kit.controller->IsReloading());
    EXPECT_EQ(gun.bulletsLeft, 29);  // reloaded to 30, and the waiting round left at once
    EXPECT_FALSE(kit.controller->FireOncePending());
}

TEST_F(KitTest, SpreadScattersRoundsWithinTheirConeAndTheSeedRepeatsThem) {
    // Builds a whole new scene for each call, so two runs with one seed share nothing but that
    // seed and must give exactly equal points.
    auto scatter = [](std::uint64_t seed) {
        KitScene scene(Controller::Listening, seed);
        scene.Blindfold();
        scene.AddSolid("Backstop", {-5.0f, 5.0f, 20.0f}, {40.0f, 10.0f, 1.0f});
        scene.RunFrames(1);
        scene.Arm(2, 30, 30, 0, 1.0f, 0.0f);
        scene.Weapon(2).spread = 4.0f;
        std::vector<Vec3> points;
        for (int i = 0; i < 8; ++i) {
            // Levels the view before each round, so all points are measured from the same line of
            // sight.
            scene.controller->LookAt(0.0f, 0.0f);
            scene.controller->FireOnce();
            scene.RunFrames(6);
            points.push_back(scene.controller->LastShot().point);
        }
        return points;
    };
    const std::vector<Vec3> first = scatter(7);
    EXPECT_EQ(first, scatter(7));
    EXPECT_NE(first, scatter(8));
    // The wall's face is 19.5 units ahead of the eye: within 4 degrees of the line of sight.
    const float reach = 19.5f * std::tan(4.0f * 3.14159265f / 180.0f) + 1e-3f;
    bool scattered = false;
    for (const Vec3& p : first) {
        EXPECT_NEAR(p.z, 19.5f, 1e-3f);
        // The eye is 1.6 up, so that height is taken off first. The cone's radius at the wall is
        // 19.5 * tan(4 degrees), about 1.36, which keeps even the lowest round above the floor.
        EXPECT_LE(std::hypot(p.x, p.y - 1.6f), reach);
        // Compares with the first point and not with the centre, so rounds that all miss by the
        // same amount do not pass as scatter.
        scattered = scattered || std::abs(p.x - first[0].x) > 1e-3f;
    }
    EXPECT_TRUE(scattered);
}

TEST_F(KitTest, AShotgunShellSpendsOneRoundAndSendsEveryPellet) {
    kit.Blindfold();
    kit.enemy0->hitPoints = 1000.0f;
    kit.RunFrames(1);
    kit.Arm(2, 8, 8, 0, 5.0f, 25.0f);
    kit.Weapon(2).pellets = 8;
    kit.Weapon(2).spread = 1.5f;  // the chest, 10 away, spans about 1.6 degrees either side
    kit.ShootAt(*kit.enemy0, "Chest");
    EXPECT_EQ(kit.controller->RoundsFired(), 1);
    EXPECT_EQ(kit.Weapon(2).bulletsLeft, 7);
    const float taken = 1000.0f - kit.enemy0->hitPoints;
    // A pellet does 5 on the chest, so anything above 5 needs at least two hits, and eight hits
    // give 40.
    EXPECT_GT(taken, 5.0f) << "more than one pellet landed";
    EXPECT_LE(taken, 40.0f) << "no more than the eight of the shell";
    EXPECT_EQ(std::fmod(taken, 5.0f), 0.0f) << "whole pellets";
}

TEST_F(KitTest, ShotsPlayTheWeaponsAudioSourceOnlyWhenEnabled) {
    auto& source = kit.Weapon(2).Node().AddComponent<platform::AudioSource>();
    source.clip = platform::SoundClip("rifle_shot");
    source.volume = 0.5f;
    kit.Blindfold();
    kit.RunFrames(1);

    kit.ShootAt(*kit.enemy0, "Chest");
    const auto playing = kit.sound.PlayingAudios(platform::AudioKind::Sound);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clip.Name(), "rifle_shot");
    EXPECT_FLOAT_EQ(playing[0].volume, 0.5f);
    EXPECT_FALSE(playing[0].loop);

    // Only the sound goes: the second round is still fired, and the one audio still listed is the
    // first shot's.
    source.enabled = false;
    kit.RunFrames(6);
    kit.ShootAt(*kit.enemy0, "Chest");
    EXPECT_EQ(kit.controller->RoundsFired(), 2);
    EXPECT_EQ(kit.sound.PlayingAudios(platform::AudioKind::Sound).size(), 1u);
}

TEST(AudioSourceTest, PlaysOnStartAndStaysSilentWithoutAnAudioManager) {
    KitScene scene;
    auto& looping = scene.player->AddComponent<platform::AudioSource>();
    looping.clip = platform::SoundClip("breath");
    looping.loop = true;
    looping.playOnStart = true;
    // The component joins a node that already stands in the scene, so its creation steps are run
    // by hand before the frame that starts it.
    scene.engine.RunCreationSteps(*scene.player);
    scene.RunFrames(1);
    const auto playing = scene.sound.PlayingAudios(platform::AudioKind::Sound);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(playing[0].loop);

    platform::MemoryPrefsStore prefs;
    // An engine with no audio manager. Both the play on start and the direct call must do nothing
    // and log nothing.
    platform::Engine bare(prefs, 1);
    bare.SetStopOnProgrammerError(true);
    auto stage = std::make_unique<platform::Scene>("Bare");
    // The reference stays good after the scene is handed over, because moving the unique_ptr does
    // not move the scene itself.
    auto& silent = stage->AddRoot(bare, "Radio").AddComponent<platform::AudioSource>();
    silent.clip = platform::SoundClip("song");
    silent.playOnStart = true;
    bare.SwitchScene(std::move(stage));
    bare.Frame();
    silent.Play();
    EXPECT_TRUE(bare.GetLog().Lines().empty());
}

}  // namespace
}  // namespace kittest
