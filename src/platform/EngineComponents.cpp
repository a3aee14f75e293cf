/*
 * Fills `ComponentRegistry` with the engine's built-in component types, pairing each class with
 * the name it is registered under. It is one flat list behind a run-once guard.
 */
#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Render.h"
#include "platform/Resources.h"
#include "platform/ScrollList.h"
#include "platform/TextBillboard.h"
#include "platform/UI.h"

namespace platform {

void registerEngineComponents() {
    static bool done = false;
    // The flag is set before the first entry is added, so a repeated call returns here and
    // registers nothing twice.
    if (done) return;
    done = true;
    // Name and class are paired by hand. The compiler does not compare the string with the type,
    // so a misspelt name still builds and is registered as spelt; check both halves when adding or
    // renaming a line.
    ComponentRegistry::add<Canvas>("Canvas");
    ComponentRegistry::add<RectTransform>("RectTransform");
    ComponentRegistry::add<Image>("Image");
    ComponentRegistry::add<RawImage>("RawImage");
    ComponentRegistry::add<Text>("Text");
    ComponentRegistry::add<TextBillboard>("TextBillboard");
    ComponentRegistry::add<Button>("Button");
    ComponentRegistry::add<Slider>("Slider");
    ComponentRegistry::add<ScrollList>("ScrollList");
    ComponentRegistry::add<Camera>("Camera");
    ComponentRegistry::add<MeshRenderer>("MeshRenderer");
    ComponentRegistry::add<Light>("Light");
    ComponentRegistry::add<AudioSource>("AudioSource");
    ComponentRegistry::add<AudioListener>("AudioListener");
    ComponentRegistry::add<BoxCollider>("BoxCollider");
    ComponentRegistry::add<SphereCollider>("SphereCollider");
    ComponentRegistry::add<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::add<CharacterController>("CharacterController");
    ComponentRegistry::add<Animation>("Animation");
    ComponentRegistry::add<NavMeshSurface>("NavMeshSurface");
    ComponentRegistry::add<NavAgent>("NavAgent");
}

} // namespace platform
