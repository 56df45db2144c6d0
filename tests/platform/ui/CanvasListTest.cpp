// The UI's list of canvases, kept as canvases switch on and off: each step of the table changes the
// world and checks the drawing order (sortOrder, then scene, then sibling order, outermost only) that
// hit tests and painting walk.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Scene.hpp"
#include "platform/ui/UiSystem.hpp"
#include "tests/platform/ui/UiTestSupport.hpp"

namespace {

using platform::Canvas;
using platform::GameObject;

// Fixture with an engine and two scenes, to which the test adds canvases by name. Get finds an
// object again by path so that a step can change it, and Names reads back the UI's list as paths,
// in the order the UI gives them.
class CanvasList : public ::testing::Test {
protected:
    std::unique_ptr<platform::Engine> engine = ui_test::HeadlessEngine({540, 960});
    // The members initialize in declaration order: this reference needs the engine above it, and
    // both scenes need this reference. First is created before Second, the scene order the table
    // expects.
    platform::World& w = engine->world();
    platform::Scene* first = w.CreateScene("First");
    platform::Scene* second = w.CreateScene("Second");

    GameObject* MakeCanvas(const std::string& name, platform::Scene* scene, GameObject* parent = nullptr,
                           int sortOrder = 0) {
        GameObject* o = w.CreateObject(name, parent, scene);
        o->AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    // Takes the first match, looking through First, Second and then the persistent scene. Callers
    // use the result unchecked, so a path must exist at the step that asks for it.
    GameObject* Get(const std::string& path) {
        for (platform::Scene* s : {first, second, &w.persistentScene()})
            for (std::size_t i = 0; i < s->rootCount(); ++i) {
                GameObject* root = s->GetRoot(i);
                if (root->name() == path) return root;
                // The added slash keeps root "A" from claiming a path under "A2". For
                // "Holder/Outer" the root name has 6 characters, so the search below the root
                // starts at character 7, "Outer".
                if (path.starts_with(root->name() + "/"))
                    if (GameObject* o = root->Find(path.substr(root->name().size() + 1))) return o;
            }
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (Canvas* c : engine->ui().Canvases()) names.push_back(c->gameObject().Path());
        return names;
    }
};

TEST_F(CanvasList, FollowsTheWorldAsCanvasesComeAndGo) {
    // B is made first but expected after First's canvases, so creation order alone can't pass the
    // test.
    MakeCanvas("B", second);
    MakeCanvas("A", first);
    MakeCanvas("A2", first);
    GameObject* holder = w.CreateObject("Holder", nullptr, first);
    MakeCanvas("Inner", first, MakeCanvas("Outer", first, holder));

    // Steps build on each other: a change stays in force for the rows after it, so moving or
    // removing a row alters what later rows should expect.
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {"scene order, then sibling order; the nested canvas is part of its outer one",
         [] {},
         {"A", "A2", "Holder/Outer", "B"}},
        {"a higher sortOrder draws later whatever its place",
         [&] { Get("A")->GetComponent<Canvas>()->sortOrder = 2; },
         {"A2", "Holder/Outer", "B", "A"}},
        {"a negative one draws first",
         [&] { Get("B")->GetComponent<Canvas>()->sortOrder = -1; },
         {"B", "A2", "Holder/Outer", "A"}},
        {"a switched-off object leaves", [&] { Get("A2")->SetActive(false); }, {"B", "Holder/Outer", "A"}},
        {"and comes back in its place",
         [&] { Get("A2")->SetActive(true); },
         {"B", "A2", "Holder/Outer", "A"}},
        {"a disabled outer canvas hides the one inside it too",
         [&] { Get("Holder/Outer")->GetComponent<Canvas>()->SetEnabled(false); },
         {"B", "A2", "A"}},
        {"an inactive parent hides the canvas under it",
         [&] {
             // Enabled again first, so that only the inactive parent can account for the missing
             // canvas.
             Get("Holder/Outer")->GetComponent<Canvas>()->SetEnabled(true);
             holder->SetActive(false);
         },
         {"B", "A2", "A"}},
        {"reordered siblings draw in their new order",
         [&] {
             holder->SetActive(true);
             // Holder now comes before A and A2, yet A still ends up last because its sortOrder of
             // 2 outranks sibling order.
             holder->SetAsFirstSibling();
         },
         {"B", "Holder/Outer", "A2", "A"}},
        {"the persistent scene draws before every other",
         [&] {
             // Late has sortOrder 0, so B at -1 stays ahead of it even once Late is in the
             // persistent scene.
             MakeCanvas("Late", second);
             Get("Late")->DontDestroyOnLoad();
         },
         {"B", "Late", "Holder/Outer", "A2", "A"}},
        {"a canvas whose outer one goes away is drawn on its own",
         [&] { w.Destroy(Get("Holder/Outer")->GetComponent<Canvas>()); },
         {"B", "Late", "Holder/Outer/Inner", "A2", "A"}},
        {"a destroyed object leaves",
         [&] { w.Destroy(Get("A")); },
         {"B", "Late", "Holder/Outer/Inner", "A2"}},
    };
    for (const Step& s : steps) {
        s.change();
        engine->Step(1.0f / 60.0f);
        EXPECT_EQ(Names(), s.expected) << s.what;
    }
}

}  // namespace
