#pragma once
#include <vector>

#include "platform/GameObject.h"

/// A breakable torch of a tomb floor; its collider carries the tag "troch". Shots take `hp` away
/// and the last one switches every object of `destroyItem` off.
class RoomItem : public platform::Component {
public:
    const char* typeName() const override { return "RoomItem"; }
    void read(const platform::FieldReader& f) override;

    int hp = 1;  // shots it can still take
    std::vector<platform::Ref<platform::GameObject>> destroyItem;  // the flame and its light
};
