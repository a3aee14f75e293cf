#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <set>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace platform {

/// What a clip does at its end: `Once` stops (and rewinds), `Loop` starts again, `PingPong` plays
/// back and forth, `ClampForever` holds its last pose and stays playing.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

/// One keyframe: offsets from the target's rest pose (local position, local euler degrees) and a
/// factor on its rest scale (effects swell and shrink).
struct AnimationKey {
    float t = 0;  // seconds into the clip
    glm::vec3 pos{0, 0, 0};
    glm::vec3 rot{0, 0, 0};
    glm::vec3 scale{1, 1, 1};
};

/// Keyframes that move one child of the animated object ("Gun/Slide").
struct AnimationTrack {
    std::string target;  // path of names from the animated object
    std::vector<AnimationKey> keys;  // by time
};

/// A named clip and its playing state.
struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1;   // 1 is normal, 0 holds, negative plays backwards
    float time = 0;    // seconds since the clip started (keeps growing while it loops)
    float weight = 0;  // 0..1; cross-fades move it
    bool enabled = false;  // playing
    std::vector<AnimationTrack> tracks;

    /// Time into the clip after wrapping: 0..length.
    float localTime() const;
};

/// The animation player: named clips listed in the prefab
/// (`"clips": [{"name": "fire", "length": 0.3, "wrap": "once", "speed": 1}]`), advanced every frame
/// by the scaled frame time. A clip moves nothing unless it has keyframes for a child:
/// `"target": "Gun", "keys": [{"t": 0, "pos": [0, 0, 0]}, {"t": 0.1, "pos": [0, 0, -0.05], "rot": [-8, 0, 0]}]`
/// (a key may also scale the child: `"scale": [2, 2, 2]` times its rest scale),
/// or several as `"tracks": [{"target": ..., "keys": [...]}]`. A clip without `length` lasts
/// until its last key. `"clip": "idle"` plays that clip when the object wakes.
/// Asking for a clip that does not exist logs once per name and changes nothing.
class Animation : public Component {
public:
    const char* typeName() const override { return "Animation"; }
    void read(const FieldReader& f) override;
    void Start() override;
    void Update() override;

    /// Adds (or replaces) a clip; false, logged, for an empty name or a length of 0 or less.
    bool addClip(const std::string& name, float length, WrapMode wrap = WrapMode::Once, float speed = 1);
    bool hasClip(const std::string& name) const;
    /// The clip's state to read or change (speed, time, wrap mode), or none.
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    const std::vector<AnimationState>& clips() const { return clips_; }

    /// Plays the clip at full weight and stops every other one, dropping the queue. A clip that is
    /// already playing goes on from its current time; set its time to 0 first to restart it.
    bool play(const std::string& name);
    /// Fades the clip in over `fade` seconds and the others out; they stop when faded out.
    bool crossFade(const std::string& name, float fade = 0.3f);
    /// Plays the clip once every clip now playing has finished (a looping clip never finishes).
    bool playQueued(const std::string& name);
    /// Stops and rewinds every clip and drops the queue.
    void stop();
    void stop(const std::string& name);
    void rewind(const std::string& name);

    bool isPlaying(const std::string& name) const;
    bool isPlaying() const;
    /// Seconds, or 0 for a clip that does not exist.
    float clipLength(const std::string& name) const;
    float time(const std::string& name) const;
    void setTime(const std::string& name, float seconds);
    float speed(const std::string& name) const;
    void setSpeed(const std::string& name, float speed);
    void setWrapMode(const std::string& name, WrapMode wrap);

    /// Moves every clip on by `seconds` (the frame update does this with the frame time).
    void advance(float seconds);

    /// The clip named by `"clip"`, played at start when `playAutomatically`.
    std::string defaultClip;
    bool playAutomatically = true;

private:
    AnimationState* find(const std::string& name, const char* operation);
    void stopState(AnimationState& s);
    void startQueuedIfFree();
    void applyPose();

    struct Pose {
        Ref<GameObject> target;
        std::string path;
        glm::vec3 restPosition{0};
        glm::quat restRotation{1, 0, 0, 0};
        glm::vec3 restScale{1};
        bool resolved = false;
    };
    Pose* poseFor(const std::string& path);

    std::vector<AnimationState> clips_;
    std::vector<std::string> queue_;
    struct Fade {
        std::string name;
        float from = 0;
        float to = 1;
        float duration = 0;
        float elapsed = 0;
    };
    std::vector<Fade> fades_;
    std::vector<Pose> poses_;
    std::set<std::string> warned_;  // names already reported missing
    /// The pose's working lists, kept between frames: per target, its sums; per track, its target.
    struct Blend {
        std::vector<const std::string*> targets;
        std::vector<size_t> trackTarget;
        std::vector<glm::vec3> pos, rot, grow, clipGrow;
    };
    Blend blend_;
};

/// Reads a wrap mode name ("once", "loop", "pingpong", "clampforever"); false for anything else.
bool parseWrapMode(const std::string& text, WrapMode& out);

} // namespace platform
