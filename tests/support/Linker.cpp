/*
 * Registers Linker as a component; the class itself is in its header.
 */
#include "tests/support/Linker.hpp"

#include "platform/content/ComponentRegistry.hpp"

using testing_support::Linker;
RL_COMPONENT(Linker);
