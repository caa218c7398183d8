// The kit's events heard through the player's CombatSounds, as the audio manager records them:
// each event its own clip, once, at the set's volume under the global sound volume, and none
// with the sound off.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "KitScene.h"
#include "combat/CombatSounds.h"

namespace kittest {
namespace {

using combat::FpsWeapons;
using platform::SoundClip;

// Every clip named after its event, so a play tells which event it was.
combat::CombatSounds& AddSounds(KitScene& kit) {
    // The component goes on the Player node itself. The tests add it before the first frame, and
    // use the returned reference to change its volume.
    auto& sounds = kit.player->AddComponent<combat::CombatSounds>();
    sounds.rifleShotAudioClip = SoundClip("rifle");
    sounds.pistolShotAudioClip = SoundClip("pistol");
    sounds.smgShotAudioClip = SoundClip("smg");
    sounds.sniperShotAudioClip = SoundClip("sniper");
    sounds.shotgunShotAudioClip = SoundClip("shotgun");
    sounds.dryFireAudioClip = SoundClip("dry");
    sounds.reloadAudioClip = SoundClip("reload");
    sounds.hitAudioClip = SoundClip("hit");
    sounds.headHitAudioClip = SoundClip("head");
    sounds.killAudioClip = SoundClip("kill");
    sounds.enemyShotAudioClip = SoundClip("enemy");
    sounds.playerHurtAudioClip = SoundClip("hurt");
    sounds.footstepAudioClip = SoundClip("step");
    sounds.grenadeThrowAudioClip = SoundClip("throw");
    sounds.grenadeBounceAudioClip = SoundClip("bounce");
    sounds.grenadeExplosionAudioClip = SoundClip("burst");
    return sounds;
}

// The in-level sounds played since the last call, by clip name.
std::vector<std::string> Heard(KitScene& kit, float* volume = nullptr) {
    // Draining empties the record, so a second call reports only what was played in between.
    // Sounds of other kinds are drained too, but left out of the names.
    std::vector<std::string> names;
    for (const auto& play : kit.sound.DrainPlayed()) {
        if (play.kind != platform::AudioKind::Sound) continue;
        names.push_back(play.clip.Name());
        // With several sounds the last one's volume stays; with none the caller's value is left as
        // it was.
        if (volume != nullptr) *volume = play.volume;
    }
    return names;
}

// Aims 60 degrees up so that the round meets neither enemy nor floor and adds no hit clip. The
// frame is run here, so callers can look at the sounds at once.
void FireAtTheSky(KitScene& kit) {
    kit.controller->LookAt(0.0f, 60.0f);
    kit.controller->FireOnce();
    kit.RunFrames(1);
}

TEST(CombatSoundsTest, EachEventOfTheFightPlaysItsOwnClipOnce) {
    struct Case {
        const char* what;
        std::function<void(KitScene&)> act;
        std::vector<std::string> heard;
    };
    // The lists are compared whole, so order and number count as well as names: a killing head
    // shot must give the shot, the head hit and the kill, in that order, and no plain "hit".
    const std::vector<Case> cases = {
        {"a rifle's round", FireAtTheSky, {"rifle"}},
        {"a pistol's round",
         [](KitScene& kit) {
             // Slot 4 is used because the scene arms only slots 2 and 4 with guns. The class, not
             // the slot, picks the clip.
             kit.Weapon(4).weaponClass = combat::WeaponBehavior::WeaponClass::Pistol;
             kit.controller->SwitchTo(4);
             FireAtTheSky(kit);
         },
         {"pistol"}},
        {"a shotgun shell's pellets, one shot",
         [](KitScene& kit) {
             kit.Weapon(2).weaponClass = combat::WeaponBehavior::WeaponClass::Shotgun;
             // Eight pellets leave the gun, but the expected list has a single "shotgun": the
             // sound belongs to the shot, not to the pellet.
             kit.Weapon(2).pellets = 8;
             FireAtTheSky(kit);
         },
         {"shotgun"}},
        {"a round into the chest", [](KitScene& kit) { kit.ShootAt(*kit.enemy0, "Chest"); }, {"rifle", "hit"}},
        {"a killing round into the head", [](KitScene& kit) { kit.ShootAt(*kit.enemy0, "NeckHead"); },
         {"rifle", "head", "kill"}},
        {"the last round, and the reload it starts",
         [](KitScene& kit) {
             // One round in the clip and 5 spare: the shot empties the clip, and there is
             // something left to reload from.
             kit.Weapon(2).bulletsLeft = 1;
             kit.Weapon(2).reloadTime = 1.0f;
             FireAtTheSky(kit);
         },
         {"rifle", "reload"}},
        {"a reload asked for", [](KitScene& kit) {
             // The scene's clip starts full at 3 of 3, so it is lowered to make room for a reload.
             // No frame is run afterwards, so the sound has to come from the Reload call itself.
             kit.Weapon(2).bulletsLeft = 1;
             kit.controller->Reload();
         },
         {"reload"}},
        {"a pull of a gun with nothing left",
         [](KitScene& kit) {
             // Both counts must be zero. With spare rounds left, an empty clip could be reloaded
             // instead of clicking dry.
             kit.Weapon(2).bulletsLeft = 0;
             kit.Weapon(2).ammo = 0;
             FireAtTheSky(kit);
         },
         {"dry"}},
        {"the player hurt", [](KitScene& kit) { kit.playerPart->ApplyDamage(5.0f); }, {"hurt"}},
        {"a second of walking: a step at 0.95 m and at 2.85 m",
         [](KitScene& kit) {
             // The two steps are 1.9 m apart, so the 60 frames of walking must cover at least 2.85
             // m but stop short of a third step. A change of walking speed or stride can alter the
             // count.
             platform::PlayerInput input;
             input.forward = 1.0f;
             kit.controller->SetInput(input);
             kit.RunSeconds(1.0);
         },
         {"step", "step"}},
        {"a grenade dropped at the feet: thrown, three bounces hard enough to hear, the burst hurting the player",
         [](KitScene& kit) {
             // Looking almost straight down keeps the grenade close, so that its burst also hurts
             // the player. The 3 seconds, 180 frames, have to cover the bounces and the burst.
             kit.controller->LookAt(0.0f, -85.0f);
             kit.controller->ThrowGrenade();
             kit.RunSeconds(3.0);
         },
         {"throw", "bounce", "bounce", "bounce", "burst", "hurt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KitScene kit;
        // Enemies that noticed the player would add their own shots and hurt sounds to the list.
        kit.Blindfold();
        AddSounds(kit);
        kit.RunFrames(1);
        // Throws away whatever the first frame played, so that only the case's own action is
        // compared.
        Heard(kit);
        c.act(kit);
        EXPECT_EQ(Heard(kit), c.heard);
    }
}

TEST(CombatSoundsTest, AnEnemysShotIsHeardFromWhereItStands) {
    KitScene kit;
    AddSounds(kit);
    combat::EnemyNpc& enemy = *kit.enemy0;
    // The enemy stands at world x 10 and the player at the origin, so it has to face -x. The
    // distance of 10 is well inside the attack range of 30 set below.
    enemy.Node().rotation.y = 270.0f;  // facing the player
    enemy.reactionTime = 0.0f;
    enemy.attackRange = 30.0f;
    kit.RunSeconds(2.0);
    const std::vector<std::string> heard = Heard(kit);
    // Without this check the count below would also hold for an enemy that had not fired, as 0
    // equals 0.
    EXPECT_NE(std::find(heard.begin(), heard.end(), "enemy"), heard.end());
    EXPECT_EQ(enemy.ShotsFired(), static_cast<int>(std::count(heard.begin(), heard.end(), "enemy"))) << "one a shot";
}

TEST(CombatSoundsTest, TheSetsVolumeSitsUnderTheGlobalSoundVolumeAndNoneIsPlayedWithTheSoundOff) {
    struct Case {
        float global;
        float own;
        std::vector<std::string> heard;
        float volume;
    };
    // The two volumes multiply: 0.5 * 0.8 = 0.4. With the global volume at 0 no play is recorded,
    // so `volume` keeps the 0 it starts with.
    for (const Case& c : {Case{0.5f, 0.8f, {"rifle"}, 0.4f}, Case{0.0f, 0.8f, {}, 0.0f}}) {
        SCOPED_TRACE(c.global);
        KitScene kit;
        kit.Blindfold();
        AddSounds(kit).volume = c.own;
        kit.sound.SetGlobalSoundsVolume(c.global);
        kit.RunFrames(1);
        float volume = 0.0f;
        FireAtTheSky(kit);
        EXPECT_EQ(Heard(kit, &volume), c.heard);
        EXPECT_FLOAT_EQ(volume, c.volume);
    }
}

// CombatSounds is optional: without AddSounds the same head shot and hurt leave no sound, and the
// enemy still dies.
TEST(CombatSoundsTest, APlayerWithoutThemFightsInSilence) {
    KitScene kit;
    kit.Blindfold();
    kit.RunFrames(1);
    kit.ShootAt(*kit.enemy0, "NeckHead");
    kit.playerPart->ApplyDamage(5.0f);
    EXPECT_TRUE(Heard(kit).empty());
    EXPECT_FALSE(kit.enemy0->alive) << "the fight itself went on";
}

}  // namespace
}  // namespace kittest
