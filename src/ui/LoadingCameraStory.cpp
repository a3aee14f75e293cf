/*
 * Two flags drive one mask opacity in the fixed step: kai lowers it from 1 to 0 and then shows the
 * continue line, while bi, set by the tap, raises it to FADE_OUT_END and calls Root.
 */
#include "ui/LoadingCameraStory.h"

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "platform/Resources.h"

void LoadingCameraStory::read(const platform::FieldReader& f) {
    f.componentRef("blackMask", blackMask);
    f.objectRef("next", next);
    f.componentRef("story", story);
}

const platform::Operations& LoadingCameraStory::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickScreen", Ops::call(&LoadingCameraStory::clickScreen)}};
    return ops;
}

void LoadingCameraStory::Start() {
    if (platform::Text* text = story.get()) text->text = DEF::getLLStr(3150, "\n");
    if (platform::GameObject* o = next.get()) o->setActive(false);
    setMask(a);
    if (SoundManager::inst != nullptr) SoundManager::inst->playBGMain();
}

void LoadingCameraStory::setMask(float opacity) {
    platform::Image* mask = blackMask.get();
    if (mask == nullptr) return;
    mask->gameObject().setActive(true);
    mask->color = glm::vec4(0, 0, 0, opacity);
}

// Fading in from 1 takes about 200 steps (1 / 0.005).
void LoadingCameraStory::FixedUpdate() {
    if (kai) {
        a -= FADE_IN_STEP;
        if (a <= 0) {
            a = 0;
            kai = false;
            if (platform::GameObject* o = next.get()) o->setActive(true);
        }
        setMask(a);
    }
    // Both flags can be set at once: a tap at opacity 0.5 gives 0.5 - 0.005 + 0.01 = 0.505, so the
    // screen still darkens.
    if (bi) {
        a += FADE_OUT_STEP;
        if (a > FADE_OUT_END) {
            a = FADE_OUT_END;
            // Cleared before the hand-over, so the following steps do not call showLoadingFinished
            // again.
            bi = false;
            setMask(a);
            if (Root::inst != nullptr) Root::inst->showLoadingFinished();
            return;
        }
        setMask(a);
    }
}
