/*
 * Plays keyframed clips on an object's children and blends those that run together. Clips come
 * from the scene data or addClip; play, crossFade and playQueued only change which clips are
 * enabled, their weights, and the fade and queue lists. Each frame advance moves the clip times,
 * ends finished clips, steps the fades, starts a queued clip if nothing plays, and then applies
 * the pose. Keyframes are offsets from a rest pose, which is recorded when a target is first
 * found, so the result does not build up from frame to frame.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"

using nlohmann::json;

namespace platform {

// On an unknown word `out` keeps its value and the caller gets false.
bool parseWrapMode(const std::string& text, WrapMode& out) {
    if (text == "once") out = WrapMode::Once;
    else if (text == "loop") out = WrapMode::Loop;
    else if (text == "pingpong") out = WrapMode::PingPong;
    else if (text == "clampforever") out = WrapMode::ClampForever;
    else return false;
    return true;
}

// `time` itself may run past the length or below zero; this folds it into 0..length for sampling,
// in the way the wrap mode asks.
float AnimationState::localTime() const {
    // Written as a negation so that a NaN length is caught as well as zero and negative ones.
    if (!(length > 0)) return 0;
    switch (wrapMode) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
        return std::clamp(time, 0.0f, length);
    case WrapMode::Loop: {
        float t = std::fmod(time, length);
        // fmod keeps the sign of the time, so a clip running backwards needs the shift: length 2
        // and time -0.5 give 1.5.
        if (t < 0) t += length;
        return t;
    }
    case WrapMode::PingPong: {
        // One period is there and back, twice the length. With length 2, time 3 lies on the way
        // back and gives 4 - 3 = 1.
        float p = std::fmod(time, 2 * length);
        if (p < 0) p += 2 * length;
        return p <= length ? p : 2 * length - p;
    }
    }
    return 0;
}

namespace {

glm::vec3 readTriple(const json& v, const std::string& what, const FieldReader& f) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        f.fail(what + " should be [x, y, z]");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::vector<AnimationKey> readKeys(const json& list, const std::string& where, const FieldReader& f) {
    if (!list.is_array() || list.empty()) f.fail(where + ": 'keys' should be a list of keyframes");
    std::vector<AnimationKey> keys;
    for (const json& k : list) {
        if (!k.is_object() || !k.contains("t") || !k.at("t").is_number()) {
            f.fail(where + ": every key needs a time 't' in seconds");
        }
        AnimationKey key;
        key.t = k.at("t").get<float>();
        // The negated test also refuses NaN, which would break the ordering that the sort below
        // depends on.
        if (!(key.t >= 0) || !std::isfinite(key.t)) f.fail(where + ": key time 't' should be 0 or more");
        if (k.contains("pos")) key.pos = readTriple(k.at("pos"), where + ": key 'pos'", f);
        if (k.contains("rot")) key.rot = readTriple(k.at("rot"), where + ": key 'rot'", f);
        if (k.contains("scale")) key.scale = readTriple(k.at("scale"), where + ": key 'scale'", f);
        keys.push_back(key);
    }
    // sample() needs ascending times. The stable sort keeps keys with equal times in file order,
    // so two of them can make a sudden jump.
    std::stable_sort(keys.begin(), keys.end(), [](const AnimationKey& a, const AnimationKey& b) { return a.t < b.t; });
    return keys;
}

AnimationTrack readTrack(const json& node, const std::string& where, const FieldReader& f) {
    AnimationTrack track;
    if (!node.contains("target") || !node.at("target").is_string() || node.at("target").get<std::string>().empty()) {
        f.fail(where + ": keyframes need a 'target' child path");
    }
    track.target = node.at("target").get<std::string>();
    // Both callers have checked that "keys" exists, so at() cannot miss here.
    track.keys = readKeys(node.at("keys"), where, f);
    return track;
}

AnimationState readClip(const json& c, const FieldReader& f) {
    if (!c.is_object() || !c.contains("name") || !c.at("name").is_string() || c.at("name").get<std::string>().empty()) {
        f.fail("every clip needs a 'name'");
    }
    AnimationState s;
    s.name = c.at("name").get<std::string>();
    const std::string where = "clip '" + s.name + "'";
    if (c.contains("wrap")) {
        if (!c.at("wrap").is_string() || !parseWrapMode(c.at("wrap").get<std::string>(), s.wrapMode)) {
            f.fail(where + ": 'wrap' should be once, loop, pingpong or clampforever");
        }
    }
    if (c.contains("speed")) {
        if (!c.at("speed").is_number()) f.fail(where + ": 'speed' should be a number");
        s.speed = c.at("speed").get<float>();
    }
    // A clip with a single target can hold "target" and "keys" directly. Both forms may be used
    // together, and then their tracks add up.
    if (c.contains("keys")) s.tracks.push_back(readTrack(c, where, f));
    if (c.contains("tracks")) {
        if (!c.at("tracks").is_array()) f.fail(where + ": 'tracks' should be a list");
        for (const json& t : c.at("tracks")) {
            if (!t.is_object() || !t.contains("keys")) f.fail(where + ": every track needs 'target' and 'keys'");
            s.tracks.push_back(readTrack(t, where, f));
        }
    }
    float lastKey = 0;
    // readKeys refuses empty lists, so every track has a last key.
    for (const AnimationTrack& t : s.tracks) lastKey = std::max(lastKey, t.keys.back().t);
    if (c.contains("length")) {
        if (!c.at("length").is_number()) f.fail(where + ": 'length' should be a number");
        s.length = c.at("length").get<float>();
    } else {
        // Without a given length the clip ends at its latest key: tracks ending at 0.8 and 1.2
        // seconds give 1.2. A clip whose only keys are at 0, or that has no keys, needs an
        // explicit length to pass the check below.
        s.length = lastKey;
    }
    if (!(s.length > 0) || !std::isfinite(s.length)) f.fail(where + ": 'length' should be a positive number of seconds");
    return s;
}

/// The offsets a track gives at `t`: between the keys around it, held before the first and after the last.
AnimationKey sample(const AnimationTrack& track, float t) {
    const std::vector<AnimationKey>& keys = track.keys;
    if (keys.empty()) return {};
    if (t <= keys.front().t) return keys.front();
    if (t >= keys.back().t) return keys.back();
    for (size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after t. The two returns above leave t strictly between the
        // first and last key, so a key before it exists.
        if (t > keys[i].t) continue;
        const AnimationKey& a = keys[i - 1];
        const AnimationKey& b = keys[i];
        const float span = b.t - a.t;
        // Keys at 1 and 3 seconds with t 1.5 give u = 0.5 / 2 = 0.25.
        const float u = span > 0 ? (t - a.t) / span : 1.0f;
        AnimationKey k;
        k.t = t;
        k.pos = glm::mix(a.pos, b.pos, u);
        // Angles are mixed as plain numbers, so going from 350 to 10 passes through 180 and does
        // not take the short way.
        k.rot = glm::mix(a.rot, b.rot, u);
        k.scale = glm::mix(a.scale, b.scale, u);
        return k;
    }
    return keys.back();
}

} // namespace

void Animation::read(const FieldReader& f) {
    if (const json* list = f.raw("clips")) {
        if (!list->is_array()) f.fail("'clips' should be a list");
        for (const json& c : *list) {
            AnimationState s = readClip(c, f);
            // Clips are looked up by name and the first match wins, so a second one of the same
            // name could not be reached.
            if (hasClip(s.name)) f.fail("clip '" + s.name + "' is listed twice");
            clips_.push_back(std::move(s));
        }
    }
    defaultClip = f.getString("clip", defaultClip);
    playAutomatically = f.getBool("playAutomatically", playAutomatically);
    // Has to follow the loop above, which fills the list this name is checked against.
    if (!defaultClip.empty() && !hasClip(defaultClip)) f.fail("'clip' names '" + defaultClip + "', which is not in 'clips'");
}

void Animation::Start() {
    // Leaves a clip alone that other code started before Start ran.
    if (playAutomatically && !defaultClip.empty() && !isPlaying()) play(defaultClip);
}

void Animation::Update() { advance(Time::deltaTime); }

// Adds a clip without keyframes, which still takes part in timing, queueing and blending. An
// existing clip of that name is replaced whole, so it also loses its tracks, its time and its
// playing state.
bool Animation::addClip(const std::string& name, float length, WrapMode wrap, float speed) {
    if (name.empty() || !(length > 0) || !std::isfinite(length)) {
        Log::error("Animation on " + gameObject().name + ": clip '" + name + "' needs a name and a positive length");
        return false;
    }
    AnimationState s;
    s.name = name;
    s.length = length;
    s.wrapMode = wrap;
    s.speed = speed;
    if (AnimationState* existing = state(name)) {
        *existing = s;
    } else {
        clips_.push_back(s);
    }
    return true;
}

bool Animation::hasClip(const std::string& name) const { return state(name) != nullptr; }

AnimationState* Animation::state(const std::string& name) {
    for (AnimationState& s : clips_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const AnimationState* Animation::state(const std::string& name) const {
    for (const AnimationState& s : clips_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Lookup for operations that expect the clip to exist. It warns once per name, whichever operation
// asked first, so a call repeated every frame does not flood the log.
AnimationState* Animation::find(const std::string& name, const char* operation) {
    AnimationState* s = state(name);
    if (s == nullptr && warned_.insert(name).second) {
        Log::warn("Animation on " + gameObject().name + ": " + operation + " '" + name + "': there is no such clip");
    }
    return s;
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.weight = 0;
    // A fade left behind would go on writing the weight of a stopped clip in advance().
    fades_.erase(std::remove_if(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.name == s.name; }),
                 fades_.end());
}

// Does not reset the clip's own time: a clip already playing carries on, while a stopped one
// starts from 0 or from the time set with setTime. The queue and the running fades are dropped.
bool Animation::play(const std::string& name) {
    AnimationState* s = find(name, "play");
    if (s == nullptr) return false;
    queue_.clear();
    fades_.clear();
    for (AnimationState& other : clips_) {
        if (&other != s && other.enabled) stopState(other);
    }
    s->enabled = true;
    s->weight = 1;
    // Shows the new clip at once, without waiting for the next advance.
    applyPose();
    return true;
}

// Fades the named clip to weight 1 and the other enabled clips to 0 over the same time. Halfway
// through a change from one clip to another both stand at 0.5. Fades start from the current
// weights, so interrupting an earlier one causes no jump.
bool Animation::crossFade(const std::string& name, float fade) {
    AnimationState* s = find(name, "crossFade");
    if (s == nullptr) return false;
    // Zero, negative and NaN times switch at once; advance() divides by the duration, so it must
    // be above zero.
    if (!(fade > 0)) return play(name);
    queue_.clear();
    fades_.clear();
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0;
    }
    if (s->weight < 1) fades_.push_back({s->name, s->weight, 1, fade, 0});
    for (AnimationState& other : clips_) {
        if (&other != s && other.enabled) fades_.push_back({other.name, other.weight, 0, fade, 0});
    }
    return true;
}

// Starts the clip at once when nothing plays, otherwise lines it up. Only Once clips end by
// themselves, so behind a looping or clamped clip the queue waits until that clip is stopped.
bool Animation::playQueued(const std::string& name) {
    AnimationState* s = find(name, "playQueued");
    if (s == nullptr) return false;
    if (!isPlaying()) {
        s->time = 0;
        return play(name);
    }
    // Asking again while it already waits last does not line it up twice.
    if (queue_.empty() || queue_.back() != name) queue_.push_back(name);
    return true;
}

void Animation::stop() {
    for (AnimationState& s : clips_) stopState(s);
    queue_.clear();
    fades_.clear();
}

void Animation::stop(const std::string& name) {
    AnimationState* s = find(name, "stop");
    if (s == nullptr) return;
    stopState(*s);
    // Takes out every waiting entry of this name, so the clip does not come back later from the
    // queue.
    queue_.erase(std::remove(queue_.begin(), queue_.end(), name), queue_.end());
}

void Animation::rewind(const std::string& name) {
    // Changes only the time; the pose follows at the next applyPose.
    if (AnimationState* s = find(name, "rewind")) s->time = 0;
}

// The queries use state() and not find(), so asking about an unknown clip gives false or 0 without
// a warning.
bool Animation::isPlaying(const std::string& name) const {
    const AnimationState* s = state(name);
    return s != nullptr && s->enabled;
}

bool Animation::isPlaying() const {
    return std::any_of(clips_.begin(), clips_.end(), [](const AnimationState& s) { return s.enabled; });
}

float Animation::clipLength(const std::string& name) const {
    const AnimationState* s = state(name);
    return s ? s->length : 0.0f;
}

float Animation::time(const std::string& name) const {
    const AnimationState* s = state(name);
    return s ? s->time : 0.0f;
}

void Animation::setTime(const std::string& name, float seconds) {
    // The time is stored as given, even beyond the length, and localTime folds it when sampling.
    // Infinite and NaN values are ignored.
    if (AnimationState* s = find(name, "setTime"); s && std::isfinite(seconds)) s->time = seconds;
}

float Animation::speed(const std::string& name) const {
    const AnimationState* s = state(name);
    return s ? s->speed : 0.0f;
}

void Animation::setSpeed(const std::string& name, float speed) {
    // A negative speed plays backwards. A Once clip then ends when its time reaches 0, so it needs
    // a starting time above 0, set with setTime.
    if (AnimationState* s = find(name, "setSpeed"); s && std::isfinite(speed)) s->speed = speed;
}

void Animation::setWrapMode(const std::string& name, WrapMode wrap) {
    if (AnimationState* s = find(name, "setWrapMode")) s->wrapMode = wrap;
}

void Animation::startQueuedIfFree() {
    if (queue_.empty() || isPlaying()) return;
    // A copy, because the erase below and play() both change the queue the name comes from.
    const std::string next = queue_.front();
    queue_.erase(queue_.begin());
    AnimationState* s = state(next);
    if (s == nullptr) return;
    // play() empties the queue, so the remaining names are saved here and put back afterwards.
    const std::vector<std::string> rest = queue_;
    s->time = 0;
    play(next);
    queue_ = rest;  // the others still wait their turn
}

void Animation::advance(float seconds) {
    // Zero passes and only refreshes the pose; negative, infinite and NaN steps are ignored.
    if (!(seconds >= 0) || !std::isfinite(seconds)) return;
    // Once-clips that end in this advance still show their last pose.
    std::vector<std::pair<AnimationState*, float>> ended;
    for (AnimationState& s : clips_) {
        if (!s.enabled) continue;
        s.time += seconds * s.speed;
        if (s.wrapMode != WrapMode::Once) continue;
        // The end depends on the direction. With length 1, speed 2 and time 0.9, a step of 0.1
        // seconds reaches 1.1 and ends the clip. The 0.1 beyond the end is not carried over to the
        // next clip.
        const bool pastEnd = s.speed >= 0 ? s.time >= s.length : s.time <= 0;
        if (pastEnd) {
            // The weight is saved first, since stopState sets it to 0 and the last pose is still
            // to be blended with it.
            ended.emplace_back(&s, s.weight);
            stopState(s);
        }
    }
    for (auto it = fades_.begin(); it != fades_.end();) {
        it->elapsed += seconds;
        AnimationState* s = state(it->name);
        // Capped at 1, so a long frame lands exactly on the target weight.
        const float u = std::min(1.0f, it->elapsed / it->duration);
        if (s != nullptr) s->weight = it->from + (it->to - it->from) * u;
        if (u < 1) {
            ++it;
            continue;
        }
        const bool fadedOut = it->to <= 0;
        // Erased before stopState, which edits the same list. crossFade enters a clip at most
        // once, so stopState then finds no further fade of that name while the loop is still
        // walking the list.
        it = fades_.erase(it);
        if (s != nullptr && fadedOut) stopState(*s);
    }
    // Sample the ended clips at their last key before anything queued takes over.
    if (!ended.empty()) {
        // Ended clips are switched on again just for one applyPose, at their final time and old
        // weight. If nothing plays after that, the final applyPose changes nothing and this end
        // pose stays.
        for (auto& [s, w] : ended) {
            s->enabled = true;
            s->weight = w;
            s->time = s->speed >= 0 ? s->length : 0;
        }
        applyPose();
        for (auto& e : ended) {
            e.first->enabled = false;
            e.first->weight = 0;
            e.first->time = 0;
        }
    }
    startQueuedIfFree();
    applyPose();
}

// Finds the child for a path and keeps its rest position, rotation and scale, taken at the moment
// it is found. Returns null while there is no such child.
Animation::Pose* Animation::poseFor(const std::string& path) {
    for (Pose& p : poses_) {
        if (p.path == path) {
            // An entry without a target is looked up again on each call.
            if (!p.target) {
                // The child may come later (a gun model attached under its root).
                if (GameObject* o = gameObject().find(path)) {
                    p.target.reset(o);
                    p.restPosition = o->transform().localPosition;
                    p.restRotation = o->transform().localRotation;
                    p.restScale = o->transform().localScale;
                }
            }
            return p.target ? &p : nullptr;
        }
    }
    Pose p;
    p.path = path;
    if (GameObject* o = gameObject().find(path)) {
        p.target.reset(o);
        p.restPosition = o->transform().localPosition;
        p.restRotation = o->transform().localRotation;
        p.restScale = o->transform().localScale;
    } else {
        Log::warn("Animation on " + gameObject().name + ": keyframe target '" + path + "' is not a child");
    }
    // Stored even when the child was not found, so the warning above comes once per path and later
    // calls take the retry branch.
    poses_.push_back(p);
    return poses_.back().target ? &poses_.back() : nullptr;
}

void Animation::applyPose() {
    // Every target any clip moves; each playing clip pulls it towards its own offset by its weight,
    // and a playing clip without keys for it pulls towards the rest pose. One pass over the tracks
    // adds up every target's sums, in the same order (clip by clip, key by key) as one at a time.
    std::vector<const std::string*>& targets = blend_.targets;
    std::vector<size_t>& trackTarget = blend_.trackTarget;
    // Rebuilt on each call because clips can be added or replaced in between. The lists are
    // members, so their memory can be reused from frame to frame.
    targets.clear();
    trackTarget.clear();
    for (const AnimationState& s : clips_) {
        for (const AnimationTrack& t : s.tracks) {
            size_t index = 0;
            while (index < targets.size() && *targets[index] != t.target) ++index;
            if (index == targets.size()) targets.push_back(&t.target);
            // Holds one target index per track, in the order of clips and tracks; the second loop
            // reads it back with the running counter `track`.
            trackTarget.push_back(index);
        }
    }
    float total = 0;
    blend_.pos.assign(targets.size(), glm::vec3(0));
    blend_.rot.assign(targets.size(), glm::vec3(0));
    blend_.grow.assign(targets.size(), glm::vec3(0));  // scale factors by weight; a clip without keys for the target holds 1
    size_t track = 0;
    for (const AnimationState& s : clips_) {
        if (!s.enabled || s.weight <= 0) {
            // Skipped clips must still move the counter on, or later clips would write to the
            // wrong targets.
            track += s.tracks.size();
            continue;
        }
        total += s.weight;
        blend_.clipGrow.assign(targets.size(), glm::vec3(1));
        for (const AnimationTrack& t : s.tracks) {
            const size_t index = trackTarget[track++];
            const AnimationKey k = sample(t, s.localTime());
            blend_.pos[index] += k.pos * s.weight;
            blend_.rot[index] += k.rot * s.weight;
            // Assigned and not added: if two tracks of a clip share a target, their positions and
            // rotations add up but the last scale counts.
            blend_.clipGrow[index] = k.scale;
        }
        for (size_t i = 0; i < targets.size(); ++i) blend_.grow[i] += blend_.clipGrow[i] * s.weight;
    }
    if (total <= 0) return;  // nothing plays: the pose stays where the last clip left it
    for (size_t i = 0; i < targets.size(); ++i) {
        const glm::vec3& pos = blend_.pos[i];
        const glm::vec3& rot = blend_.rot[i];
        const glm::vec3& grow = blend_.grow[i];
        Pose* p = poseFor(*targets[i]);
        if (p == nullptr) continue;
        // Below full weight (fading in from nothing) the rest pose makes up the difference.
        const float scale = 1.0f / std::max(1.0f, total);
        Transform& t = p->target->transform();
        // Offsets are divided by the total only when it exceeds 1. Weights 1 and 0.5 with offsets
        // 3 and 6 sum to 6, and 6 / 1.5 gives 4.
        t.localPosition = p->restPosition + pos * scale;
        // Multiplied on the right, so the offset turns about the target's own axes as they stand
        // at rest.
        t.localRotation = p->restRotation * Transform::fromEuler(rot * scale);
        // Scale is a factor, so the missing weight has to count as 1 and not 0. One clip at weight
        // 0.4 with scale 2 gives 0.8 + 0.6 = 1.4 times the rest scale.
        t.localScale = p->restScale * (grow + std::max(0.0f, 1 - total)) * scale;
    }
}

} // namespace platform
