// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as DIR/SIZE/incline-lab.png for each SIZE given.
#include <filesystem>
#include <iostream>
#include <string>

#include "art/program_icon.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: incline-lab-icons DIR SIZE...\n";
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    int size = std::stoi(argv[i]);
    std::filesystem::path dir = std::filesystem::path(argv[1]) / std::to_string(size);
    std::filesystem::create_directories(dir);
    if (!art::programIcon(size).writePng((dir / "incline-lab.png").string())) {
      std::cerr << "incline-lab-icons: cannot write " << (dir / "incline-lab.png") << "\n";
      return 1;
    }
  }
  return 0;
}
