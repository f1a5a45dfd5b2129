// Writes the game's icon at the sizes a desktop's icon theme asks for, by
// nearest neighbour so the pixel art keeps hard edges:
//   updraft_icon_sizes ICON.png OUT_DIR NAME SIZE...
// makes OUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE (the layout of
// share/icons/hicolor). Exit 0 done, 2 bad arguments or an unreadable icon,
// 1 a file that could not be written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {
namespace FILE_LOCAL {

// The source texel each destination pixel's centre falls in.
std::vector<unsigned char> ScaleNearest(const unsigned char* src, int w, int h, int size) {
  std::vector<unsigned char> out(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
  for (int y = 0; y < size; ++y) {
    const int sy = static_cast<int>((static_cast<long long>(2 * y + 1) * h) / (2LL * size));
    for (int x = 0; x < size; ++x) {
      const int sx = static_cast<int>((static_cast<long long>(2 * x + 1) * w) / (2LL * size));
      const unsigned char* p = src + (static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) + sx) * 4;
      unsigned char* q = out.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + x) * 4;
      for (int c = 0; c < 4; ++c) q[c] = p[c];
    }
  }
  return out;
}

}  // namespace FILE_LOCAL
}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s ICON.png OUT_DIR NAME SIZE...\n", argv[0]);
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* pixels = stbi_load(argv[1], &w, &h, &n, 4);
  if (!pixels) {
    std::fprintf(stderr, "%s: cannot be read as an image\n", argv[1]);
    return 2;
  }
  int status = 0;
  for (int i = 4; i < argc && status == 0; ++i) {
    char* end = nullptr;
    const long size = std::strtol(argv[i], &end, 10);
    if (!end || *end || size < 1 || size > 4096) {
      std::fprintf(stderr, "%s: not a size in pixels (1 to 4096)\n", argv[i]);
      status = 2;
      break;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[2]) / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string file = (dir / (std::string(argv[3]) + ".png")).string();
    const std::vector<unsigned char> scaled = FILE_LOCAL::ScaleNearest(pixels, w, h, static_cast<int>(size));
    if (ec || !stbi_write_png(file.c_str(), static_cast<int>(size), static_cast<int>(size), 4, scaled.data(),
                              static_cast<int>(size) * 4)) {
      std::fprintf(stderr, "%s: cannot be written\n", file.c_str());
      status = 1;
    }
  }
  stbi_image_free(pixels);
  return status;
}
