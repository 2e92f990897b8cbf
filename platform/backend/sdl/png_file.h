// PNG files of RGBA pixels (screenshots and the icon), through stb_image_write.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sdl {

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int w, int h);

}  // namespace sdl
