#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The radar: the player's arrow at the centre turned to the camera's heading, an icon for each
/// living enemy on the player's floor within 25 units, and the treasure marker. World +x is
/// right and +z is up on the radar; only the arrow turns.
class MiniMap : public platform::Component {
public:
    const char* typeName() const override { return "MiniMap"; }
    void read(const platform::FieldReader& f) override;

    static constexpr float WATCH_RADIO = 25;
    static constexpr float TREASURE_RADIO = 8;
    static constexpr float MapLen = 50;
    static constexpr float M_TO_PIX = 2.8f;
    static constexpr float FLOOR_HEIGHT = 4;  // a larger height difference is another floor

    /// Every 0.1 s from the HUD.
    void updateMap();
    /// Clears the enemy icons (a new scene).
    void reset();
    /// Places `img` for the world object `e` when it is on the player's floor within `r`; else hides it.
    void showRangeItem(platform::Image* img, platform::GameObject* e, float r);

    platform::Ref<platform::Image> actorIcon;
    platform::Ref<platform::Image> treasureIcon;
    platform::Ref<platform::GameObject> mapRoot;
    /// The object whose position the treasure marker shows; none hides it.
    platform::Ref<platform::GameObject> treasurePoint;
    float dx = 0;
    float dy = 0;
    float actorIconAngle = 0;  // degrees about the screen normal, −camera yaw
    std::string sprite = "image/icon/map/enemyIcon";
    std::string spriteBoss = "image/icon/map/bossIcon";

private:
    static bool onFloorWithin(const glm::vec3& a, const glm::vec3& b, float r);
    platform::GameObject* makeIcon(bool boss);
};
