#pragma once
#include <memory>

#include "platform/GameObject.h"

struct Equip;

/// What a dropped object on the floor carries: a coin pile or a piece of equipment. The drop lies
/// where it fell; walking over it to pick it up comes with the pick-up work.
class DropedItem : public platform::Component {
public:
    const char* typeName() const override { return "DropedItem"; }
    void read(const platform::FieldReader& f) override;

    static constexpr int MODE_COIN = 3;
    static constexpr int MODE_EQUIP = 4;

    int mode = 0;
    int coin = 0;                 // coins in the pile (coin mode)
    std::shared_ptr<Equip> eqp;   // the piece (equipment mode)
};
