#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "profile/ProfileRecords.h"
#include "ui/CellList.h"
#include "ui/PanelStand.h"

class GamePet;
class PetSkillView;

/// What the pet bag and the pet shop show alike: the pet walking on its stand, its names, its
/// statistics and its three skills, and the list of pet cells beside them.
class PetCard {
public:
    void read(const platform::FieldReader& f);

    /// Puts `pet` on the stand (walking in place) and fills the names, statistics and skills.
    void show(const std::shared_ptr<Pet>& pet);
    /// Makes one cell per pet of `list` (in shop mode or not), the shown pet's marked.
    void list(const std::vector<std::shared_ptr<Pet>>& pets, bool shopMode);
    /// Scrolls the list back to its start.
    void scrollToStart();
    /// Redraws every cell with the marks of the shown and the fighting pet.
    void redraw();
    /// Steps the walking stand pet and turns the stand.
    void step(float seconds);
    /// Hides the stand, forgets the stand pet, removes the model and the cells.
    void close();
    /// The statistics text: six lines with the bonuses in green, as the bags always showed them.
    static std::string statsText(Pet& pet);
    /// Falling power; in the bag the fighting pet comes first.
    static void sortPets(std::vector<std::shared_ptr<Pet>>& list, bool fightingFirst);

    PanelStand stand;
    platform::Ref<platform::GameObject> cRoot;
    std::string itemPref = "Prefabs/UI/PetBagCell";
    platform::Ref<platform::Text> gunName, txtName, gunInfo, bagUsage;
    std::array<platform::Ref<PetSkillView>, 3> skills;
    std::shared_ptr<Pet> curPet;
    platform::Ref<GamePet> gamePet;
    CellList cells;
};
