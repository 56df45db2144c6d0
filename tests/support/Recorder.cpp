/*
 * Passes Recorder to RL_COMPONENT by its bare name, without the namespace.
 */
#include "tests/support/Recorder.hpp"

#include "platform/content/ComponentRegistry.hpp"

using testing_support::Recorder;
RL_COMPONENT(Recorder);
