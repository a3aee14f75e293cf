#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <glm/geometric.hpp>

#include "autoplay/AutoSight.h"
#include "combat/Enemy.h"
#include "combat/GameActor.h"
#include "core/Root.h"
#include "data/Records.h"
#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/ChapterCellView.h"
#include "ui/LoadingCameraStory.h"
#include "ui/StoryUIManager.h"
#include "world/DropedItem.h"
#include "world/HallManager.h"
#include "world/SceneEntry.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"
#include "world/TreasureBox.h"

namespace {

constexpr float kEngageRange = 11;     // metres: the pistol's reach with a margin
constexpr float kTooClose = 2.2f;      // metres: back off from a biter
constexpr float kAimTolerance = 5;     // degrees off the body still fires
constexpr float kLootRange = 16;
constexpr float kChestReach = 2.6f;    // stand this close to tap a chest
constexpr double kReplanSeconds = 1.0;

double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string metres(float d) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f m", d);
    return b;
}

float flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

bool loadingOrIntro() {
    const std::string& scene = platform::Engine::activeSceneName();
    return !platform::Engine::pendingSceneName().empty() || scene == "logo" || scene == "loading1" || scene == "story" ||
           scene.empty();
}

/// Scene loads so far: a new one is an arrival.
std::shared_ptr<long> sceneLoads() {
    static const std::shared_ptr<long> count = std::make_shared<long>(0);
    return count;
}

} // namespace

AutoPlayer::AutoPlayer(Settings settings)
    : settings_(std::move(settings)), hallVisit_([this](const std::string& line) { say(line); }) {
    hands_.walkWithStick(settings_.stick);
    std::shared_ptr<long> loads = sceneLoads();
    *loads = 0;
    platform::Engine::onSceneLoaded([loads](const std::string&) { ++*loads; });
    wallStart_ = wallSeconds();
    say("on: playing chapter " + (settings_.chapter > 0 ? std::to_string(settings_.chapter) : std::string("to clear next")));
}

AutoPlayer::~AutoPlayer() = default;

double AutoPlayer::now() const { return platform::Time::time; }
// A popup asking a question stops the game's clock; the hands keep their own.
double AutoPlayer::uiNow() const { return platform::Time::realtimeSinceStartup; }

void AutoPlayer::say(const std::string& line) const { platform::Log::info("autoplay: " + line); }

void AutoPlayer::decide(Goal goal, const platform::GameObject* target, const std::string& line) {
    if (goal == goal_ && target == goalTarget_.get()) return;
    goal_ = goal;
    goalTarget_.reset(const_cast<platform::GameObject*>(target));
    stuckChecks_ = 0;
    lastMoveCheck_ = now();
    lastPos_ = autosight::feet();
    if (!line.empty()) say(line);
}

bool AutoPlayer::ignored(const platform::GameObject* o) const {
    for (const auto& [ref, until] : ignored_)
        if (ref.get() == o && now() < until) return true;
    return false;
}

void AutoPlayer::ignoreFor(const platform::GameObject* o, double seconds) {
    ignored_.erase(std::remove_if(ignored_.begin(), ignored_.end(), [&](const auto& p) { return !p.first || now() >= p.second; }),
                   ignored_.end());
    ignored_.emplace_back(platform::Ref<platform::GameObject>(const_cast<platform::GameObject*>(o)), now() + seconds);
}

// ---- the frame ----

void AutoPlayer::step(float) {
    hands_.beginFrame();
    if (finished_) return;
    if (readStory()) return;
    if (!Root::actor || loadingOrIntro()) {
        hands_.letGoAll();
        return;
    }
    if (*sceneLoads() != arrivedFor_) {
        arrivedFor_ = *sceneLoads();
        arrive();
        if (finished_) return;
    }
    if (SceneManager::curLevel == 0) {
        hallStep();
    } else {
        floorStep();
    }
}

bool AutoPlayer::readStory() {
    constexpr double kReadSeconds = 0.6;  // a glance at each line before the tap
    bool onScreen = false;
    if (platform::Engine::activeSceneName() == "story" && platform::Engine::pendingSceneName().empty()) {
        const LoadingCameraStory* intro = platform::Engine::findComponent<LoadingCameraStory>();
        // The continue line shows once the text has faded in.
        onScreen = intro != nullptr && intro->next && intro->next->activeInHierarchy();
    } else {
        const StoryUIManager* frame = StoryUIManager::inst;
        onScreen = StoryUIManager::talkMode && frame != nullptr && frame->talkFrame && frame->talkFrame->activeInHierarchy();
    }
    if (!onScreen) return false;
    hands_.walk(glm::vec3(0));
    hands_.release();
    if (!hands_.tapping() && now() - lastStoryTap_ >= kReadSeconds) {
        const glm::vec2 centre(platform::Device::screenWidth() / 2.0f, platform::Device::screenHeight() / 2.0f);
        if (hands_.tap(centre)) {
            lastStoryTap_ = now();
            say("tap: the story goes on");
        }
    }
    return true;
}

void AutoPlayer::arrive() {
    hands_.letGoAll();
    path_.clear();
    ignored_.clear();
    engaged_.reset();
    goal_ = Goal::None;
    goalTarget_.reset();
    scene_ = platform::Engine::activeSceneName();
    arrivedAt_ = uiNow();
    if (SceneManager::curLevel == 0) {
        say(cleared_ ? "back in hall" : "in the hall");
        return;
    }
    const int playing = SceneManager::mc != nullptr ? SceneManager::mc->id : 0;
    chapter_ = playing;
    if (clearedChapter_ > 0 && playing != clearedChapter_) {
        say("chapter " + std::to_string(playing) + " reached (" + scene_ + ")");
        clearedChapter_ = 0;
        if (!settings_.keepPlaying) {
            finished_ = true;
            return;
        }
    }
    say("on floor " + std::to_string(SceneManager::deep) + " of chapter " + std::to_string(playing) + " (" + scene_ +
        ", enemy level " + std::to_string(SceneManager::curLevel) + ")");
    rooms_ = autosight::roomCentres();
    visited_.assign(rooms_.size(), false);
    lastProgressAt_ = now();
    stalls_ = 0;
    progressRooms_ = 0;
    farthestFirst_ = false;
    stepBackUntil_ = 0;
    lostSightAt_ = -1;
}

// ---- on a floor ----

void AutoPlayer::floorStep() {
    GameActor& me = *Root::actor;
    if (me.isDead) {
        whenDead();
        return;
    }
    if (autosight::widget("ConfirmBox") != nullptr) {
        // The game waits on the question: yes when it is the way home asked for, else no.
        stopWalking();
        hands_.release();
        const char* answer = cleared_ && goal_ == Goal::Leave ? "BtnYes" : "BtnNo";
        if (uiNow() - tappedAt_ > 0.5 && autosight::tapWidget(hands_, answer, "ConfirmBox")) {
            tappedAt_ = uiNow();
            say(cleared_ && goal_ == Goal::Leave ? "yes, back to the hall" : "no to a question not asked for");
        }
        return;
    }
    if (StoreManager::actorInfo.fireModeAuto && uiNow() - tappedAt_ > 1.0) {
        // The fire button is only there in manual fire: the HUD's switch turns it on.
        if (autosight::tapWidget(hands_, "btnFireMode")) {
            tappedAt_ = uiNow();
            say("fire mode manual (the HUD's switch)");
        } else if (!manualFire_ && uiNow() - arrivedAt_ > 2) {
            manualFire_ = true;
            say("fire mode manual (the console: no switch on the HUD)");
            settings_.typeLine("fire manual");
        }
        return;
    }
    if (autosight::widget("Hold") != nullptr && uiNow() - tappedAt_ > 1.0 && autosight::tapWidget(hands_, "PetHead")) {
        // The pet's portrait shows it held back: a tap on it sends it into the fight.
        tappedAt_ = uiNow();
        say("pet: into the fight (it was held back)");
        return;
    }
    if (chapter_ == 0) chapter_ = SceneManager::mc != nullptr ? SceneManager::mc->id : StoreManager::actorInfo.chapterID;
    if (watchProgress()) return;
    if (now() < stepBackUntil_) {
        // Backing off the way it came, the view kept.
        hands_.release();
        const platform::Camera* cam = Root::mainCamera.get();
        hands_.walk(cam != nullptr ? -cam->transform().forward() : glm::vec3(0));
        return;
    }
    if (!cleared_ && (StoreManager::actorInfo.chapterID > chapter_ || bossFallen())) {
        cleared_ = true;
        clearedAt_ = now();
        ++chaptersCleared;
        say("chapter " + std::to_string(chapter_) + " cleared after " + std::to_string(static_cast<int>(now() - chapterStartedAt_)) +
            " s of play");
    }
    // What died since the last frame.
    if (engaged_ && engaged_->isDead) {
        ++kills;
        say(engaged_->isBoss ? "boss dead" : "killed " + std::to_string(autosight::keyOf(engaged_.get())));
        engaged_.reset();
    }
    Enemy* target = chooseTarget();
    // Low on health with no fight at hand: home to heal, as the floor gives nothing back.
    const bool hurt = me.hp < 0.55f * me.maxHp;
    const bool fightClose = target != nullptr && (flat(autosight::feet(), target->transform().position()) < 7 ||
                                                  (target->isBoss && engaged_.get() == target));
    if (hurt && !fightClose && !cleared_ && goHomeToHeal()) return;
    if (target != nullptr) {
        engage(*target);
        return;
    }
    engaged_.reset();
    if (pickUp() || openChest()) return;
    if (cleared_) {
        leaveFloor();
    } else if (SceneManager::mc != nullptr && SceneManager::deep < SceneManager::mc->deep &&
               std::all_of(visited_.begin(), visited_.end(), [](bool v) { return v; }) && !stairsIgnored()) {
        goDownstairs();
    } else {
        explore();
    }
}

Enemy* AutoPlayer::chooseTarget() {
    // The one being fought stays the target while in sight, and for a moment after it slips
    // behind something: two enemies that hide each other in turn are not swapped every frame.
    constexpr double kGraceSeconds = 1.0;
    constexpr float kAtHand = 5;  // metres: a biter this close is fought before anything farther
    Enemy* held = engaged_ && !engaged_->isDead && !ignored(&engaged_->gameObject()) ? engaged_.get() : nullptr;
    if (held != nullptr && autosight::inSight(held->getLoseBloodPos(), &held->gameObject())) {
        lostSightAt_ = -1;
        // A boss's brood biting at the legs while it is shot at from afar: them first.
        const float heldAt = flat(autosight::feet(), held->transform().position());
        for (Enemy* e : autosight::radarEnemies()) {
            const float at = flat(autosight::feet(), e->transform().position());
            if (at >= kAtHand || at + 2 >= heldAt) break;
            if (e != held && !ignored(&e->gameObject()) && autosight::inSight(e->getLoseBloodPos(), &e->gameObject())) return e;
        }
        return held;
    }
    if (held != nullptr && lostSightAt_ < 0) lostSightAt_ = now();
    // The nearest enemy in sight first; one the radar shows but a wall hides is walked to. The
    // boss last: its followers first, so it is met alone.
    std::vector<Enemy*> radar = autosight::radarEnemies();
    std::stable_partition(radar.begin(), radar.end(), [](const Enemy* e) { return !e->isBoss; });
    Enemy* hidden = nullptr;
    for (Enemy* e : radar) {
        if (ignored(&e->gameObject())) continue;
        if (autosight::inSight(e->getLoseBloodPos(), &e->gameObject())) return e;
        if (hidden == nullptr) hidden = e;
    }
    if (held != nullptr && (now() - lostSightAt_ < kGraceSeconds || hidden == nullptr)) return held;
    return hidden;
}

bool AutoPlayer::progressed() {
    // What a player would count as getting on: a kill, a hit, a pick-up, a room reached.
    const float engagedHp = engaged_ ? engaged_->hp : -1;
    const int roomsSeen = static_cast<int>(std::count(visited_.begin(), visited_.end(), true));
    // Turning to another target is no progress: that is how a loop between two looks.
    const bool hit = engaged_.get() == progressEngaged_ && engagedHp >= 0 && engagedHp < progressEngagedHp_;
    const bool moved = kills != progressKills_ || pickUps != progressPickUps_ || chests != progressChests_ ||
                       roomsSeen > progressRooms_ || hit;
    progressKills_ = kills;
    progressPickUps_ = pickUps;
    progressChests_ = chests;
    progressRooms_ = std::max(progressRooms_, roomsSeen);
    progressEngagedHp_ = engagedHp >= 0 ? engagedHp : 1e9f;
    progressEngaged_ = engaged_.get();
    return moved;
}

bool AutoPlayer::watchProgress() {
    constexpr double kStallSeconds = 25;
    if (progressed()) {
        lastProgressAt_ = now();
        stalls_ = 0;
        return false;
    }
    if (now() - lastProgressAt_ < kStallSeconds) return false;
    lastProgressAt_ = now();
    ++stalls_;
    const glm::vec3 me = autosight::feet();
    char where[96];
    std::snprintf(where, sizeof where, "no progress for %.0f s at %.1f %.1f", kStallSeconds, me.x, me.z);
    path_.clear();
    // Each time harder: leave what it went for and back off; then look the whole floor over
    // from its far end; then leave the floor, as a player gives up on a floor gone wrong.
    if (stalls_ == 1) {
        if (const platform::GameObject* t = goalTarget_.get()) ignoreFor(t, 90);
        for (const Enemy* e : autosight::radarEnemies())
            if (!autosight::inSight(e->getLoseBloodPos(), &e->gameObject())) ignoreFor(&e->gameObject(), 90);
        stepBackUntil_ = now() + 1.0;
        say(std::string(where) + ": leaving that for a while and stepping back");
    } else if (stalls_ == 2) {
        visited_.assign(rooms_.size(), false);
        farthestFirst_ = true;
        say(std::string(where) + ": looking the floor over again from its far end");
    } else {
        stalls_ = 0;
        say(std::string(where) + ": giving up on this floor, back to the hall");
        settings_.typeLine("goto_hall");
        return true;
    }
    return false;
}

bool AutoPlayer::bossFallen() const {
    if (SceneMap::inst == nullptr || SceneManager::mc == nullptr || SceneManager::deep < SceneManager::mc->deep) return false;
    for (const Enemy* e : SceneMap::inst->enemies())
        if (e->isBoss && e->isDead) return true;
    return false;
}

void AutoPlayer::engage(Enemy& e) {
    const glm::vec3 body = e.getLoseBloodPos();
    const float distance = flat(autosight::feet(), e.transform().position());
    if (engaged_.get() != &e) {
        engaged_.reset(&e);
        const std::string who = e.isBoss ? "boss " : "";
        char health[32];
        std::snprintf(health, sizeof health, " (health %.0f%%)", 100 * Root::actor->hp / std::max(1.0f, Root::actor->maxHp));
        decide(Goal::Engage, &e.gameObject(), "engage " + who + std::to_string(autosight::keyOf(&e)) + " at " + metres(distance) + health);
    }
    const float reach = std::min(kEngageRange, Root::actor->m_shotDis > 0 ? Root::actor->m_shotDis * 0.9f : kEngageRange);
    if (!autosight::inSight(body, &e.gameObject()) || distance > reach) {
        walkTo(e.transform().position(), true);
        checkStuck(&e.gameObject());
        return;
    }
    const glm::vec3 aim = autosight::aimPoint(e);
    const float yaw = autosight::yawTo(aim);
    const float pitch = autosight::pitchTo(aim);
    // Closer bodies fill more of the view: the tolerance grows as the distance shrinks.
    const float tolerance = std::max(kAimTolerance, glm::degrees(std::atan2(0.35f, std::max(distance, 0.5f))));
    const bool onTarget = std::fabs(AutoHands::turnBetween(AutoHands::viewYaw(), yaw)) < tolerance &&
                          std::fabs(AutoHands::viewPitch() - pitch) < tolerance;
    hands_.look(yaw, pitch, onTarget);
    const glm::vec3 back = keepClear();
    // Backing into something the mesh does not know (a big body, a ledge): try another way.
    if (glm::length(back) > 0 && glm::length(retreatWay_) > 0 && now() - retreatCheck_ >= 0.5) {
        if (flat(autosight::feet(), retreatFrom_) < 0.4f) {
            blockedWay_ = retreatWay_;
            blockedUntil_ = now() + 1.5;
        }
        retreatCheck_ = now();
        retreatFrom_ = autosight::feet();
    } else if (glm::length(retreatWay_) == 0) {
        retreatCheck_ = now();
        retreatFrom_ = autosight::feet();
    }
    retreatWay_ = back;
    // A boss is fought on the move: a step to one side and then the other while firing, so its
    // blows and shots more often miss.
    hands_.walk(glm::length(back) > 0 || !e.isBoss ? back : sidestep(e.transform().position()));
}

glm::vec3 AutoPlayer::sidestep(const glm::vec3& threat) const {
    constexpr double kLegSeconds = 1.4;
    const glm::vec3 me = autosight::feet();
    glm::vec3 toward = threat - me;
    toward.y = 0;
    if (glm::length(toward) < 1e-3f) return glm::vec3(0);
    toward = glm::normalize(toward);
    const float first = static_cast<long>(now() / kLegSeconds) % 2 == 0 ? 1.0f : -1.0f;
    for (const float sign : {first, -first}) {
        const glm::vec3 side = glm::vec3(toward.z, 0, -toward.x) * sign;
        const auto ground = platform::Navigation::samplePosition(me + side * 1.5f, 0.5f);
        if (ground && std::fabs(ground->y - me.y) < 0.6f && !autosight::nearATrigger(*ground, 1, nullptr)) return side;
    }
    return glm::vec3(0);
}

glm::vec3 AutoPlayer::keepClear() const {
    // The enemy deepest inside the distance it is kept at sets the way back; a boss hits hard,
    // so it is kept farther.
    const glm::vec3 me = autosight::feet();
    const Enemy* worst = nullptr;
    float worstInside = 0;
    for (const Enemy* e : autosight::radarEnemies()) {
        const float keep = e->isBoss ? std::max(7.0f, e->atkDist + 4.5f) : std::max(kTooClose, e->atkDist + 2.0f);
        const float inside = keep - flat(me, e->transform().position());
        if (inside > worstInside) {
            worstInside = inside;
            worst = e;
        }
    }
    return worst != nullptr ? autosight::retreatFrom(worst->transform().position(), now() < blockedUntil_ ? blockedWay_ : glm::vec3(0))
                            : glm::vec3(0);
}

bool AutoPlayer::pickUp() {
    for (DropedItem* d : autosight::lootInSight(kLootRange)) {
        if (ignored(&d->gameObject())) continue;
        const std::string what = d->mode == DropedItem::MODE_COIN ? "coins " + std::to_string(d->coin)
                                 : d->mode == DropedItem::MODE_EQUIP ? std::string("equipment")
                                 : d->mode == DropedItem::MODE_GUN ? std::string("a gun") : std::string("an item");
        if (goalTarget_.get() != &d->gameObject()) ++pickUps;
        decide(Goal::Loot, &d->gameObject(), "pick up " + what);
        if (!walkTo(d->transform().position(), true)) ignoreFor(&d->gameObject(), 30);
        checkStuck(&d->gameObject());
        return true;
    }
    return false;
}

bool AutoPlayer::openChest() {
    for (TreasureBox* c : autosight::chestsInSight(kLootRange)) {
        if (ignored(&c->gameObject())) continue;
        decide(Goal::Chest, &c->gameObject(), "open chest at " + metres(flat(autosight::feet(), c->transform().position())));
        const glm::vec3 lid = c->transform().position() + glm::vec3(0, 0.4f, 0);
        if (flat(autosight::feet(), lid) > kChestReach) {
            if (!walkTo(c->transform().position(), true)) ignoreFor(&c->gameObject(), 30);
            checkStuck(&c->gameObject());
            return true;
        }
        stopWalking();
        const float yaw = autosight::yawTo(lid);
        const float pitch = autosight::pitchTo(lid);
        glm::vec3 screen{0};
        if (std::fabs(AutoHands::turnBetween(AutoHands::viewYaw(), yaw)) < 12 && autosight::onScreen(lid, screen)) {
            if (uiNow() - tappedAt_ > 1.0 && hands_.tap({screen.x, screen.y})) {
                tappedAt_ = uiNow();
                ++chests;
                // A chest that stays shut after a tap is left alone for a while.
                ignoreFor(&c->gameObject(), 4);
            }
        } else {
            hands_.look(yaw, pitch, false);
        }
        return true;
    }
    return false;
}

void AutoPlayer::leaveFloor() {
    // The boss's coins fall a moment after it does: they are picked up first.
    if (now() - clearedAt_ < 4) {
        stopWalking();
        return;
    }
    // The HUD's way home: its first press banks the boss's coins, the next asks to leave.
    if (autosight::widget("btnExit") != nullptr) {
        stopWalking();
        if (uiNow() - tappedAt_ > 1.5 && autosight::tapWidget(hands_, "btnExit")) {
            tappedAt_ = uiNow();
            decide(Goal::Leave, autosight::widget("btnExit"), "back to the hall by the HUD's button");
        }
        return;
    }
    // Without it: chapter 1's floor is one stair below the hall, deeper chapters go back the
    // way the menu offers.
    const std::vector<SceneEntry*> up = autosight::entries(SceneEntry::MODE_UP);
    if (SceneManager::curLevel == 1 && !up.empty()) {
        decide(Goal::Leave, &up.front()->gameObject(), "back up the stairs to the hall");
        walkTo(up.front()->trigerPoint->transform().position(), true, up.front());
        checkStuck(&up.front()->gameObject());
        return;
    }
    if (now() - leftAt_ > 5) {
        leftAt_ = now();
        decide(Goal::Leave, nullptr, "back to the hall by the menu");
        stopWalking();
        settings_.typeLine("goto_hall");
    }
}

bool AutoPlayer::stairsIgnored() const {
    for (const SceneEntry* e : autosight::entries(SceneEntry::MODE_DOWN))
        if (!ignored(&e->gameObject())) return false;
    return true;
}

bool AutoPlayer::goHomeToHeal() {
    const std::vector<SceneEntry*> up = autosight::entries(SceneEntry::MODE_UP);
    if (SceneManager::curLevel != 1 || up.empty()) return false;
    char why[80];
    std::snprintf(why, sizeof why, "health %.0f%%: back up the stairs to heal in the hall", 100 * Root::actor->hp / std::max(1.0f, Root::actor->maxHp));
    decide(Goal::Leave, &up.front()->gameObject(), why);
    walkTo(up.front()->trigerPoint->transform().position(), true, up.front());
    checkStuck(&up.front()->gameObject());
    return true;
}

void AutoPlayer::goDownstairs() {
    const std::vector<SceneEntry*> down = autosight::entries(SceneEntry::MODE_DOWN);
    if (down.empty()) {
        visited_.assign(rooms_.size(), false);
        return;
    }
    decide(Goal::Stairs, &down.front()->gameObject(), "down to floor " + std::to_string(SceneManager::deep + 1));
    walkTo(down.front()->trigerPoint->transform().position(), true, down.front());
    checkStuck(&down.front()->gameObject());
}

void AutoPlayer::explore() {
    const glm::vec3 me = autosight::feet();
    for (size_t i = 0; i < rooms_.size(); ++i) {
        if (!visited_[i] && flat(me, rooms_[i]) < 3) {
            visited_[i] = true;
            farthestFirst_ = false;  // the far end reached: nearest first again
        }
    }
    int best = -1;
    for (size_t i = 0; i < rooms_.size(); ++i) {
        if (visited_[i] || autosight::nearATrigger(rooms_[i], 1, nullptr)) continue;
        const float d = flat(me, rooms_[i]);
        const float bestD = best < 0 ? 0 : flat(me, rooms_[static_cast<size_t>(best)]);
        if (best < 0 || (farthestFirst_ ? d > bestD : d < bestD)) best = static_cast<int>(i);
    }
    if (best < 0) {
        // Every room seen: what is left roams; look again.
        visited_.assign(rooms_.size(), false);
        return;
    }
    if (goal_ != Goal::Explore || pathGoal_ != rooms_[static_cast<size_t>(best)]) {
        goal_ = Goal::Explore;
        goalTarget_.reset();
        stuckChecks_ = 0;
        lastMoveCheck_ = now();
        say("explore room " + std::to_string(best) + " at " + metres(flat(me, rooms_[static_cast<size_t>(best)])));
    }
    if (!walkTo(rooms_[static_cast<size_t>(best)], true)) visited_[static_cast<size_t>(best)] = true;
    if (stuckChecks_ >= 3) {
        visited_[static_cast<size_t>(best)] = true;
        stuckChecks_ = 0;
    }
    checkStuck(nullptr);
}

bool AutoPlayer::revive() {
    // A player's choice, read off the death screen's prices and the purse: in the boss's fight
    // it is worth what the purse holds (the boss pays it back), elsewhere half of it at most.
    const bool bossFight = engaged_ && engaged_->isBoss && !engaged_->isDead;
    struct Offer {
        const char* button;
        int held;
        const char* what;
    };
    for (const Offer& o : {Offer{"BtnGem", StoreManager::actorInfo.diamond, "diamonds"}, Offer{"BtnCoin", StoreManager::actorInfo.coin, "coins"}}) {
        platform::GameObject* button = autosight::widget(o.button);
        const int price = button != nullptr ? autosight::numberShown(button->findDeep("Price")) : -1;
        if (price <= 0 || (bossFight ? price > o.held : 2 * price > o.held)) continue;
        if (!autosight::tapWidget(hands_, o.button)) return false;
        revivedOn_ = arrivedFor_;
        tappedAt_ = uiNow();
        say("dead: revive for " + std::to_string(price) + " " + o.what);
        return true;
    }
    return false;
}

void AutoPlayer::whenDead() {
    if (goal_ != Goal::Dead) {
        ++deaths;
        decide(Goal::Dead, nullptr, "");
    }
    stopWalking();
    hands_.release();
    if (uiNow() - tappedAt_ < 1.5) return;
    if (revivedOn_ != arrivedFor_ && revive()) return;
    platform::GameObject* home = platform::Engine::find("BtnHall");
    if (home == nullptr || !home->activeInHierarchy()) return;
    auto* rect = home->getComponent<platform::RectTransform>();
    if (rect == nullptr) return;
    decide(Goal::Dead, home, "dead: back to the hall from the death screen");
    if (hands_.tap(rect->screenRect().center())) tappedAt_ = uiNow();
}

// ---- walking ----

bool AutoPlayer::walkTo(const glm::vec3& goal, bool lookAlong, const SceneEntry* intoEntry) {
    const glm::vec3 me = autosight::feet();
    if (path_.empty() || glm::distance(goal, pathGoal_) > 1.0f || now() >= replanAt_) {
        path_ = autosight::pathTo(goal);
        corner_ = 1;
        pathGoal_ = goal;
        replanAt_ = now() + kReplanSeconds;
    }
    glm::vec3 next = goal;
    // A corner hugging a wall may be out of the body's reach: pressed against it for a quarter
    // of a second counts as passed.
    pressed_ = glm::distance(me, lastFrameAt_) < 0.01f ? pressed_ + 1 : 0;
    lastFrameAt_ = me;
    if (path_.size() >= 2) {
        if (pressed_ >= 14 && corner_ < path_.size() - 1) {
            ++corner_;
            pressed_ = 0;
        }
        while (corner_ < path_.size() - 1 && flat(me, path_[corner_]) < 0.6f) ++corner_;
        next = path_[std::min(corner_, path_.size() - 1)];
    } else if (!autosight::inSight(goal + glm::vec3(0, 0.5f, 0))) {
        stopWalking();
        return false;
    }
    glm::vec3 way = next - me;
    way.y = 0;
    if (glm::length(way) < 0.05f) way = goal - me;
    way.y = 0;
    if (glm::length(way) < 1e-3f) {
        hands_.walk(glm::vec3(0));
        return true;
    }
    way = glm::normalize(way);
    // Stairs that are not the goal would end the floor: keep clear of them.
    if (autosight::nearATrigger(me + way * 0.8f, 0.8f, intoEntry)) {
        for (const SceneEntry* e : platform::Engine::findComponents<SceneEntry>()) {
            if (e == intoEntry || !e->trigerPoint) continue;
            glm::vec3 off = me - e->trigerPoint->transform().position();
            off.y = 0;
            if (glm::length(off) < e->range + 2 && glm::length(off) > 1e-3f) way = glm::normalize(way + glm::normalize(off) * 1.5f);
        }
    }
    hands_.walk(way);
    if (lookAlong) hands_.look(glm::degrees(std::atan2(way.x, way.z)), -5, false);
    return true;
}

void AutoPlayer::stopWalking() { hands_.walk(glm::vec3(0)); }

void AutoPlayer::checkStuck(const platform::GameObject* target) {
    if (now() - lastMoveCheck_ < 2) return;
    const glm::vec3 me = autosight::feet();
    const bool moved = glm::distance(me, lastPos_) > 0.4f;
    lastPos_ = me;
    lastMoveCheck_ = now();
    if (moved) {
        stuckChecks_ = 0;
        return;
    }
    if (++stuckChecks_ < 3 || target == nullptr) return;
    say("stuck on the way: leaving that for a while");
    ignoreFor(target, 20);
    path_.clear();
    stuckChecks_ = 0;
}

// ---- in the hall ----

void AutoPlayer::hallStep() {
    if (Root::actor->isDead) return;
    if (cleared_) {
        // The chapter is behind us: spend what it paid, then on to the next.
        cleared_ = false;
        clearedChapter_ = chapter_;
        chapter_ = std::max(chapter_ + 1, StoreManager::actorInfo.chapterID);
        shopping_ = true;
        hallVisit_.begin();
    }
    if (shopping_) {
        stopWalking();
        hands_.release();
        if (!hallVisit_.step(hands_, uiNow())) return;
        shopping_ = false;
    }
    if (chapter_ == 0) chapter_ = settings_.chapter > 0 ? settings_.chapter : StoreManager::actorInfo.chapterID;
    chooseChapter();
}

void AutoPlayer::chooseChapter() {
    // A locked chapter's cell does nothing: the open one is played first, as a player must.
    if (chapter_ > StoreManager::actorInfo.chapterID) {
        say("chapter " + std::to_string(chapter_) + " is locked: chapter " + std::to_string(StoreManager::actorInfo.chapterID) +
            " first");
        chapter_ = StoreManager::actorInfo.chapterID;
    }
    platform::GameObject* list = platform::Engine::find("panelChapter");
    if (list != nullptr && list->activeInHierarchy()) {
        stopWalking();
        hands_.release();
        if (uiNow() - tappedAt_ < 1.0) return;
        tappedAt_ = uiNow();
        decide(Goal::Gate, list, "chapter list: chapter " + std::to_string(chapter_));
        if (tapChapterCell()) {
            chapterStartedAt_ = now();
            return;
        }
        // Its cell is on another page of the list: the console starts it, as the cell would.
        say("chapter " + std::to_string(chapter_) + " is not on the page shown: by the console");
        settings_.typeLine("goto_chapter " + std::to_string(chapter_));
        chapterStartedAt_ = now();
        return;
    }
    if (HallManager::inst == nullptr || !HallManager::inst->pointHallToTomb) return;
    platform::GameObject* gate = HallManager::inst->pointHallToTomb.get();
    decide(Goal::Gate, gate, "to the tomb gate");
    // Walk onto the gate itself: the list opens within two steps of it.
    walkTo(gate->transform().position(), true);
    checkStuck(nullptr);
}

bool AutoPlayer::tapChapterCell() {
    // The cell a player reads the chapter's name on.
    for (ChapterCellView* cell : platform::Engine::findComponents<ChapterCellView>()) {
        if (cell->chapter == nullptr || cell->chapter->id != chapter_ || !cell->gameObject().activeInHierarchy()) continue;
        glm::vec2 at;
        return autosight::widgetCentre(&cell->gameObject(), at) && hands_.tap(at);
    }
    return false;
}

void AutoPlayer::summary() const {
    char line[256];
    std::snprintf(line, sizeof line,
                  "autoplay: %.0f s of game time, %.1f s wall, %d kills, %d pick-ups, %d chests, %d deaths, %d chapters cleared%s",
                  platform::Time::time, wallSeconds() - wallStart_, kills, pickUps, chests, deaths, chaptersCleared,
                  finished_ ? ", next chapter reached" : "");
    platform::Log::info(line);
}
