/*
 * Loads a torch's hit count and the objects that breaking it hides.
 */
#include "world/RoomItem.h"

#include "platform/Resources.h"

void RoomItem::read(const platform::FieldReader& f) {
    hp = f.getInt("hp", hp);
    if (hp < 0) f.fail("'hp' should be 0 or more");
    f.objectRefs("destroyItem", destroyItem);
}
