// Component queries from worlds on several threads at once: every concrete type's remembered answers
// are learnt while other threads read them, and each thread still gets the right answer every time.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/core/GameObject.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/World.hpp"
#include "tests/support/PlatformNeeds.hpp"

namespace {

struct Speaker {
    virtual ~Speaker() = default;
};
struct Shape : platform::Component {};
struct Square : Shape, Speaker {};
struct Circle : Shape {};

TEST(ComponentQueriesOnThreads, EveryThreadGetsTheRightAnswerWhileTheAnswersAreLearnt) {
    RL_SKIP_UNLESS(Thread);
    constexpr int kThreads = 4;
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &wrong] {
            platform::World world;
            platform::GameObject* o = world.CreateScene("S")->CreateRoot("O");
            Square* square = world.CreateObject("A", o)->AddComponent<Square>();
            Circle* circle = world.CreateObject("B", o)->AddComponent<Circle>();
            for (int i = 0; i < 2000; ++i) {
                wrong[t] += o->GetComponentInChildren<Speaker>() != static_cast<Speaker*>(square);
                wrong[t] += square->gameObject().GetComponent<Shape>() != square;
                wrong[t] += circle->gameObject().GetComponent<Speaker>() != nullptr;
                wrong[t] += o->GetComponentsInChildren<Shape>().size() != 2;
            }
        });
    for (std::thread& t : threads) t.join();
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

}  // namespace
