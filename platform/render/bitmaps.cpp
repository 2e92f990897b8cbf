/*
 * Keeps named pictures in one process-wide map and converts pictures to and from PNG bytes with
 * the stb libraries. A change to the map moves a generation number, so code that caches derived
 * pictures can compare numbers instead of pixels. The map has no lock, so callers must not change
 * it while another thread uses it. The PNG functions leave the map alone: a decoded picture
 * becomes known by name when the caller passes it to Add.
 */
#include "platform/render/bitmaps.h"

#include <map>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace render {

namespace {

struct Library {
    // Entries are replaced as a whole, so a pointer handed out stays valid until the next
    // change of that name (the sprite cache drops its pictures at every change).
    std::map<std::string, std::unique_ptr<Bitmap>, std::less<>> bitmaps;
    uint64_t generation = 0;
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

void Bitmaps::Add(std::string name, Bitmap bitmap) {
    Library& lib = Lib();
    lib.bitmaps[std::move(name)] = std::make_unique<Bitmap>(std::move(bitmap));
    // Replacing counts as a change too: the old Bitmap is destroyed, so pointers Get returned for
    // this name are dead.
    ++lib.generation;
}

void Bitmaps::Remove(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.bitmaps.find(name);
    // An unknown name leaves the generation alone, so cached pictures are not dropped for nothing.
    if (it == lib.bitmaps.end()) return;
    lib.bitmaps.erase(it);
    ++lib.generation;
}

const Bitmap* Bitmaps::Get(std::string_view name) {
    Library& lib = Lib();
    auto it = lib.bitmaps.find(name);
    return it == lib.bitmaps.end() ? nullptr : it->second.get();
}

size_t Bitmaps::count() {
    return Lib().bitmaps.size();
}

uint64_t Bitmaps::generation() {
    return Lib().generation;
}

std::optional<Bitmap> DecodePng(std::string_view bytes, int maxSide) {
    // The 64 MiB cap also keeps the length within the int that stb_image takes.
    if (bytes.empty() || bytes.size() > 64u * 1024 * 1024) return std::nullopt;
    auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return std::nullopt;
    if (w <= 0 || h <= 0 || w > maxSide || h > maxSide) return std::nullopt;
    // The final 4 asks for RGBA whatever the file holds, while channels receives the file's own
    // count; the copy below must therefore use 4.
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) return std::nullopt;
    Bitmap b;
    b.width = w;
    b.height = h;
    b.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return b;
}

std::string EncodePng(const Bitmap& bitmap) {
    // The writer trusts the dimensions, so the buffer must match them: 2 x 3 pixels need 24 bytes.
    if (bitmap.width <= 0 || bitmap.height <= 0 ||
        bitmap.rgba.size() != static_cast<size_t>(bitmap.width) * bitmap.height * 4)
        return {};
    std::string out;
    // The encoder may deliver its output in pieces; the context pointer carries the string, since
    // a capturing lambda could not become a C callback.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &out, bitmap.width, bitmap.height, 4, bitmap.rgba.data(),
                                bitmap.width * 4))
        return {};
    return out;
}

}  // namespace render
