// Shared main of every test program: registers the game's component types once, then runs the cases.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "game/Registration.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  game::registerGameTypes();
  // Log lines are still captured by tests that read them; GARRISON_TEST_LOG=1 shows them too.
  if (!std::getenv("GARRISON_TEST_LOG")) engine::log::setMinimumLevel(engine::log::Level::Off);
  return RUN_ALL_TESTS();
}
