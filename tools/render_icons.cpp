// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program icon as DIR/SIZE/incline-lab.png for each SIZE given, and with
// `--ico FILE` also one Windows icon file holding every size.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "art/program_icon.h"
#include "ui/picture.h"

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// An icon image as the old icon format keeps it: a bottom-up 32-bit DIB of straight-alpha BGRA
// (its header counts the mask's rows too), then a 1-bit mask, rows padded to 4 bytes.
std::vector<std::uint8_t> dibImage(const ui::Picture& p) {
  const int w = p.width(), h = p.height(), maskRow = (w + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(w));
  put32(out, static_cast<std::uint32_t>(2 * h));
  put16(out, 1);
  put16(out, 32);
  for (int i = 0; i < 6; ++i) put32(out, 0);  // no compression; sizes and palette unused
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const std::uint32_t px = p.pixel(x, y), a = px >> 24;
      auto straight = [a](std::uint32_t c) {
        return a ? std::min<std::uint32_t>((c * 255 + a / 2) / a, 255) : 0;
      };
      out.push_back(static_cast<std::uint8_t>(straight(px & 0xFF)));
      out.push_back(static_cast<std::uint8_t>(straight((px >> 8) & 0xFF)));
      out.push_back(static_cast<std::uint8_t>(straight((px >> 16) & 0xFF)));
      out.push_back(static_cast<std::uint8_t>(a));
    }
  }
  // The mask: set where the image is fully transparent, for programs that ignore alpha.
  for (int y = h - 1; y >= 0; --y)
    for (int byte = 0; byte < maskRow; ++byte) {
      std::uint8_t bits = 0;
      for (int bit = 0, x = byte * 8; bit < 8 && x < w; ++bit, ++x)
        if ((p.pixel(x, y) >> 24) == 0) bits |= static_cast<std::uint8_t>(0x80 >> bit);
      out.push_back(bits);
    }
  return out;
}

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The icon file: a directory of the images, then the images. The 256-pixel one is stored as
// PNG, as Windows expects of that size; the smaller ones as DIBs, which every reader knows.
bool writeIco(const std::filesystem::path& path, const std::vector<int>& sizes,
              const std::filesystem::path& pngDir) {
  std::vector<std::vector<std::uint8_t>> images;
  for (int s : sizes) {
    images.push_back(s >= 256 ? readFile(pngDir / std::to_string(s) / "incline-lab.png")
                              : dibImage(art::programIcon(s)));
    if (images.back().empty()) return false;
  }
  std::vector<std::uint8_t> out;
  put16(out, 0);
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<unsigned>(sizes.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto side = static_cast<std::uint8_t>(sizes[i] >= 256 ? 0 : sizes[i]);  // 0 means 256
    out.push_back(side);
    out.push_back(side);
    out.push_back(0);  // no palette
    out.push_back(0);
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& img : images) out.insert(out.end(), img.begin(), img.end());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path ico;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--ico" && i + 1 < argc)
      ico = argv[++i];
    else
      args.emplace_back(argv[i]);
  }
  if (args.size() < 2) {
    std::cerr << "usage: incline-lab-icons DIR SIZE... [--ico FILE]\n";
    return 2;
  }
  std::vector<int> sizes;
  for (std::size_t i = 1; i < args.size(); ++i) {
    int size = std::stoi(args[i]);
    sizes.push_back(size);
    std::filesystem::path dir = std::filesystem::path(args[0]) / std::to_string(size);
    std::filesystem::create_directories(dir);
    if (!art::programIcon(size).writePng((dir / "incline-lab.png").string())) {
      std::cerr << "incline-lab-icons: cannot write " << (dir / "incline-lab.png") << "\n";
      return 1;
    }
  }
  if (!ico.empty() && !writeIco(ico, sizes, args[0])) {
    std::cerr << "incline-lab-icons: cannot write " << ico << "\n";
    return 1;
  }
  return 0;
}
