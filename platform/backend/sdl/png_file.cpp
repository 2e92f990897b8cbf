/*
 * Compiles stb_image_write privately into this unit, with its warnings silenced, and wraps it in a
 * size-checked PNG writer.
 */
#include "platform/backend/sdl/png_file.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace sdl {

bool WritePng(const std::string& file, const std::vector<uint8_t>& rgba, int w, int h) {
    // Rows are packed at 4 bytes a pixel, so 2x3 needs 24 bytes; surplus bytes are ignored.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return false;
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}

}  // namespace sdl
