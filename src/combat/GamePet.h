#pragma once
#include <memory>

#include "combat/GameObj.h"

struct Pet;
class ModelPet;

/// The pet that follows the player through a fight: holds the profile pet and its record, and is
/// stepped by the game root after the player.
class GamePet : public GameObj {
public:
    const char* typeName() const override { return "GamePet"; }

    std::shared_ptr<Pet> petInfo;  // the profile pet, whose values are the live combat values
    const ModelPet* mp = nullptr;

    void setPetInfo(const std::shared_ptr<Pet>& p);
    /// Every fixed step from the game root, after the player.
    void update();
};
