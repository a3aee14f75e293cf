/*
 * Loads a spawn point's settings, passing each number's current value as the fallback and
 * reporting a negative `hp` as an error.
 */
#include "world/BornPoint.h"

#include "platform/Resources.h"

void BornPoint::read(const platform::FieldReader& f) {
    minNum = f.getInt("minNum", minNum);
    maxNum = f.getInt("maxNum", maxNum);
    bossRatio = f.getInt("bossRatio", bossRatio);
    eliteRatio = f.getInt("eliteRatio", eliteRatio);
    f.objectRef("fireEft", fireEft);
    hp = f.getInt("hp", hp);
    if (hp < 0) f.fail("'hp' should be 0 or more");
}
