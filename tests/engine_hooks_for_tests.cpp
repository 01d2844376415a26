// Every test runs with the engine's hooks in place, as the program installs them at start-up.
#include "engine/engine_hooks.h"

namespace {
const bool HOOKS_INSTALLED = (tv::engine_hooks_install(), true);
} // namespace
