// Subscription rules of game events: order, duplicates, removal of the last equal entry, and the
// snapshot a raise walks while handlers change the list or raise further events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/shared/GameEvent.hpp"

namespace {

// Subscribers are objects: the event holds them by handle.
struct Listener : platform::Object {
    // The log is borrowed and must outlive the listener. Listeners of one test share it, so its
    // lines show the order of calls across objects, as name and handler or name and value.
    Listener(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    std::string name;
    std::vector<std::string>* log;
    void A() { log->push_back(name + ".A"); }
    void B() { log->push_back(name + ".B"); }
    void WithInt(int v) { log->push_back(name + "." + std::to_string(v)); }
};

// The handler is a template argument of Subscribe and Unsubscribe, so it cannot be picked at run
// time; each pairing of action and handler needs its own entry here and its own case in the
// switch.
enum class Op { SubA, SubB, UnsubA, UnsubB, Raise };
struct Step {
    int who;  // 0 or 1
    Op op;
};
// `expected` is the whole log once the steps have run, so an empty list means that no listener was
// called.
struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
};

// Take the case that removes the last equal entry: x, y, x are subscribed and one x is taken out.
// Dropping the last leaves x, y, as expected; dropping the first would leave y, x. The order of
// the log tells the two apart.
TEST(GameEvent, SubscriptionTable) {
    const Case cases[] = {
        {"only the empty handler", {{0, Op::Raise}}, {}},
        {"order of subscription", {{1, Op::SubA}, {0, Op::SubA}, {0, Op::Raise}}, {"y.A", "x.A"}},
        {"same handler twice runs twice", {{0, Op::SubA}, {0, Op::SubA}, {0, Op::Raise}}, {"x.A", "x.A"}},
        {"one unsubscribe leaves one",
         {{0, Op::SubA}, {0, Op::SubA}, {0, Op::UnsubA}, {0, Op::Raise}},
         {"x.A"}},
        {"unknown unsubscribe changes nothing",
         {{0, Op::SubA}, {0, Op::UnsubB}, {1, Op::UnsubA}, {0, Op::Raise}},
         {"x.A"}},
        {"removes the last equal entry",
         {{0, Op::SubA}, {1, Op::SubA}, {0, Op::SubA}, {0, Op::UnsubA}, {0, Op::Raise}},
         {"x.A", "y.A"}},
        {"operation is part of the identity",
         {{0, Op::SubA}, {0, Op::SubB}, {0, Op::UnsubA}, {0, Op::Raise}},
         {"x.B"}},
    };
    for (const auto& c : cases) {
        // Log, listeners and event are new for each case, so no entry carries over into the next
        // one.
        std::vector<std::string> log;
        Listener who[2] = {{"x", &log}, {"y", &log}};
        game::GameEvent<> e;
        for (const auto& s : c.steps) {
            Listener* l = &who[s.who];
            switch (s.op) {
                case Op::SubA:
                    e.Subscribe<&Listener::A>(l);
                    break;
                case Op::SubB:
                    e.Subscribe<&Listener::B>(l);
                    break;
                case Op::UnsubA:
                    e.Unsubscribe<&Listener::A>(l);
                    break;
                case Op::UnsubB:
                    e.Unsubscribe<&Listener::B>(l);
                    break;
                case Op::Raise:
                    e.Raise();
                    break;
            }
        }
        EXPECT_EQ(log, c.expected) << c.name;
        // The count includes the empty handler, so an event without subscribers reports one. It is
        // a lower bound because most cases end with listeners still subscribed.
        EXPECT_GE(e.handlerCount(), 1u) << "the empty handler is never removed: " << c.name;
    }
}

// A handler that needs nothing of what the event carries takes no argument; one that does reads it.
TEST(GameEvent, AHandlerMayLeaveThePayloadUnread) {
    std::vector<std::string> log;
    Listener x{"x", &log};
    game::GameEvent<int> e;
    e.Subscribe<&Listener::A>(&x);
    e.Subscribe<&Listener::WithInt>(&x);
    e.Raise(7);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "x.7"}));
    // A handler without an argument is found again by the same object and method, just like one
    // that reads the value.
    e.Unsubscribe<&Listener::A>(&x);
    e.Raise(8);
    EXPECT_EQ(log, (std::vector<std::string>{"x.A", "x.7", "x.8"}));
}

TEST(GameEvent, ASubscriberDeletedWithoutLeavingIsSkipped) {
    std::vector<std::string> log;
    game::GameEvent<> e;
    // Held by pointer so that it can be destroyed while the event and its entry live on.
    auto gone = std::make_unique<Listener>("gone", &log);
    Listener stays{"stays", &log};
    e.Subscribe<&Listener::A>(gone.get());
    e.Subscribe<&Listener::A>(&stays);
    // Nothing unsubscribes here. The entry holds a handle, so the raise can tell that the object
    // is gone, pass over it and go on to the next one.
    gone.reset();
    e.Raise();
    EXPECT_EQ(log, std::vector<std::string>{"stays.A"});
}

struct Mutator : platform::Object {
    Mutator(game::GameEvent<int>* e, Listener* o, std::vector<std::string>* l) : event(e), other(o), log(l) {}
    game::GameEvent<int>* event;
    Listener* other;
    std::vector<std::string>* log;
    // Ends the recursion: the nested raise reaches the same handler again, and without this flag
    // each call would raise once more without end.
    bool nested = false;
    // Takes `other` out and puts it straight back as a new entry, while the mutator's own entry
    // stays where it is. Each raise therefore removes one entry and adds one, and the list does
    // not grow.
    void RemoveOtherAndAddSelf(int v) {
        log->push_back("mutator." + std::to_string(v));
        event->Unsubscribe<&Listener::WithInt>(other);
        event->Subscribe<&Listener::WithInt>(other);  // added during dispatch: next raise only
    }
    void RaiseNested(int v) {
        log->push_back("outer." + std::to_string(v));
        if (!nested) {
            nested = true;
            event->Raise(v + 1);
        }
    }
};

TEST(GameEvent, RaiseWalksTheSnapshotTakenWhenItBegan) {
    std::vector<std::string> log;
    game::GameEvent<int> e;
    Listener late{"late", &log};
    Mutator m{&e, &late, &log};
    e.Subscribe<&Mutator::RemoveOtherAndAddSelf>(&m);
    e.Subscribe<&Listener::WithInt>(&late);
    e.Raise(1);
    // `late` was removed during the dispatch but still runs in it; its new entry waits.
    EXPECT_EQ(log, (std::vector<std::string>{"mutator.1", "late.1"}));
    log.clear();
    // The entry added during the first raise is now part of the snapshot, so `late` runs once here
    // too, although it is swapped again meanwhile.
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"mutator.2", "late.2"}));
}

TEST(GameEvent, RaisingNestsInsideAHandler) {
    std::vector<std::string> log;
    game::GameEvent<int> e;
    Listener after{"after", &log};
    Mutator m{&e, &after, &log};
    e.Subscribe<&Mutator::RaiseNested>(&m);
    e.Subscribe<&Listener::WithInt>(&after);
    e.Raise(1);
    // The nested raise runs to its end before the outer one goes on: outer.1 raises 2, which gives
    // outer.2 and after.2, and only then does the outer walk reach after.1. A later subscriber
    // thus hears the newer value first.
    EXPECT_EQ(log, (std::vector<std::string>{"outer.1", "outer.2", "after.2", "after.1"}));
}

}  // namespace
