/*
 * Remembers the cells it creates so that a panel can remove them together before filling its list
 * again. Cells that fail to build are not recorded.
 */
#include "ui/CellList.h"

#include "platform/Engine.h"
#include "platform/Resources.h"

platform::GameObject* CellList::add(platform::GameObject* root, const std::string& prefab) {
    if (root == nullptr) return nullptr;
    platform::GameObject* cell = platform::Resources::instantiate(prefab, root);
    if (cell == nullptr) return nullptr;
    // Replaces whatever scale and position the new cell came with.
    cell->transform().localScale = glm::vec3(1);
    cell->transform().localPosition = glm::vec3(0);
    cells_.emplace_back(cell);
    return cell;
}

void CellList::clear() {
    for (const platform::Ref<platform::GameObject>& c : cells_) {
        // A cell destroyed elsewhere leaves an empty reference, which is skipped.
        if (platform::GameObject* o = c.get()) {
            // Hidden at once: the list lays out only what is still shown this frame.
            o->setActive(false);
            platform::Engine::destroy(o);
        }
    }
    cells_.clear();
}
