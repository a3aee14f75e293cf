#pragma once
#include "data/Records.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The press-to-read popup of a skill icon: shown while the icon is held, gone on release or when
/// the icon goes away under the finger.
class SkillInfoPress {
public:
    void press(const ModelPetSkill* skill);
    void release();

private:
    bool pressed_ = false;
};

/// A pet skill's icon in the pet panels: pressed, the popup shows the skill's name and
/// description until it is released. A hidden skill shows the mask picture and says nothing.
class PetSkillView : public platform::Component, public platform::PointerHandler {
public:
    const char* typeName() const override { return "PetSkillView"; }
    void read(const platform::FieldReader& f) override;
    void onPointerDown(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;
    void OnDisable() override;

    void setSkill(int id, int petLevel, int skillLevel, bool visible);
    /// The popup's text: the capitalised name in gold, then the description.
    static std::string infoText(const ModelPetSkill& skill);

    platform::Ref<platform::Image> skillIcon;
    platform::Ref<platform::Text> desc;
    const ModelPetSkill* model = nullptr;
    bool visable = false;

private:
    SkillInfoPress info_;
};

/// A pet skill's icon elsewhere (the HUD): the same press-to-read popup, always shown.
class PetSkillPreview : public platform::Component, public platform::PointerHandler {
public:
    const char* typeName() const override { return "PetSkillPreview"; }
    void read(const platform::FieldReader& f) override;
    void onPointerDown(const platform::PointerEvent& e) override;
    void onPointerUp(const platform::PointerEvent& e) override;
    void OnDisable() override;

    void setSkill(int id);

    platform::Ref<platform::Image> skillIcon;
    const ModelPetSkill* model = nullptr;

private:
    SkillInfoPress info_;
};
