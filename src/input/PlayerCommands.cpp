/*
 * Turns typed console words into calls on the player, the look control and the movement stick. A
 * handler gets the words after its command name and looks its target up through a static pointer
 * when the command runs, so registration can come before any of those objects exist. When the
 * target is missing it prints a message and returns, and when the words do not parse it prints a
 * usage line and changes nothing. The handlers keep no state of their own; what they change lives
 * in the objects they call and, for the fire mode, in the saved profile.
 */
#include "input/PlayerCommands.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "data/Records.h"
#include "input/MouseControl.h"
#include "input/UIJoyStick.h"
#include "profile/StoreManager.h"

namespace {

// Returns null after telling the user why, so a caller only has to return on null. `command` is
// the name put in front of that message.
GameActor* actorOrSay(const std::string& command) {
    GameActor* a = Root::actor.get();
    if (a == nullptr) Console::print(command + ": there is no player yet (logo phase)");
    return a;
}

// A state outside the five listed cases prints as "?", so a new state still gives a readable line.
const char* stateName(int state) {
    switch (state) {
        case GameActor::STATE_IDLE: return "idle";
        case GameActor::STATE_HOLSTER: return "holster";
        case GameActor::STATE_DRAW: return "draw";
        case GameActor::STATE_FIRE: return "fire";
        case GameActor::STATE_GEN: return "throw";
        default: return "?";
    }
}

// The gun id prints as 0 when there is no gun object or gunCanShot() is false. The null test
// stands first, so the id is not read through a null pointer.
void actorInfo(const std::vector<std::string>&) {
    GameActor* a = actorOrSay("actor");
    if (a == nullptr) return;
    char line[512];
    // snprintf cuts the text to 511 characters plus the ending null, so an overlong read-out is
    // shortened and cannot overrun the buffer.
    std::snprintf(line, sizeof line,
                  "actor state %s gun %d (mode %d) hp %.1f/%.1f%s%s; atk %.1f-%.1f hit %.2f dist %.1f delay %.3f "
                  "evd %.2f def %.1f deduce %.2f crit %.2f rec %.2f+%.1f speed %.2f",
                  stateName(a->state), a->gm != nullptr && a->gunCanShot() ? a->gm->id : 0, a->gunMode, a->hp, a->maxHp,
                  a->isDead ? " dead" : "", a->onPosion ? " poisoned" : "", a->m_minAtk, a->m_maxAtk, a->m_hit,
                  a->m_shotDis, a->m_shot_delay, a->m_evd, a->m_def, a->m_dmg_deduce, a->m_crit_pct, a->m_rec_pct,
                  a->m_rec_point, a->m_speed_pct);
    Console::print(line);
}

void fire(const std::vector<std::string>& args) {
    GameActor* a = actorOrSay("fire");
    if (a == nullptr) return;
    // A bare "fire" counts as "on". The button then stays pressed until "fire off", as this
    // command does not release it by itself.
    const std::string how = args.empty() ? "on" : args[0];
    if (how == "on") {
        a->shotBtnDown();
    } else if (how == "off") {
        a->shotBtnUp();
    } else if (how == "auto" || how == "manual") {
        // The mode goes into the profile and is saved at once; it neither presses nor releases the
        // button.
        StoreManager::actorInfo.fireModeAuto = how == "auto";
        StoreManager::save();
        Console::print("fire mode " + how);
    } else {
        Console::print("usage: fire [on|off|auto|manual]");
    }
}

void gun(const std::vector<std::string>& args) {
    GameActor* a = actorOrSay("gun");
    if (a == nullptr) return;
    // A wrong number of words gives the same empty value as a word that does not parse, so the one
    // test below covers both.
    const std::optional<int> type = args.size() == 1 ? Console::wholeNumber(args[0]) : std::nullopt;
    if (!type || *type < 1 || *type > 3) {
        Console::print("usage: gun 1|2|3 (pistol, rifle, shotgun)");
        return;
    }
    a->changeGun(*type);
}

void newGun(const std::vector<std::string>& args) {
    GameActor* a = actorOrSay("newgun");
    if (a == nullptr) return;
    const std::optional<int> id = args.size() == 1 ? Console::wholeNumber(args[0]) : std::nullopt;
    if (!id) {
        Console::print("usage: newgun KIND (a gun kind id the player owns, e.g. 201)");
        return;
    }
    // Only the form of the number is checked here; whether the player owns such a gun is left to
    // changeNewGun.
    a->changeNewGun(*id);
}

// Arguments are checked before the control, so the usage line appears even while no look control
// exists.
void look(const std::vector<std::string>& args) {
    MouseControl* m = MouseControl::inst;
    const std::optional<float> dx = args.size() >= 2 ? Console::finiteNumber(args[0]) : std::nullopt;
    const std::optional<float> dy = args.size() >= 2 ? Console::finiteNumber(args[1]) : std::nullopt;
    // Two words mean one step and three give the count. Four or more leave `steps` empty and so
    // end in the usage line, although dx and dy did parse.
    const std::optional<float> steps = args.size() == 3 ? Console::finiteNumber(args[2]) : std::optional<float>(1);
    if (!dx || !dy || !steps || *steps < 1 || *steps > 1000) {
        Console::print("usage: look DX DY [STEPS] (pixels per step)");
        return;
    }
    if (m == nullptr) {
        Console::print("look: there is no touch look control");
        return;
    }
    // Starts the count of look steps afresh, so the command behaves as a new drag and not as the
    // continuation of an earlier one.
    m->startStep = 0;
    // The cast drops the fraction: "look 10 0 2.9" makes two steps of 10 pixels. The limit of 1000
    // checked above bounds the loop.
    for (int i = 0; i < static_cast<int>(*steps); ++i) m->OnTouchMove(*dx, *dy);
    Console::print("look yaw " + std::to_string(m->xang) + " pitch " + std::to_string(m->yangle));
}

void stick(const std::vector<std::string>& args) {
    UIJoyStick* s = UIJoyStick::inst;
    if (s == nullptr) {
        Console::print("stick: there is no movement stick");
        return;
    }
    // Tested before the numbers are parsed, because a single word would otherwise end in the usage
    // line.
    if (args.size() == 1 && args[0] == "off") {
        s->OnDragEnd();
        return;
    }
    const std::optional<float> x = args.size() == 2 ? Console::finiteNumber(args[0]) : std::nullopt;
    const std::optional<float> y = args.size() == 2 ? Console::finiteNumber(args[1]) : std::nullopt;
    if (!x || !y) {
        Console::print("usage: stick X Y (deflection -1..1 each) | stick off");
        return;
    }
    // As a finger would: down at the stick's rest point, then dragged.
    s->OnPointDown(s->initPosition);
    // Scales the deflection by the radius to get screen pixels. With r 90, "stick 0.5 0" drags 45
    // pixels right and gives speedPct 0.5. "stick 1 1" lies 1.41 radii out, so OnDragIng pulls it
    // back to the rim at about (0.71, 0.71). The stick stays held until a release.
    s->OnDragIng(s->initPosition + glm::vec3(*x, *y, 0) * s->r);
}

void hurt(const std::vector<std::string>& args) {
    GameActor* a = actorOrSay("hurt");
    if (a == nullptr) return;
    const std::optional<float> atk = args.size() == 1 ? Console::finiteNumber(args[0]) : std::nullopt;
    // Zero is accepted, while a negative attack is refused before it reaches the player.
    if (!atk || *atk < 0) {
        Console::print("usage: hurt ATK (an enemy's attack value)");
        return;
    }
    a->underAttack(nullptr, *atk);
}

void poison(const std::vector<std::string>& args) {
    GameActor* a = actorOrSay("poison");
    if (a == nullptr) return;
    const std::optional<int> seconds = args.size() == 1 ? Console::wholeNumber(args[0]) : std::nullopt;
    // The time must be a whole number of at least 1, so "poison 0" prints the usage line and does
    // not end a running poisoning.
    if (!seconds || *seconds < 1) {
        Console::print("usage: poison SECONDS");
        return;
    }
    a->setPosion(*seconds, 100);
}

void flash(const std::vector<std::string>& args) {
    GameActor* a = actorOrSay("flash");
    if (a == nullptr) return;
    if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) {
        Console::print("usage: flash on|off");
        return;
    }
    a->openFlash(args[0] == "on");
}

} // namespace

// Each entry gives the name, the usage text, a help line and the handler. Usage texts are also
// written out in the handlers, so a changed syntax has to be edited in both places.
void registerPlayerCommands() {
    Console::add("actor", "actor", "the player's state, gun, health and stat block", actorInfo);
    Console::add("fire", "fire [on|off|auto|manual]",
                 "press or release the main fire button, or set the fire mode (auto fires at what the aim finds)", fire);
    Console::add("gun", "gun 1|2|3", "switch to the first equipped pistol, rifle or shotgun, as the HUD's gun buttons do", gun);
    Console::add("newgun", "newgun KIND", "equip and take out the next owned gun of kind KIND, as a new gun does",
                 newGun);
    Console::add("throw", "throw", "put the gun away, throw, take it out again",
                 [](const std::vector<std::string>&) {
                     // Takes no arguments and ignores extra words, so a lambda with the null check
                     // is enough.
                     if (GameActor* a = actorOrSay("throw")) a->ChangeStateGen();
                 });
    Console::add("look", "look DX DY [STEPS]", "turn the view as a drag of DX, DY pixels per step would", look);
    Console::add("stick", "stick X Y | stick off", "hold the movement stick at a deflection, or let it go", stick);
    Console::add("hurt", "hurt ATK", "an attack of ATK on the player (dodge, armour and reduction apply)", hurt);
    Console::add("poison", "poison SECONDS", "poison the player for SECONDS", poison);
    Console::add("flash", "flash on|off", "the player's flashlight", flash);
}
