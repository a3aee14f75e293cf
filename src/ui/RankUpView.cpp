/*
 * Shows a picture for a limited time: setImage() stamps the start and activates the object, and
 * FixedUpdate() deactivates it.
 */
#include "ui/RankUpView.h"

#include "audio/SoundManager.h"
#include "platform/Resources.h"
#include "platform/Time.h"

void RankUpView::read(const platform::FieldReader& f) {
    f.componentRef("icon", icon);
    endTime = f.getFloat("endTime", endTime);
}

void RankUpView::setImage(const std::string& path) {
    iconPath = path;
    if (platform::Image* image = icon.get()) image->sprite = path;
    SoundManager::playSuccess();
    // A new picture while one is showing restarts the count.
    startTime = platform::Time::time;
    gameObject().setActive(true);
}

void RankUpView::FixedUpdate() {
    if (platform::Time::time - startTime >= endTime) gameObject().setActive(false);
}
