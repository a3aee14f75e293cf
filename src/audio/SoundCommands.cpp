/*
 * Console commands that drive the sound manager, the profile's switch and clocks, and the
 * listener's volume channels. Each handler checks its arguments first and changes nothing when
 * they do not fit. Handlers that need the manager get it through one helper, which reports when
 * there is none. The switch and the clocks are saved with the profile, while channel volumes are
 * set without a save.
 */
#include "audio/SoundCommands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "combat/GameActor.h"
#include "core/Console.h"
#include "core/Root.h"
#include "profile/StoreManager.h"

namespace {

SoundManager* managerOrSay(const std::string& command) {
    SoundManager* s = SoundManager::inst;
    if (s == nullptr) Console::print(command + ": there is no sound manager");
    return s;
}

// An empty reference counts as idle here, though it is still part of the pool size printed beside
// this number.
int busy(const std::vector<platform::Ref<platform::AudioSource>>& sources) {
    int n = 0;
    for (const auto& s : sources) n += s && s->isPlaying() ? 1 : 0;
    return n;
}

void sound(const std::vector<std::string>& args) {
    SoundManager* s = managerOrSay("sound");
    if (s == nullptr) return;
    if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
        // The profile must change before setSoundOnOff runs, because that method reads soundOn to
        // decide between starting the ambience and stopping the sources.
        StoreManager::actorInfo.soundOn = args[0] == "on";
        StoreManager::save();
        s->setSoundOnOff();
    } else if (!args.empty()) {
        Console::print("usage: sound [on|off]");
        return;
    }
    char line[320];
    // snprintf cuts the line to the buffer's size, so a long ambience path loses its end instead
    // of overrunning.
    std::snprintf(line, sizeof line, "sound %s; ambience %s%s; effects %d/%d busy; steps %d/%d busy; gun %s; boss %s",
                  StoreManager::actorInfo.soundOn ? "on" : "off", s->evnPath.empty() ? "none" : s->evnPath.c_str(),
                  s->BG && s->BG->isPlaying() ? " (playing)" : "", busy(s->source), static_cast<int>(s->source.size()),
                  busy(s->feets), static_cast<int>(s->feets.size()),
                  s->GUN && s->GUN->isPlaying() ? "playing" : "quiet", s->BOSS && s->BOSS->isPlaying() ? "playing" : "quiet");
    Console::print(line);
}

void playNumber(const std::vector<std::string>& args) {
    SoundManager* s = managerOrSay("play");
    if (s == nullptr) return;
    int id = -1;
    // SOUND_COUNT is one past the last number: 45 plays, 46 prints the usage line.
    if (args.size() != 1 || std::sscanf(args[0].c_str(), "%d", &id) != 1 || id < 0 || id >= SoundManager::SOUND_COUNT) {
        Console::print("usage: play N (a sound number, 0 to " + std::to_string(SoundManager::SOUND_COUNT - 1) + ")");
        return;
    }
    GameActor* a = Root::actor.get();
    // Without a player the sound has no origin, so it plays at a flat 0.5 with no fall-off.
    s->play(a != nullptr ? &a->gameObject() : nullptr, id);
}

void volume(const std::vector<std::string>& args) {
    float value = 0;
    if (args.size() != 2 || std::sscanf(args[1].c_str(), "%f", &value) != 1 || value < 0 || value > 1) {
        Console::print("usage: volume master|effects|music|ambience X (0 to 1)");
        return;
    }
    const std::string& channel = args[0];
    if (channel == "master") platform::AudioListener::masterVolume = value;
    else if (channel == "effects") platform::AudioListener::effectsVolume = value;
    else if (channel == "music") platform::AudioListener::musicVolume = value;
    else if (channel == "ambience") platform::AudioListener::ambienceVolume = value;
    else Console::print("volume: no channel '" + channel + "' (master, effects, music, ambience)");
}

void setClocks(const std::vector<std::string>& args) {
    double day = -1;
    double rain = -1;
    // The ranges are written as negated tests so that a NaN fails too: comparisons with NaN are
    // false.
    if (args.size() != 2 || std::sscanf(args[0].c_str(), "%lf", &day) != 1 || std::sscanf(args[1].c_str(), "%lf", &rain) != 1 ||
        !(day >= 0 && day <= 1500) || !(rain >= 0 && rain <= 600)) {
        Console::print("usage: clock DAY RAIN (seconds into the day, 0 to 1500, and the rain, 0 to 600)");
        return;
    }
    // The clocks are stored and saved even when there is no manager; only the ambience change
    // needs one.
    StoreManager::actorInfo.dayTime = day;
    StoreManager::actorInfo.rainTime = rain;
    StoreManager::save();
    // As arriving in the place does: the hall's ambience follows the clocks.
    if (SoundManager* s = managerOrSay("clock")) {
        // In the hall, "clock 1200 450" picks night and then rain over it, so the line names the
        // rain clip. In a level the fight ambience is chosen whatever the clocks say.
        s->changeEnv();
        Console::print("clock " + args[0] + " " + args[1] + "; ambience " + (s->evnPath.empty() ? "none" : s->evnPath));
    }
}

} // namespace

void registerSoundCommands() {
    Console::add("clock", "clock DAY RAIN", "set the day and rain clocks (night from 1000, rain from 400) and the ambience", setClocks);
    Console::add("sound", "sound [on|off]", "switch all sound on or off as the menu does; say what plays", sound);
    Console::add("play", "play N", "play sound number N at the player", playNumber);
    Console::add("volume", "volume master|effects|music|ambience X", "set a volume channel (0 to 1)", volume);
}
