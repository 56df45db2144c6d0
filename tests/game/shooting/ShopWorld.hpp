// A small start scene for the weapon tests, built in code: hub and progress store, analytics, a
// catalogue of four weapons (position 0 unused) with menu models, in-game models and animators, the
// shop's action button and power label, and one icon per weapon. The hub's events go into `log`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/UserDataManager.hpp"
#include "game/flow/GameManager.hpp"
#include "game/services/AnalyticsManager.hpp"
#include "game/shooting/WeaponItemButton.hpp"
#include "game/shooting/WeaponMenuAction.hpp"
#include "game/shooting/WeaponsManager.hpp"
#include "platform/Engine.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/tween/TweenAnimation.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/LocalizedText.hpp"
#include "platform/ui/TextLabel.hpp"
#include "tests/support/HubWorld.hpp"

namespace shooting_test {

// Turns a list of costs and powers into a working shop and gives tests short ways to read it. The
// constructor builds the models, button and label under an inactive manager, wakes it, and only
// then adds the icons. A weapon's position in the catalogue is also its id, and the accessors,
// configs and icons rely on that. What the accessors return is read from the live objects at the
// time of the call, so a test acts first and asks afterwards.
struct WeaponEntry {
    int cost;
    float power;
};

// Weapon 1 is the free starter; the rest rise in price and power.
inline const std::vector<WeaponEntry> kCatalogue = {{0, 0.0f}, {0, 1.0f}, {40, 2.5f}, {120, 4.0f}};

// Ids given to the accessors index the vectors without a range check, so they must lie between 0
// and the catalogue size less one; the icon helpers need at least 1.
class ShopWorld : public testing_support::HubWorld {
public:
    game::WeaponsManager* weapons = nullptr;
    game::WeaponMenuAction* action = nullptr;
    platform::TextLabel* powerNum = nullptr;
    std::vector<platform::GameObject*> icons;  // by weapon id, [0] unused

    // A test may bring its own catalogue, but entry 0 must still be a filler: {{0, 0.0f}, {0,
    // 2.5f}} describes one weapon, with id 1.
    explicit ShopWorld(const std::vector<WeaponEntry>& catalogue = kCatalogue) { BuildShop(catalogue); }

    // Adds the leading slash itself, so "Player/Weapons" looks up "/Player/Weapons".
    platform::GameObject* Object(const std::string& name) { return world().FindObject("/" + name); }

    platform::GameObject* ActionObject() { return &action->gameObject(); }
    platform::Button* ActionButton() { return ActionObject()->GetComponent<platform::Button>(); }
    std::string ActionLabel() {
        return ActionObject()->Find("Text")->GetComponent<platform::TextLabel>()->text;
    }
    // The key the label is translated from, where ActionLabel gives the words on display.
    std::string ActionTerm() {
        return ActionObject()->Find("Text")->GetComponent<platform::LocalizedText>()->term;
    }
    platform::GameObject* MenuModel(int id) {
        return weapons->weaponConfig[static_cast<std::size_t>(id)].menuModel.Get();
    }
    platform::GameObject* GameModel(int id) {
        return weapons->weaponConfig[static_cast<std::size_t>(id)].gameModel.Get();
    }
    platform::TweenAnimation* MenuTween(int id) {
        return MenuModel(id)->GetComponent<platform::TweenAnimation>();
    }

    // "Using", "Diamond", "Price" shown, as three flags.
    std::vector<bool> IconMarks(int id) {
        platform::GameObject* icon = icons[static_cast<std::size_t>(id)];
        return {icon->Find("Using")->activeSelf(), icon->Find("Diamond")->activeSelf(),
                icon->Find("Price")->activeSelf()};
    }
    // Reads the text whether or not the price is showing; IconMarks tells that.
    std::string IconPrice(int id) {
        return icons[static_cast<std::size_t>(id)]->Find("Price")->GetComponent<platform::TextLabel>()->text;
    }

    // Runs whole frames of a sixtieth of a second, so Step(10) lets about 0.17 s pass.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f);
    }

private:
    platform::GameObject* Child(const char* name, platform::GameObject* parent) {
        return world().CreateObject(name, parent, scene);
    }
    platform::GameObject* Label(const char* name, platform::GameObject* parent) {
        platform::GameObject* o = Child(name, parent);
        o->AddComponent<platform::TextLabel>();
        return o;
    }

    // The order matters: the manager needs its configs, button and label before it wakes, and the
    // icons are woken after it.
    void BuildShop(const std::vector<WeaponEntry>& catalogue) {
        platform::GameObject* root = world().CreateObject("WeaponsManager", nullptr, scene);
        root->SetActive(false);  // wired up first, woken at the end
        weapons = root->AddComponent<game::WeaponsManager>();
        platform::GameObject* shop = Child("Shop", root);
        platform::GameObject* holder = Child("Weapons", root);
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            game::WeaponConfig c;
            // Makes id and position the same, which MenuModel and GameModel depend on when they
            // index weaponConfig by id.
            c.weaponID = static_cast<int>(i);
            c.unlockCost = catalogue[i].cost;
            c.power = catalogue[i].power;
            platform::GameObject* menu = Child(("Menu" + std::to_string(i)).c_str(), shop);
            auto* spin = menu->AddComponent<platform::TweenAnimation>();
            spin->kind = platform::TweenAnimation::Kind::LocalRotate;
            spin->to = {0.0f, 360.0f, 0.0f};
            spin->loops = -1;
            // The spin does not start by itself, so a test that finds it playing knows the shop
            // started it.
            spin->autoplay = false;
            platform::GameObject* model = Child(("Gun" + std::to_string(i)).c_str(), holder);
            // The animator sits on a descendant, as on the shipped models.
            Child("Arm", model)->AddComponent<platform::Animator>();
            c.menuModel = menu;
            c.gameModel = model;
            weapons->weaponConfig.push_back(c);
        }
        platform::GameObject* button = Child("Action", shop);
        button->AddComponent<platform::Button>();
        action = button->AddComponent<game::WeaponMenuAction>();
        // ActionLabel and ActionTerm find this child by its name and expect both the label and the
        // localized text on it.
        platform::GameObject* text = Label("Text", button);
        text->AddComponent<platform::LocalizedText>();
        powerNum = Label("Power", shop)->GetComponent<platform::TextLabel>();
        // The manager's links to the button and label are set while it is still inactive.
        weapons->actionButton = action;
        weapons->powerNum = powerNum;
        root->SetActive(true);

        // Sized like the catalogue so that an id indexes it directly: four entries give null,
        // Icon1, Icon2, Icon3.
        icons.assign(catalogue.size(), nullptr);
        for (std::size_t i = 1; i < catalogue.size(); ++i) {
            platform::GameObject* icon = Child(("Icon" + std::to_string(i)).c_str(), shop);
            // Held back until the marks and the weapon id are in place, because an icon brings its
            // marks up to date when it is enabled.
            icon->SetActive(false);
            icon->AddComponent<platform::Button>();
            // IconMarks looks these three children up by name; "Price" alone needs a label, as
            // IconPrice reads its text.
            Child("Using", icon);
            Child("Diamond", icon);
            Label("Price", icon);
            icon->AddComponent<game::WeaponItemButton>()->weaponID = static_cast<int>(i);
            icon->SetActive(true);
            icons[i] = icon;
        }
    }
};

}  // namespace shooting_test
