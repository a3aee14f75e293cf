#pragma once
#include <memory>

#include "platform/GameObject.h"
#include "profile/ProfileRecords.h"

/// A pick-up lying in a fight level (a gun, an item stack, a piece of equipment or a coin pile),
/// taken by walking over it; or, flagged `isDrag` in a scene, a catch-up marker: once the player
/// reaches the marker's height it sends home the enemies left on other heights and brings a pet
/// that is not on this floor to the marker.
class DropedItem : public platform::Component {
public:
    const char* typeName() const override { return "DropedItem"; }
    void read(const platform::FieldReader& f) override;
    void FixedUpdate() override;

    static constexpr int MODE_GUN = 0;
    static constexpr int MODE_ITEM = 1;
    static constexpr int MODE_COIN = 3;
    static constexpr int MODE_EQUIP = 4;

    int mode = 0;
    std::shared_ptr<Gun> g;      // the gun (gun mode)
    int coin = 0;                 // coins in the pile (coin mode)
    bool isDrag = false;          // a catch-up marker, not a pick-up
    Item itm;                     // the stack (item mode)
    std::shared_ptr<Equip> eqp;   // the piece (equipment mode)
    bool inited = false;          // has its content and may be taken
    float pickRange = 2.5f;       // horizontal pick-up distance

    void setGun(const std::shared_ptr<Gun>& gun);
    void setItem(const Item& item);
    void setEquip(const std::shared_ptr<Equip>& e);
    void setCoin(int count);

    /// Whether a body at `player` stands on a pick-up at `at`: heights within 2, and the
    /// horizontal distance below `range`.
    static bool withinReach(const glm::vec3& at, const glm::vec3& player, float range);
    /// Whether a body at `body` is on the floor of a catch-up marker at `marker`: heights within 1.3.
    static bool onFloorOf(const glm::vec3& marker, const glm::vec3& body);

private:
    void spin();
    void catchUp(const glm::vec3& player);
    /// Gives the content to the profile; false when the bag is full and the drop must stay.
    bool give();
};
