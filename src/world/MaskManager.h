#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The tutorial hint overlay of the HUD: darkens the screen around one interface element, frames
/// it and points a hand at it from the side of the screen centre.
class MaskManager : public platform::Component {
public:
    const char* typeName() const override { return "MaskManager"; }
    void read(const platform::FieldReader& f) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;
    const platform::Operations& operations() const override;

    static MaskManager* inst;
    static bool onHint;  // a hint is shown

    // Interface elements a hint may point at.
    platform::Ref<platform::GameObject> OBJ_HEAD, OBJ_BTN_TREASURE, OBJ_BTN_MAKE_ARTIFACT, OBJ_BTN_CLOSE_TREASURE,
        OBJ_BTN_ARTIFACT, OBJ_BTN_START_TOWER;
    // The four dark panels around the hinted element.
    platform::Ref<platform::Image> top, bot, left, right;
    // Pointing hands for the four screen quadrants.
    platform::Ref<platform::GameObject> handLT, handRT, handLB, handRB;
    platform::Ref<platform::GameObject> center;  // marker put on the element
    platform::Ref<platform::Text> desc;          // description label
    platform::Ref<platform::Image> npcImage;     // what `maskNPC` points at
    platform::Ref<platform::Image> imgFrame;     // frame over the hinted element
    platform::Ref<platform::GameObject> uiItemRoot, popItemRoot;
    float handsW = 45;  // hand offset, layout units
    float handsH = 45;
    platform::Ref<platform::GameObject> item;  // the hinted element; none when no hint is shown

    /// Shows the hint on `element`; the message is not shown.
    void maskItem(platform::GameObject* element, const std::string& msg);
    void maskItem_2(platform::GameObject* element);
    void maskNPC(const std::string& msg);
    void clear();
    /// Hides every child of `uiItemRoot` and `popItemRoot`.
    void hideP();
    static void hidePanels();

    /// Lays the pieces out around the element: `pos` its centre and `size` its size, both in the
    /// overlay's layout units with the origin at the overlay's centre; `hud` the overlay's size.
    void placeAround(glm::vec2 pos, glm::vec2 size, glm::vec2 hud);

private:
    void placeHint();
};
