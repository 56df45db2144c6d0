// Test components that write each lifecycle call into a shared log, so a test can compare the order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/content/FieldVisitor.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/GameObject.hpp"

namespace testing_support {

using Log = std::vector<std::string>;

class Recorder : public platform::Component {
public:
    static inline Log* log = nullptr;
    std::string tag;

    explicit Recorder(std::string t = "R") : tag(std::move(t)) {}
    // Optional hooks a test sets to act from inside a callback.
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable;

    void Fields(platform::FieldVisitor& v) override { v("tag", tag); }
    void Update() override {
        Write("Update");
        if (onUpdate) onUpdate(*this);
    }

protected:
    void Awake() override {
        Write("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        Write("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void Start() override {
        Write("Start");
        if (onStart) onStart(*this);
    }
    void OnDisable() override {
        Write("OnDisable");
        if (onDisable) onDisable(*this);
    }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* what) {
        if (log) log->push_back(tag + "." + what);
    }
};

}  // namespace testing_support
