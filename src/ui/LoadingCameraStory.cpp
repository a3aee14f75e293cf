#include "ui/LoadingCameraStory.h"

#include "core/Root.h"

void LoadingCameraStory::FixedUpdate() {
    if (finished_ || Root::inst == nullptr) return;
    finished_ = true;
    Root::inst->showLoadingFinished();
}
