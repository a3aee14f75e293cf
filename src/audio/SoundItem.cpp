/*
 * Notes the origin's position when made and again at each query, so a destroyed origin still
 * yields its last noted place.
 */
#include "audio/SoundItem.h"

SoundItem::SoundItem(platform::GameObject* origin, float baseVolume)
    : g(origin), volume(baseVolume), hasOrigin(origin != nullptr) {
    if (origin != nullptr) lastPosition = origin->transform().position();
}

bool SoundItem::originPosition(glm::vec3& out) {
    if (!hasOrigin) return false;
    if (platform::GameObject* o = g.get()) lastPosition = o->transform().position();
    out = lastPosition;
    return true;
}
