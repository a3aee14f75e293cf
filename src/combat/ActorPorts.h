#pragma once
#include <functional>
#include <string>

#include <glm/vec3.hpp>

#include "core/Ports.h"

namespace platform {
class GameObject;
}
class GameObj;

/// What the fight sends to the HUD, the popups and the speakers, and what it asks of the scene.
/// The HUD, the popup layer, the sound manager and the scene manager fill their slots when they
/// wake and clear them when they go; an empty slot does nothing (a refusal tip is logged), so
/// the player, the pet and the shots run and are tested without any of them.
struct ActorPorts {
    struct Hud {
        std::function<void()> onHit;
        std::function<void()> onDead;
        std::function<void()> onPosion;
        std::function<void()> onPosionEnd;
        std::function<void(float seconds)> setAimCD;
        std::function<void(bool active)> setFireBtnActive;
        std::function<void(bool active)> setViceFireBtnActive;
        std::function<void()> refHp;
        std::function<void()> updatePower;
        /// The red dots of the bag buttons and the pet gift, after a level-up.
        std::function<void()> checkRedPoint;
        /// A red refusal tip with this text.
        TipSlot showRedTip;
        /// The level-up popup.
        std::function<void()> showLevelUp;
        /// A plain tip with this text.
        TipSlot showTip;
        /// A floating combat text of `kind` with `value` over the world point `at`; grey for a black shot.
        std::function<void(int kind, int value, const glm::vec3& at, bool grey)> setLoseBlootEft;
        /// The stage-clear panel after a boss kill, offering `coins`.
        std::function<void(int coins)> showStageClear;
        /// The pet's health bar gains `hp`.
        std::function<void(float hp)> addPetHp;
        /// A hall panel (bag, shop, talents...) is open: walking keys and the look drag rest.
        std::function<bool()> panelOpen;
    };
    struct Sound {
        /// A one-shot effect (a sound number) from `at`; none: no fall-off.
        std::function<void(int id, platform::GameObject* at)> play;
        /// The gun sound for rig index `rig` (0 one-handed, 1 rifle, 2 shotgun) and gun kind `gunId`.
        std::function<void(int rig, int gunId)> playGun;
        std::function<void()> stopGun;
        /// One footstep clip (resource path) from `at`.
        std::function<void(platform::GameObject* at, const std::string& clip)> playFoot;
        /// The looping boss cry from `at` (only with the profile's boss-music switch on).
        std::function<void(platform::GameObject* at)> playBoss;
        /// Stops the boss cry (boss death, the dead-enemy sweep).
        std::function<void()> stopBoss;
    };
    struct Scene {
        /// A story conversation plays: shots, damage and poison stand still.
        std::function<bool()> storyConversation;
        /// Plays the numbered story scene (the chapter-1 boss's first sight of the player);
        /// false when it could not.
        std::function<bool(int id)> gotoStory;
        /// A fight is in progress (an enemy is after the player or the pet).
        std::function<bool()> fightInProgress;
        /// The poison an attacking enemy carries; false when the attacker is no enemy.
        std::function<bool(const GameObj& attacker, int& posionAtk, float& rate)> enemyPoison;
        /// The aim scan (every 0.1 s).
        std::function<void()> aimTest;
    };

    Hud hud;
    Sound sound;
    Scene scene;

    /// The game's one set of slots.
    static ActorPorts& get();
};
