/*
 * Checks the weapon list, from choosing a slot through firing, reloading and throwing to the sound
 * of a shot. The first frame takes a weapon in hand, so tests that fire run one before they shoot,
 * and tests of the starting choice change the slots before it. FireAt uses the weapon in hand,
 * while ThrowGrenadeAt draws on the grenade slot whatever is held. Results show in the ammunition
 * counts, the enemy's hit points and the recorded deaths.
 */
#include <limits>
#include <stdexcept>

#include "KitScene.h"
#include "platform/kit/AudioSource.h"

namespace kittest {
namespace {

using platform::FpsWeapons;

TEST_F(KitTest, FiringSpendsTheClipAndReloadsFromSpareAmmunition) {
    struct Case {
        const char* name;
        int clip, perClip, spare, shots;
        int wantShotsLeft, wantClip, wantSpare;
    };
    // In the second row two shots empty the clip, and the reload wants 6 but finds 3, leaving 3
    // and 0. In the fourth the empty clip first takes both spare rounds, then the shot leaves 1.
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
        scene.RunFrames(1);
        scene.Arm(2, c.clip, c.perClip, c.spare, 1.0f, 100.0f);
        // Enough points to outlive the row. At 1 damage a chest shot, the points lost equal the
        // rounds that left the gun.
        scene.enemy0->hitPoints = 1000.0f;
        int shotsLeft = 0;
        for (int i = 0; i < c.shots; ++i) shotsLeft += scene.weapons->FireAt(*scene.enemy0, "Chest", 10.0f) ? 1 : 0;
        EXPECT_EQ(shotsLeft, c.wantShotsLeft);
        EXPECT_EQ(scene.Weapon(2).bulletsLeft, c.wantClip);
        EXPECT_EQ(scene.Weapon(2).ammo, c.wantSpare);
        EXPECT_FLOAT_EQ(scene.enemy0->hitPoints, 1000.0f - static_cast<float>(c.wantShotsLeft));
    }
}

TEST_F(KitTest, ShotBeyondTheWeaponsRangeSpendsARoundAndMisses) {
    kit.RunFrames(1);
    // FireAt returns whether a round left the gun, not whether it hit, so a miss is true as well.
    EXPECT_TRUE(kit.weapons->FireAt(*kit.enemy0, "NeckHead", 100.5f));
    EXPECT_EQ(kit.Weapon(2).bulletsLeft, 2);
    EXPECT_FLOAT_EQ(kit.enemy0->hitPoints, 100.0f);
    // The range is inclusive: exactly 100 still hits and takes 30 points.
    EXPECT_TRUE(kit.weapons->FireAt(*kit.enemy0, "Chest", 100.0f));
    EXPECT_FLOAT_EQ(kit.enemy0->hitPoints, 70.0f);
}

TEST_F(KitTest, BadDistanceIsRefusedBeforeAnyRoundIsSpent) {
    kit.RunFrames(1);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        EXPECT_THROW((void)kit.weapons->FireAt(*kit.enemy0, "Chest", bad), std::invalid_argument);
        EXPECT_THROW((void)kit.weapons->ThrowGrenadeAt(*kit.enemy0, bad), std::invalid_argument);
    }
    // Full counts show that the distance is checked before anything is spent, for the gun and for
    // the grenade.
    EXPECT_EQ(kit.Weapon(2).bulletsLeft, 3);
    EXPECT_EQ(kit.Weapon(FpsWeapons::kGrenadeSlot).ammo, 2);
}

TEST(WeaponBehaviorTest, ReloadMovesOnlyWhatFitsAndSurvivesBadCounts) {
    struct Case {
        int clip, perClip, spare;
        int wantClip, wantSpare;
    };
    // Reload moves the smaller of the room in the clip and the spare rounds: with 1 of 6 and 10
    // spare, 5 move. A clip of -2 takes 6, not 8. A negative clip size or spare count moves
    // nothing and is not corrected, and the row of largest ints must not overflow.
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
        platform::WeaponBehavior weapon;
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
    // Slot 3 exists but is not owned; -1 and 11 lie just outside slots 0 to 10. The rows share one
    // scene, so a refused choice must leave the weapon of the last accepted row in hand.
    const Case cases[] = {{3, false}, {4, true}, {-1, false}, {11, false}, {FpsWeapons::kGrenadeSlot, true}, {2, true}};
    int inHand = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(kit.weapons->SelectWeapon(c.slot), c.taken);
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
    // KitScene owns slots 2, 4 and 10, so the fallback is 2, the lowest of them. An index outside
    // the list falls back the same way instead of throwing.
    const Case cases[] = {
        {"first weapon owned", 4, false, 4},
        {"first weapon not owned", 3, false, 2},
        {"first weapon outside the list", 40, false, 2},
        {"nothing owned", 2, true, FpsWeapons::kNoWeapon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitScene scene;
        scene.weapons->firstWeapon = c.firstWeapon;
        if (c.ownNone) {
            for (int slot = 0; slot < scene.weapons->SlotCount(); ++slot) scene.Weapon(slot).haveWeapon = false;
        }
        scene.RunFrames(1);
        EXPECT_EQ(scene.weapons->currentWeapon, c.wantInHand);
        if (c.ownNone) {
            EXPECT_EQ(scene.weapons->CurrentWeaponBehavior(), nullptr);
            // With empty hands a shot is refused by returning false, not by an exception.
            EXPECT_FALSE(scene.weapons->FireAt(*scene.enemy0, "Chest", 1.0f));
        }
    }
}

TEST_F(KitTest, WeaponAtIsCheckedWithAClearMessage) {
    kit.weapons->weaponOrder[5] = nullptr;
    // Both faults throw out_of_range, so the type alone cannot tell a slot outside the list from
    // an empty one; the text is compared too.
    try {
        (void)kit.weapons->WeaponAt(11);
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
    // The empty slot that makes WeaponAt throw is simply refused by SelectWeapon.
    EXPECT_FALSE(kit.weapons->SelectWeapon(5));
}

TEST_F(KitTest, GrenadesComeFromSlotTenAndKillByBlast) {
    kit.RunFrames(1);
    EXPECT_TRUE(kit.weapons->ThrowGrenadeAt(*kit.enemy1, 25.0f));  // beyond its reach: spent, no harm
    EXPECT_FLOAT_EQ(kit.enemy1->hitPoints, 100.0f);
    EXPECT_TRUE(kit.weapons->ThrowGrenadeAt(*kit.enemy1, 8.0f));
    EXPECT_FALSE(kit.enemy1->alive);
    // A blast names kGrenadeHitBody in place of a body part, and the player is still given as the
    // killer.
    EXPECT_EQ(kit.events->deaths,
              (std::vector<RecordingLevel::Death>{{FpsWeapons::kGrenadeHitBody, 8.0f, kit.player}}));
    EXPECT_FALSE(kit.weapons->ThrowGrenadeAt(*kit.enemy0, 8.0f));  // none left
    EXPECT_EQ(kit.Weapon(FpsWeapons::kGrenadeSlot).ammo, 0);

    // Grenades in stock are not enough: the slot must also be owned, and a refused throw leaves
    // the count alone.
    kit.Weapon(FpsWeapons::kGrenadeSlot).ammo = 3;
    kit.Weapon(FpsWeapons::kGrenadeSlot).haveWeapon = false;
    EXPECT_FALSE(kit.weapons->ThrowGrenadeAt(*kit.enemy0, 8.0f));
    EXPECT_EQ(kit.Weapon(FpsWeapons::kGrenadeSlot).ammo, 3);
    EXPECT_EQ(kit.Weapon(2).bulletsLeft, 3);  // the gun in hand was not touched
}

TEST_F(KitTest, GrenadeInHandIsThrownByFireAt) {
    kit.RunFrames(1);
    ASSERT_TRUE(kit.weapons->SelectWeapon(FpsWeapons::kGrenadeSlot));
    // The part aimed at is dropped: the death below carries kGrenadeHitBody, not NeckHead.
    EXPECT_TRUE(kit.weapons->FireAt(*kit.enemy0, "NeckHead", 5.0f));
    EXPECT_EQ(kit.Weapon(FpsWeapons::kGrenadeSlot).ammo, 1);
    ASSERT_EQ(kit.events->deaths.size(), 1u);
    EXPECT_EQ(kit.events->deaths[0].hitBody, FpsWeapons::kGrenadeHitBody);
}

TEST_F(KitTest, ShotsPlayTheWeaponsAudioSourceOnlyWhenEnabled) {
    auto& source = kit.Weapon(2).Node().AddComponent<platform::AudioSource>();
    source.clip = platform::SoundClip("rifle_shot");
    source.volume = 0.5f;
    kit.RunFrames(1);

    kit.weapons->FireAt(*kit.enemy0, "Chest", 1.0f);
    const auto playing = kit.sound.PlayingAudios(platform::AudioKind::Sound);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clip.Name(), "rifle_shot");
    EXPECT_FLOAT_EQ(playing[0].volume, 0.5f);
    EXPECT_FALSE(playing[0].loop);

    source.enabled = false;
    kit.weapons->FireAt(*kit.enemy0, "Chest", 1.0f);
    // The one sound listed is still that of the first shot; the disabled source added none.
    EXPECT_EQ(kit.sound.PlayingAudios(platform::AudioKind::Sound).size(), 1u);
}

TEST(AudioSourceTest, PlaysOnStartAndStaysSilentWithoutAnAudioManager) {
    KitScene scene;
    auto& looping = scene.player->AddComponent<platform::AudioSource>();
    looping.clip = platform::SoundClip("breath");
    looping.loop = true;
    looping.playOnStart = true;
    // This source joined after SwitchScene had run the scene's creation steps, so they are run for
    // it by hand.
    scene.engine.RunCreationSteps(*scene.player);
    scene.RunFrames(1);
    const auto playing = scene.sound.PlayingAudios(platform::AudioKind::Sound);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_TRUE(playing[0].loop);

    platform::MemoryPrefsStore prefs;
    // This engine is given no SoundPlayer. Starting and playing the source must then do nothing,
    // with no error and no line in the log.
    platform::Engine bare(prefs);
    bare.SetStopOnProgrammerError(true);
    auto stage = std::make_unique<platform::Scene>("Bare");
    auto& silent = stage->AddRoot(bare, "Radio").AddComponent<platform::AudioSource>();
    silent.clip = platform::SoundClip("song");
    silent.playOnStart = true;
    // Moving the pointer hands over ownership but leaves the scene where it is, so the reference
    // to the source stays valid.
    bare.SwitchScene(std::move(stage));
    bare.Frame();
    silent.Play();
    EXPECT_TRUE(bare.GetLog().Lines().empty());
}

}  // namespace
}  // namespace kittest
