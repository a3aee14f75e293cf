/*
 * Switches its object off once `delay` seconds have passed; every enabling restarts the count, so
 * it can be shown again.
 */
#include "world/DelayItem.h"

#include "platform/Resources.h"
#include "platform/Time.h"

void DelayItem::read(const platform::FieldReader& f) { delay = f.getFloat("delay", delay); }

void DelayItem::OnEnable() { startTime = platform::Time::time; }

void DelayItem::FixedUpdate() {
    if (platform::Time::time - startTime > delay) gameObject().setActive(false);
}
