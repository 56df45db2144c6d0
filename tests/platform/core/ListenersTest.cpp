// Listener lists and the subscriptions they hand out: a call runs the listeners present when it began,
// a subscription removes its own listener once, and one that outlives its list has nothing to undo.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Listeners.hpp"

using platform::Listeners;
using platform::Subscription;

namespace {

// Two listeners, "a" and "b"; "a" does the case's change during the first call only.
struct Pair {
    Listeners<void(char)> list;
    std::string heard;
    Subscription a, b, c;
    std::function<void(Pair&)> change;

    Pair() {
        a = list.Add([this](char call) {
            heard += 'a';
            if (call == '1' && change) change(*this);
        });
        b = list.Add([this](char) { heard += 'b'; });
    }
    Subscription Tagged(char tag) {
        return list.Add([this, tag](char) { heard += tag; });
    }
    std::string TwoCalls() {
        list.Notify('1');
        heard += '|';
        list.Notify('2');
        return heard;
    }
};

TEST(Listeners, ACallRunsTheListenersPresentWhenItBegan) {
    struct Case {
        const char* name;
        std::function<void(Pair&)> change;
        const char* heard;  // the first call, then the second
    };
    const Case cases[] = {
        {"nothing changes", nullptr, "ab|ab"},
        {"a removes b: b still runs in this call", [](Pair& p) { p.b.Reset(); }, "ab|a"},
        {"a removes itself", [](Pair& p) { p.a.Reset(); }, "ab|b"},
        {"a adds c: c waits for the next call", [](Pair& p) { p.c = p.Tagged('c'); }, "ab|abc"},
        {"a replaces itself by assigning over its subscription", [](Pair& p) { p.a = p.Tagged('d'); },
         "ab|bd"},
        {"a clears the list", [](Pair& p) { p.list.Clear(); }, "ab|"},
    };
    for (const Case& c : cases) {
        Pair p;
        p.change = c.change;
        EXPECT_EQ(p.TwoCalls(), c.heard) << c.name;
    }
}

TEST(Subscription, UndoesItsOwnListenerOnceAndNothingOnceTheListIsGone) {
    auto list = std::make_optional<Listeners<void()>>();
    int runs = 0;
    const auto count = [&runs] { ++runs; };
    Subscription first = list->Add(count);
    const Subscription second = list->Add(count);
    EXPECT_TRUE(first.connected());
    first.Reset();
    first.Reset();
    EXPECT_FALSE(first.connected());
    EXPECT_EQ(list->size(), 1u) << "a second Reset must not take the other, equal listener";
    Subscription moved = list->Add(count);
    Subscription taken = std::move(moved);
    moved.Reset();  // the moved-from subscription holds nothing
    list->Notify();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(list->size(), 2u);
    list.reset();
    EXPECT_FALSE(taken.connected());
    taken.Reset();  // the list went first: nothing to undo, nothing touched (ASan watches)
}

TEST(Listeners, TheFirstClaimThatTakesItEndsTheAsking) {
    Listeners<bool(int)> claims;
    std::string asked;
    const Subscription odd = claims.Add([&asked](int n) {
        asked += 'o';
        return n % 2 == 1;
    });
    const Subscription any = claims.Add([&asked](int) {
        asked += 'y';
        return true;
    });
    EXPECT_TRUE(claims.AnyTakes(3));
    EXPECT_EQ(asked, "o");
    EXPECT_TRUE(claims.AnyTakes(2));
    EXPECT_EQ(asked, "ooy");
    EXPECT_FALSE(Listeners<bool(int)>{}.AnyTakes(1)) << "no listener takes nothing";
}

}  // namespace
