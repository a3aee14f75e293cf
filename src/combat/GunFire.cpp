/*
 * Switches the muzzle flash object on and off and records when it was last shown; without such an
 * object show() still records the time.
 */
#include "combat/GunFire.h"

#include "platform/Resources.h"
#include "platform/Time.h"

void GunFire::read(const platform::FieldReader& f) { f.objectRef("bindPos", bindPos); }

void GunFire::show() {
    if (platform::GameObject* flash = bindPos.get()) flash->setActive(true);
    lastTime = platform::Time::time;
}

void GunFire::hide() {
    if (platform::GameObject* flash = bindPos.get()) flash->setActive(false);
}

bool GunFire::shown() const {
    const platform::GameObject* flash = bindPos.get();
    return flash != nullptr && flash->activeSelf();
}
