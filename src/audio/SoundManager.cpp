/*
 * Turns sound numbers into clips and volumes and plays them on sources named by the scene or set
 * in code. read takes the paths and holders, OnEnable publishes the methods through the actors'
 * sound port, and Start loads the clips and builds fadeDict, without which play finds no usable
 * source. update then keeps the volumes in fadeDict in step with the player's distance. Starting a
 * sound needs the profile's soundOn; stopping one does not. changeEnv chooses the ambience that
 * playBG starts, so it has to run first.
 */
#include "audio/SoundManager.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "combat/ActorPorts.h"
#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "world/SceneManager.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::GameObject;
using platform::Ref;

SoundManager* SoundManager::inst = nullptr;

namespace {

const ActorInfo& profile() { return StoreManager::actorInfo; }

// The hall's rain effect is an object of the hall scene; the manager outlives scenes, so it
// looks it up by this name whenever the place changes.
constexpr const char* kRainObjectName = "Rain";

// Looks at root objects only, so rain placed under a parent is not found. Null means there is no
// rain to switch.
GameObject* findRain() {
    for (GameObject* r : platform::Engine::roots()) {
        if (r->name == kRainObjectName && !r->isDestroyed()) return r;
    }
    return nullptr;
}

} // namespace

void SoundManager::read(const platform::FieldReader& f) {
    soundPaths = f.getStrings("sounds");
    f.objectRef("source", poolHolder_);
    f.objectRef("feets", feetHolder_);
    f.componentRef("BG", BG);
    f.componentRef("BG_MAIN", BG_MAIN);
    f.componentRef("GUN", GUN);
    f.componentRef("BOSS", BOSS);
}

void SoundManager::OnEnable() {
    inst = this;
    // These callbacks capture this, so they must not outlive the component; OnDisable clears them.
    // The port passes the sound number first, while play takes the origin first.
    ActorPorts::Sound& port = ActorPorts::get().sound;
    port.play = [this](int id, GameObject* at) { play(at, id); };
    port.playGun = [this](int rig, int gunId) { playGun(rig, gunId); };
    port.stopGun = [this] { stopGun(); };
    port.playFoot = [this](GameObject* at, const std::string& clip) { playFoot(at, clip); };
    port.playBoss = [this](GameObject* at) { playBoss(at); };
    port.stopBoss = [this] { stopBoss(); };
}

void SoundManager::OnDisable() {
    // If another manager has taken over, its pointer and port callbacks must stay, so only the
    // current instance clears them.
    if (inst != this) return;
    inst = nullptr;
    ActorPorts::get().sound = {};
}

void SoundManager::collectSources(const Ref<GameObject>& holder, std::vector<Ref<AudioSource>>& into) {
    into.clear();
    std::vector<AudioSource*> found;
    if (GameObject* h = holder.get()) h->getComponentsInChildren<AudioSource>(found, true);
    for (AudioSource* s : found) into.emplace_back(s);
}

void SoundManager::Start() {
    // The scene names the holders; a manager built in code sets its sources itself.
    if (poolHolder_) collectSources(poolHolder_, source);
    if (feetHolder_) collectSources(feetHolder_, feets);
    if (!soundPaths.empty()) {
        sounds.clear();
        // An empty path still takes a slot, because a sound number is an index into this list;
        // skipping it would shift the later numbers.
        for (const std::string& path : soundPaths) sounds.push_back(path.empty() ? nullptr : AudioClip::load(path));
    }
    if (static_cast<int>(sounds.size()) < SOUND_COUNT) {
        platform::Log::warn("SoundManager: " + std::to_string(sounds.size()) + " clips in 'sounds', " +
                            std::to_string(SOUND_COUNT) + " sound numbers; the others play nothing");
    }
    // Built once the source lists are final: a source added to the pool afterwards has no entry,
    // and play passes it over.
    fadeDict.clear();
    if (BOSS) fadeDict.push_back({BOSS, std::nullopt});
    for (const Ref<AudioSource>& s : source) fadeDict.push_back({s, std::nullopt});
    inst = this;
    // Counted in slow-loop ticks of 0.1 s, so roughly 50 to 200 seconds spent in levels; the count
    // stands still in the hall.
    randomTime = DEF::randomInt(500, 2000);
}

std::shared_ptr<AudioClip> SoundManager::clipOf(int id) const {
    if (id < 0 || id >= static_cast<int>(sounds.size())) return nullptr;
    return sounds[id];
}

// The pointer leads into fadeDict and is good only until that vector is rebuilt.
SoundManager::Faded* SoundManager::fadedOf(const AudioSource* s) {
    for (Faded& f : fadeDict) {
        if (f.source.get() == s) return &f;
    }
    return nullptr;
}

// Table rows start at 1 and sound numbers at 0, so number 0 reads row 1 and VOLUME_ENV_DAY, 100,
// reads row 101. The volume is in the column named skills.
float SoundManager::getVolume(int id) {
    const ModelSound* row = DataTableManager::soundTable.get(id + 1);
    return row != nullptr ? row->skills : 0.5f;
}

void SoundManager::setValume(AudioSource& s, std::optional<SoundItem>& item) {
    glm::vec3 origin{0};
    // A sound with no origin gets a fixed 0.5; the base volume in its item is not used.
    if (!item || !item->originPosition(origin)) {
        s.volume = 0.5f;
        return;
    }
    GameActor* player = Root::actor.get();
    const float d = player != nullptr ? glm::distance(origin, player->transform().position()) : 0.0f;
    // Base volume 0.8 at distance 10 gives (1 - 0.25) * 0.8 = 0.6. The factor reaches 0 at
    // distance 40, and max stops it going negative beyond that. With no player the distance is 0,
    // which gives the full base volume.
    s.volume = std::max(0.0f, (1 - 0.025f * d) * item->volume);
}

void SoundManager::checkVolumn() {
    for (Faded& f : fadeDict) {
        if (AudioSource* s = f.source.get()) setValume(*s, f.item);
    }
}

void SoundManager::play(GameObject* g, int id) {
    if (!profile().soundOn) return;
    for (const Ref<AudioSource>& ref : source) {
        AudioSource* s = ref.get();
        if (s == nullptr || s->isPlaying()) continue;
        Faded* f = fadedOf(s);
        if (f == nullptr) continue;
        // The item and volume are set before the clip starts, so the sound does not begin at the
        // volume left by the source's previous one.
        f->item.emplace(g, getVolume(id));
        setValume(*s, f->item);
        s->clip = clipOf(id);
        s->loop = false;
        s->play();
        return;
    }
    // Every source is busy: this effect is dropped rather than growing the pool.
}

void SoundManager::playButton() {
    if (inst != nullptr) inst->play(nullptr, SOUND_BUTTON);
}

void SoundManager::playSuccess() {
    if (inst != nullptr) inst->play(nullptr, SOUND_SUCCESS);
}

void SoundManager::playGun(int id, int gunId) {
    AudioSource* s = GUN.get();
    if (!profile().soundOn || s == nullptr) return;
    // Only SOUND_GUN2 loops, so it needs stopGun to end it. Models 251 and 252 swap the clip for
    // the gatling one but keep the volume of their rig index.
    s->loop = id == SOUND_GUN2;
    s->volume = getVolume(id);
    s->clip = clipOf(gunId == 251 || gunId == 252 ? SOUND_GATLING_GUN : id);
    s->play();
}

void SoundManager::stopGun() {
    if (GUN) GUN->stop();
}

void SoundManager::playFoot(GameObject*, const std::string& clip) {
    if (!profile().soundOn || feets.empty()) return;
    // The empty check above keeps this from dividing by zero. The index moves on even if the
    // chosen source is busy, so the next step tries another: with three sources, 2 wraps to 0.
    fid = (fid + 1) % static_cast<int>(feets.size());
    AudioSource* s = feets[fid].get();
    if (s == nullptr || s->isPlaying()) return;
    s->clip = AudioClip::load(clip);
    s->play();
}

void SoundManager::playBoss(GameObject* g) {
    AudioSource* s = BOSS.get();
    if (!profile().soundOn || !profile().pb || s == nullptr) return;
    std::optional<SoundItem> unlisted;  // BOSS is always in fadeDict once started; this only guards
    Faded* f = fadedOf(s);
    std::optional<SoundItem>& item = f != nullptr ? f->item : unlisted;
    // The item stays in fadeDict, so checkVolumn goes on fading the looping cry as the player
    // moves.
    item.emplace(g, getVolume(SOUND_BOSS_CRY));
    setValume(*s, item);
    s->clip = clipOf(SOUND_BOSS_CRY);
    s->loop = true;
    s->play();
}

void SoundManager::stopBoss() {
    if (profile().pb && BOSS) BOSS->stop();
}

void SoundManager::playBG() {
    AudioSource* s = BG.get();
    if (!profile().soundOn || s == nullptr) return;
    s->volume = bgVolume;
    s->loop = true;
    s->clip = evnSound;
    s->play();
}

void SoundManager::stopBG() {
    if (BG) BG->stop();
}

void SoundManager::playBGMain() {
    AudioSource* s = BG_MAIN.get();
    if (!profile().soundOn || s == nullptr) return;
    s->volume = 0.3f;
    s->clip = clipOf(SOUND_BG_MAIN);
    s->play();
}

void SoundManager::stopBGMain() {
    if (BG_MAIN) BG_MAIN->stop();
}

// Only selects the clip and its volume; nothing new is heard until playBG. changeEnv can therefore
// call it twice and let the last choice win.
void SoundManager::setAmbience(const std::string& path, int volumeId) {
    evnPath = path;
    evnSound = AudioClip::load(path);
    bgVolume = getVolume(volumeId);
}

void SoundManager::changeEnv() {
    platform::Camera* cam = Root::mainCamera.get();
    rainObj.reset(findRain());
    GameObject* rain = rainObj.get();
    if (SceneManager::curLevel != 0) {
        // black sets the look of a level: 2 gives sky and a view of 65, 3 a solid colour and 25.
        // Other values, or no mc, give a solid colour and 20.
        const int black = SceneManager::mc != nullptr ? SceneManager::mc->black : 0;
        bool sky = false;
        float view = 20;
        if (black == 2) {
            sky = true;
            view = 65;
        } else if (black == 3) {
            view = 25;
        }
        if (cam != nullptr) {
            cam->clearFlags = sky ? platform::CameraClear::Sky : platform::CameraClear::SolidColor;
            cam->farClipPlane = view;
        }
        setAmbience("sound/env/mainBG", VOLUME_ENV_FIGHT);
        playBG();
        if (rain != nullptr) rain->setActive(false);
        return;
    }
    const bool day = profile().dayTime < 1000;
    if (cam != nullptr) {
        cam->farClipPlane = 45;
        cam->clearFlags = day ? platform::CameraClear::Sky : platform::CameraClear::SolidColor;
    }
    if (day) setAmbience("sound/env/bird", VOLUME_ENV_DAY);
    else setAmbience("sound/env/night", VOLUME_ENV_NIGHT);
    // Rain replaces the day or night clip but not the camera's setting: dayTime 500 with rainTime
    // 400 keeps the sky and plays rain.
    const bool raining = profile().rainTime >= 400;
    if (raining) setAmbience("sound/env/rain", VOLUME_ENV_RAIN);
    if (rain != nullptr) rain->setActive(raining);
    playBG();
}

void SoundManager::setSoundOnOff() {
    // changeEnv records its choice even while sound is off, so switching on starts the ambience of
    // the present place.
    if (profile().soundOn) {
        playBG();
        return;
    }
    stopBG();
    stopBoss();
    stopGun();
    // BOSS is listed here too, so its cry stops even when stopBoss held back because pb is not
    // set.
    for (Faded& f : fadeDict) {
        if (AudioSource* s = f.source.get()) s->stop();
    }
}

void SoundManager::update() {
    if (!profile().soundOn) return;
    checkVolumn();
    if (SceneManager::curLevel == 0) return;
    // The tick that brings the count from 1 to 0 also plays the sound. A new wait is drawn before
    // playing, so an effect dropped by a busy pool is not retried on the next tick.
    if (randomTime > 0) --randomTime;
    if (randomTime > 0) return;
    randomTime = DEF::randomInt(800, 5000);
    GameActor* player = Root::actor.get();
    play(player != nullptr ? &player->gameObject() : nullptr,
         DEF::randomInt(0, 100) > 49 ? SOUND_TOMB_2 : SOUND_TOMB_1);
}
