// Every operation a shipped file names is declared by a component of its target, and a name no
// component declares stops the file from loading.
#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "app/Components.h"
#include "input/UIPointerBinding.h"
#include "platform/Resources.h"
#include "platform/UI.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Registers the components of the whole program, since shipped files also name types from the
// screen. The tests build objects directly and own them, so no scene has to run.
class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::resetEngine();
        registerGameComponents();
    }
    void TearDown() override { Resources::setAssetsDir(""); }
};

/// Every binding under `o` (buttons and pointer bindings), with where it sits.
void collectBindings(const GameObject& o, std::vector<std::pair<std::string, const UIBinding*>>& out) {
    // The stored pointers lead into the component's own list, so the object tree has to outlive
    // the collected result.
    auto add = [&](const std::vector<UIBinding>& list) {
        for (const UIBinding& b : list) out.emplace_back(o.name + " -> " + b.call, &b);
    };
    // One object may carry both a Button and a pointer binding, so the two are looked for
    // independently.
    if (const Button* button = o.getComponent<Button>()) add(button->onClick);
    if (const UIPointerBinding* pointer = o.getComponent<UIPointerBinding>()) {
        add(pointer->onDown);
        add(pointer->onUp);
        add(pointer->onDragged);
    }
    for (const auto& child : o.children()) collectBindings(*child, out);
}

/// The resource paths (no extension) of every scene and prefab the game ships.
std::vector<std::string> shippedFiles(const std::string& assets) {
    std::vector<std::string> out;
    for (const std::string folder : {"scenes", "Prefabs"}) {
        // The iterator throws if the folder does not exist, so a wrong assets path cannot pass as
        // a game without files.
        for (const auto& entry : fs::recursive_directory_iterator(assets + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            // The path is made relative to the assets folder and loses its extension:
            // Prefabs/item/0.json under it becomes Prefabs/item/0, the form Resources::build is
            // given.
            std::string path = fs::relative(entry.path(), assets).replace_extension("").string();
            out.push_back(path);
        }
    }
    return out;
}

TEST_F(BindingsTest, EveryShippedBindingResolvesToADeclaredOperation) {
    const std::vector<std::string> files = shippedFiles(Resources::assetsDir());
    // Without this floor an empty or nearly empty listing would leave the loop with little to
    // check and hide the real cause.
    ASSERT_GT(files.size(), 20u);
    int resolved = 0;
    for (const std::string& path : files) {
        // Declared outside the try block because the bindings collected below point into these
        // objects, which must live until the checks are done.
        std::vector<std::unique_ptr<GameObject>> tops;
        try {
            if (path.rfind("scenes/", 0) == 0) {
                // The prefix "scenes/" is 7 characters long, so scenes/logo is passed on as logo.
                tops = Resources::buildScene(path.substr(7), nullptr);
            } else {
                std::unique_ptr<GameObject> prefab = Resources::build(path);
                // A null prefab ends the whole test here, unlike a SceneError, which is recorded
                // before the loop moves on.
                ASSERT_TRUE(prefab) << path << " does not build";
                tops.push_back(std::move(prefab));
            }
        } catch (const SceneError& e) {
            // Recording the failure and continuing lets one run report every file that throws a
            // SceneError, not just the first.
            ADD_FAILURE() << e.message;
            continue;
        }
        std::vector<std::pair<std::string, const UIBinding*>> bindings;
        for (const auto& top : tops) collectBindings(*top, bindings);
        for (const auto& [where, b] : bindings) {
            // Both halves of a resolved binding are checked: the operation its name led to and the
            // component it is to run on. These are EXPECTs, so each bad binding is listed with its
            // file, object and call.
            EXPECT_NE(b->operation, nullptr) << path << ": " << where;
            EXPECT_TRUE(b->component) << path << ": " << where;
            ++resolved;
        }
    }
    // The start button, the fire button's press and release, the chapter list's close button.
    EXPECT_GE(resolved, 4);
}

// Each layout holds one operation name that is slightly off. The cases cover a target given by id,
// a binding without a target, which falls to its own object, and a pointer binding whose onDown
// sits beside the bad onUp, so the message has to pick out the right field.
TEST_F(BindingsTest, AMisspeltOperationIsALoadErrorNamingFileObjectAndField) {
    struct Case {
        const char* what;
        const char* layout;
        const char* object;
        const char* field;
        const char* call;
    };
    const Case cases[] = {
        {"button on another object",
         R"({"objects": [{"name": "Root", "id": "root", "components": [{"type": "Root"}]},
                         {"name": "Start", "components": [{"type": "Button", "onClick": [{"target": "#root", "call": "clickStartBtm"}]}]}]})",
         "Start", "onClick", "clickStartBtm"},
        {"button on its own object",
         R"({"objects": [{"name": "Hud", "components": [{"type": "UIManager"},
                                                       {"type": "Button", "onClick": [{"call": "closePanels"}]}]}]})",
         "Hud", "onClick", "closePanels"},
        {"pointer release",
         R"({"objects": [{"name": "Player", "id": "p", "components": [{"type": "GameActor"}]},
                         {"name": "Fire", "components": [{"type": "UIPointerBinding", "onDown": [{"target": "#p", "call": "shotBtnDown"}],
                                                                                  "onUp": [{"target": "#p", "call": "shotBtnUP"}]}]}]})",
         "Fire", "onUp", "shotBtnUP"},
    };
    for (const Case& c : cases) {
        try {
            // The built objects are dropped at once, as the call is made only for the error it
            // should throw. Reaching the next line means the bad name was accepted.
            Resources::buildObjects(nlohmann::json::parse(c.layout), "test/layout.json");
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            // The file name to look for is the second argument of buildObjects, since the layout
            // itself comes from a string.
            EXPECT_NE(e.message.find("test/layout.json"), std::string::npos) << c.what << ": " << e.message;
            EXPECT_NE(e.message.find(c.object), std::string::npos) << c.what << ": " << e.message;
            // The field must appear in single quotes, as in 'onUp', so the same letters inside
            // another word of the message do not count.
            EXPECT_NE(e.message.find(std::string("'") + c.field + "'"), std::string::npos) << c.what << ": " << e.message;
            EXPECT_NE(e.message.find(c.call), std::string::npos) << c.what << ": " << e.message;
        }
    }
}

TEST_F(BindingsTest, AResolvedBindingRunsItsOperationAndStopsWhenTheTargetIsGone) {
    // Both objects come from one buildObjects call, so "#hud" can be matched to the id of the
    // first. The result follows the layout's order: tops[0] is Hud, the target, and tops[1] is
    // Close, the button.
    auto tops = Resources::buildObjects(nlohmann::json::parse(R"({"objects": [
        {"name": "Hud", "id": "hud", "components": [{"type": "UIManager"}]},
        {"name": "Close", "components": [{"type": "Button", "onClick": [{"target": "#hud", "call": "closePanel"}]}]}]})"),
                                        "test/layout.json");
    // This reference points into the Button of tops[1], so that object has to stay alive to the
    // end; only the target is destroyed.
    const UIBinding& b = tops[1]->getComponent<Button>()->onClick.at(0);
    ASSERT_NE(b.operation, nullptr);
    // The successful run comes first, so that the false result below can only come from the
    // target's removal and not from a binding that never worked.
    EXPECT_TRUE(b.run(*tops[1], ""));
    tops[0].reset();  // the target goes: the binding reports it rather than calling into freed memory
    EXPECT_FALSE(b.run(*tops[1], ""));
}

} // namespace
