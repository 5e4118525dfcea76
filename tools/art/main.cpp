// Writes every generated picture of the game under the folder given (assets/pictures/generated).
//
//   tools/art/make_art.sh            builds this program and runs it on the source tree
#include <cstdio>
#include <filesystem>
#include <string>

#include "Art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  for (const char* sub : {"bases", "convoys", "effects", "interface", "backgrounds"})
    std::filesystem::create_directories(std::filesystem::path(dir) / sub);
  art::writeBases(dir + "/bases");
  art::writeConvoys(dir + "/convoys");
  art::writeEffects(dir + "/effects");
  art::writeInterface(dir + "/interface");
  art::writeBackgrounds(dir + "/backgrounds");
  return 0;
}
