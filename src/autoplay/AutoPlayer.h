#pragma once
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "autoplay/AutoHands.h"
#include "autoplay/AutoHallVisit.h"
#include "platform/GameObject.h"

class Enemy;
class SceneEntry;

/// Plays the game by itself through the player's own input: walks the floors on the navigation
/// mesh, fights what the radar shows, picks up loot, opens chests, kills the boss, goes back to
/// the hall, spends there and starts the next chapter. It knows what a player can see and the
/// map, nothing more, and logs a line for every decision worth knowing.
class AutoPlayer {
public:
    struct Settings {
        int chapter = 0;            // the chapter to play first (0: the next one to clear)
        bool keepPlaying = false;   // go on past the next chapter's start (soak runs)
        bool stick = false;         // walk with a game controller's left stick, not the keys
        /// Types a console line as the player would (and the recorder notes it).
        std::function<void(const std::string&)> typeLine;
    };
    explicit AutoPlayer(Settings settings);
    ~AutoPlayer();

    /// Before every frame: looks, decides and sets the input for the frame.
    void step(float dt);
    /// The chapter was cleared and the next one reached (never with `keepPlaying`).
    bool finished() const { return finished_; }
    /// An enemy is being fought now.
    bool fighting() const { return goal_ == Goal::Engage && engaged_; }
    /// Prints how the run went (at the end).
    void summary() const;

    // The counts the summary reports.
    int kills = 0;
    int deaths = 0;
    int pickUps = 0;
    int chests = 0;
    int chaptersCleared = 0;

private:
    enum class Goal { None, Engage, Loot, Chest, Explore, Stairs, Leave, Gate, Dead };

    void arrive();
    /// The introduction and the dialogue frame: read, then tapped on as a player would.
    /// True while one of them is on screen.
    bool readStory();
    void hallStep();
    void floorStep();
    /// The enemy to fight now, or none.
    Enemy* chooseTarget();
    void engage(Enemy& e);
    /// A step to one side of `threat` that the floor allows (zero: none does).
    glm::vec3 sidestep(const glm::vec3& threat) const;
    /// Whether anything a player counts as getting on happened since the last call.
    bool progressed();
    /// Replans after a long while without progress; true when it left the floor.
    bool watchProgress();
    /// The way to step so no enemy stands inside the distance it is kept at (zero: none does).
    glm::vec3 keepClear() const;
    bool pickUp();
    bool openChest();
    void leaveFloor();
    void explore();
    void goDownstairs();
    /// Chapter 1's floor lies one stair below the hall, where health comes back. False elsewhere.
    bool goHomeToHeal();
    /// Every way down was given up on for now.
    bool stairsIgnored() const;
    /// The floor's boss lies dead (the last floor of the chapter).
    bool bossFallen() const;
    void whenDead();
    /// Takes a revive the death screen offers when the purse allows it; false when none is taken.
    bool revive();
    void chooseChapter();
    /// Taps the shown cell of the chapter to play; false when it is not on the page shown.
    bool tapChapterCell();
    /// Walks toward `goal` along the mesh; false when no way there is known.
    bool walkTo(const glm::vec3& goal, bool lookAlong, const SceneEntry* intoEntry = nullptr);
    void stopWalking();
    /// Logs `line` when the goal changes (or its target does).
    void decide(Goal goal, const platform::GameObject* target, const std::string& line);
    void say(const std::string& line) const;
    bool ignored(const platform::GameObject* o) const;
    void ignoreFor(const platform::GameObject* o, double seconds);
    void checkStuck(const platform::GameObject* target);
    double now() const;
    double uiNow() const;

    Settings settings_;
    AutoHands hands_;
    AutoHallVisit hallVisit_;
    bool shopping_ = false;
    bool finished_ = false;
    int chapter_ = 0;           // the chapter being played
    bool cleared_ = false;      // its boss is dead
    int clearedChapter_ = 0;    // the chapter last cleared, until the next one is reached
    bool manualFire_ = false;
    long scenes_ = 0;           // scene loads seen
    long arrivedFor_ = -1;
    std::string scene_;
    Goal goal_ = Goal::None;
    platform::Ref<platform::GameObject> goalTarget_;  // what the goal is about (gone once picked up, killed)
    platform::Ref<Enemy> engaged_;
    // The walk.
    std::vector<glm::vec3> path_;
    size_t corner_ = 0;
    glm::vec3 pathGoal_{0};
    double replanAt_ = 0;
    glm::vec3 lastPos_{0};
    glm::vec3 lastFrameAt_{0};
    int pressed_ = 0;
    double lastMoveCheck_ = 0;
    double lastStoryTap_ = -1;  // when the last line or the introduction was tapped away
    int stuckChecks_ = 0;
    // Backing away.
    glm::vec3 retreatWay_{0};
    glm::vec3 retreatFrom_{0};
    double retreatCheck_ = 0;
    glm::vec3 blockedWay_{0};
    double blockedUntil_ = 0;
    // The floor.
    std::vector<glm::vec3> rooms_;
    std::vector<bool> visited_;
    std::vector<std::pair<platform::Ref<platform::GameObject>, double>> ignored_;
    double tappedAt_ = -10;
    double arrivedAt_ = 0;
    double clearedAt_ = 0;
    double leftAt_ = -10;
    double chapterStartedAt_ = 0;
    double lostSightAt_ = -1;   // when the engaged enemy went out of sight (-1: in sight)
    long revivedOn_ = -1;       // the arrival a revive was bought on
    // Progress: what it was at the last look, when it last moved on, and the replans since.
    int progressKills_ = 0;
    int progressPickUps_ = 0;
    int progressChests_ = 0;
    int progressRooms_ = 0;
    float progressEngagedHp_ = 1e9f;
    const Enemy* progressEngaged_ = nullptr;
    double lastProgressAt_ = 0;
    int stalls_ = 0;
    double stepBackUntil_ = 0;
    bool farthestFirst_ = false;
    double wallStart_ = 0;
};
