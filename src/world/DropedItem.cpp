#include "world/DropedItem.h"

#include "platform/Resources.h"
#include "profile/ProfileRecords.h"

void DropedItem::read(const platform::FieldReader& f) {
    mode = f.getInt("mode", mode);
    coin = f.getInt("coin", coin);
}
