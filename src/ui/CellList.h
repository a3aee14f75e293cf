#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"

/// The cells of a panel's list, made from the panel's cell template under the list widget (which
/// lays them out and scrolls them) and removed together.
class CellList {
public:
    /// A new cell from the template `prefab` under `root`, at scale 1; none when it cannot be built.
    platform::GameObject* add(platform::GameObject* root, const std::string& prefab);
    /// Hides and destroys every cell.
    void clear();
    /// The cells' components of type T, in list order.
    template <class T>
    std::vector<T*> views() const {
        std::vector<T*> out;
        for (const platform::Ref<platform::GameObject>& c : cells_) {
            if (platform::GameObject* o = c.get()) {
                if (T* t = o->getComponent<T>()) out.push_back(t);
            }
        }
        return out;
    }
    int size() const { return static_cast<int>(cells_.size()); }

private:
    std::vector<platform::Ref<platform::GameObject>> cells_;
};
