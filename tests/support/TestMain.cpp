// Shared main of every test program: registers the game's component types once, then runs the cases.
#include <gtest/gtest.h>

#include "game/Registration.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  game::registerGameTypes();
  return RUN_ALL_TESTS();
}
