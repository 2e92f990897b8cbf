/*
 * Draws wrapped text with stb_truetype, as one textured quad per visible glyph. Load opens the
 * faces; Draw then picks a raster size, has LayoutLines fill lines_ with the line breaks, lays the
 * text out again smaller if a word is too wide, and passes the lines to DrawLines. Measuring,
 * layout and drawing all take their glyphs from GetGlyph, which rasterises a glyph into the
 * texture atlas on first use and caches where it went. BeginFrame has to run before text is drawn
 * in a frame whose atlas has been emptied.
 */
#include "platform/ui/text_renderer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace ui {

namespace {

constexpr int kMinRaster = 4;
constexpr int kMaxRaster = 160;  // larger text scales the quads of this size
constexpr float kLineSpacing = 1.2f;
constexpr float kCapHeight = 0.73f;  // DejaVu Sans cap height per em

const char* const kFontDirs[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts/dejavu",
    "/usr/local/share/fonts",
    "/fonts",  // the browser build's preloaded files
};

// The whole file in one read, into a buffer of its exact size.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    // Opened at the end so that tellg gives the size. An empty file counts as a failure.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size <= 0) return false;
    out.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

// A font file's bytes. On the desktop the file is mapped, not read: only the parts the texts
// use (a few of its tables, the outlines of the glyphs drawn) are ever loaded, and they stay
// the system's file cache. (A font package update replaces the file; the mapping keeps the
// old one.)
class FontBytes {
public:
    FontBytes() = default;
    // A copy would unmap the same pages a second time.
    FontBytes(const FontBytes&) = delete;
    FontBytes& operator=(const FontBytes&) = delete;
    ~FontBytes() {
#if !defined(__EMSCRIPTEN__)
        if (mapped_) munmap(mapped_, size_);
#endif
    }
    bool Load(const std::string& path) {
#if !defined(__EMSCRIPTEN__)
        // A failure to open, stat or map the file falls through to the plain read at the end.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            void* p = MAP_FAILED;
            if (fstat(fd, &st) == 0 && st.st_size > 0)
                p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            // The mapping stays valid without the descriptor, so it is closed whether or not mmap
            // worked.
            close(fd);
            if (p != MAP_FAILED) {
                mapped_ = p;
                size_ = static_cast<size_t>(st.st_size);
                return true;
            }
        }
#endif
        return ReadFile(path, read_);
    }
    const unsigned char* data() const {
        return mapped_ ? static_cast<const unsigned char*>(mapped_) : read_.data();
    }

private:
    void* mapped_ = nullptr;
#if !defined(__EMSCRIPTEN__)
    size_t size_ = 0;
#endif
    std::vector<unsigned char> read_;
};

}  // namespace

// Decodes the UTF-8 sequence at `i` and moves `i` past it; `i` must be below s.size(). A bad lead
// byte or a missing continuation byte gives U+FFFD, and the byte that broke the sequence is left
// for the next call. Since `i` grows by at least one each time, loops over a text come to an end.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the lead byte's payload bits. For E2 82 AC `extra` is 2 and the mask 0x0F leaves 2;
    // the two steps below then give 0x82 and 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// The first directory that has the regular font wins, with the environment's directory tried
// first. Bold is taken from that same directory or left empty; both paths are empty when nothing
// is found.
FontFiles FindDejaVuSans() {
    FontFiles f;
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("SPACESHOOTER_FONT_DIR"); env && *env) dirs.emplace_back(env);
    for (const char* d : kFontDirs) dirs.emplace_back(d);
    std::error_code ec;
    for (const auto& d : dirs) {
        std::string regular = d + "/DejaVuSans.ttf";
        // With an error_code, a directory that cannot be looked into counts as having no font and
        // does not throw.
        if (!std::filesystem::is_regular_file(regular, ec)) continue;
        f.regular = regular;
        std::string bold = d + "/DejaVuSans-Bold.ttf";
        if (std::filesystem::is_regular_file(bold, ec)) f.bold = bold;
        break;
    }
    return f;
}

std::string DejaVuSearchPlaces() {
    std::string s = "$SPACESHOOTER_FONT_DIR";
    for (const char* d : kFontDirs) s += std::string(", ") + d;
    return s;
}

// `info` keeps a raw pointer into `data`, so the two live and die together in one heap object.
struct TextRenderer::Face {
    FontBytes data;
    stbtt_fontinfo info{};
    float unitsToEm = 0;  // scale for an em of one pixel
};

TextRenderer::TextRenderer(render::TextureAtlas& atlas) : atlas_(&atlas) {
    glyphs_.reserve(512);
    lines_.reserve(16);
}
TextRenderer::~TextRenderer() = default;

bool TextRenderer::Load(const FontFiles& files, std::string* error) {
    // The face is built aside and handed over only when complete, so a file that fails leaves
    // `out` as it was.
    auto load = [](const std::string& path, std::unique_ptr<Face>& out) {
        auto face = std::make_unique<Face>();
        if (path.empty() || !face->data.Load(path)) return false;
        int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) return false;
        face->unitsToEm = stbtt_ScaleForMappingEmToPixels(&face->info, 1.f);
        out = std::move(face);
        return true;
    };
    if (!load(files.regular, regular_)) {
        if (error) *error = files.regular.empty() ? "no font file" : "cannot read " + files.regular;
        return false;
    }
    // A missing bold face is no error: FaceFor then gives the regular one for bold text.
    if (!load(files.bold, bold_)) bold_.reset();
    // The cached glyphs came from the faces held before.
    glyphs_.clear();
    return true;
}

bool TextRenderer::loaded() const {
    return regular_ != nullptr;
}

// Null until a regular face is loaded, which is why MeasureLine and Draw check loaded() before
// they ask for glyphs.
TextRenderer::Face* TextRenderer::FaceFor(bool bold) {
    return bold && bold_ ? bold_.get() : regular_.get();
}

// Cached texture coordinates belong to one generation of the atlas. When the number has changed
// they are void, and the glyphs are rasterised again as texts ask for them.
void TextRenderer::BeginFrame() {
    if (glyphsGeneration_ != atlas_->generation()) {
        glyphs_.clear();
        glyphsGeneration_ = atlas_->generation();
    }
}

const TextRenderer::Glyph& TextRenderer::GetGlyph(bool bold, uint32_t cp, int raster) {
    // The code point fills the low 24 bits, the raster size (4 to 160) sits above it and bold is
    // bit 40, so the three parts never overlap.
    uint64_t key = (static_cast<uint64_t>(bold) << 40) | (static_cast<uint64_t>(raster) << 24) |
                   (cp & 0xFFFFFF);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    Face* face = FaceFor(bold);
    float scale = face->unitsToEm * static_cast<float>(raster);
    // A character the font lacks gives index 0, the font's own missing-glyph shape.
    g.index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(cp));
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&face->info, g.index, &advance, &lsb);
    g.advance = static_cast<float>(advance) * scale;
    int ix0, iy0, ix1, iy1;
    // The box is relative to the pen on the baseline with y down, so iy0 is negative for the parts
    // above the baseline.
    stbtt_GetGlyphBitmapBox(&face->info, g.index, scale, scale, &ix0, &iy0, &ix1, &iy1);
    int w = ix1 - ix0, h = iy1 - iy0;
    int ax, ay;
    // A glyph without an outline, such as a space, takes no atlas room; it is cached as not
    // visible and still moves the pen by its advance.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&face->info, g.index)) {
        if (atlas_->Allocate(w, h, ax, ay)) {
            coverage_.assign(static_cast<size_t>(w) * h, 0);
            stbtt_MakeGlyphBitmap(&face->info, coverage_.data(), w, h, w, scale, scale, g.index);
            for (int y = 0; y < h; ++y) {
                uint8_t* dst = atlas_->texel(ax, ay + y);
                const unsigned char* src = coverage_.data() + static_cast<size_t>(y) * w;
                // Each texel has four bytes, and the coverage goes into all of them: premultiplied
                // white at that opacity, ready to be tinted by the quad's colour.
                for (int x = 0; x < w; ++x) std::memset(dst + 4 * x, src[x], 4);
            }
            atlas_->MarkDirty(ay, ay + h);
            float inv = 1.f / static_cast<float>(atlas_->size());
            g.x0 = static_cast<float>(ix0);
            g.y0 = static_cast<float>(iy0);
            g.x1 = static_cast<float>(ix1);
            g.y1 = static_cast<float>(iy1);
            g.u0 = static_cast<float>(ax) * inv;
            g.v0 = static_cast<float>(ay) * inv;
            g.u1 = static_cast<float>(ax + w) * inv;
            g.v1 = static_cast<float>(ay + h) * inv;
            g.visible = true;
        } else {
            // Full: drawn as nothing this frame; the atlas is emptied before the next one.
            static Glyph missing;
            // Kept out of the cache, so that a later call tries to place the glyph again.
            missing = g;
            return missing;
        }
    }
    return glyphs_.emplace(key, g).first->second;
}

// The result is in pixels at the raster size; callers multiply it by their own `k` to get to the
// drawn size.
float TextRenderer::Kern(bool bold, const Glyph& a, const Glyph& b, int raster) {
    Face* face = FaceFor(bold);
    int k = stbtt_GetGlyphKernAdvance(&face->info, a.index, b.index);
    return k == 0 ? 0.f : static_cast<float>(k) * face->unitsToEm * static_cast<float>(raster);
}

// Width in pixels up to the first line break, or 0 without a font. Glyphs exist only at whole
// raster sizes, and `k` makes up the difference: size 200 uses raster 160 with k 1.25. Measuring
// also rasterises the glyphs it meets.
float TextRenderer::MeasureLine(std::string_view line, float pixelSize, bool bold) {
    if (!loaded()) return 0;
    int raster = std::clamp(static_cast<int>(std::lround(pixelSize)), kMinRaster, kMaxRaster);
    float k = pixelSize / static_cast<float>(raster);
    float w = 0;
    const Glyph* prev = nullptr;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodepoint(line, i);
        if (cp == '\n') break;
        const Glyph& g = GetGlyph(bold, cp, raster);
        if (prev) w += Kern(bold, *prev, g, raster) * k;
        w += g.advance * k;
        prev = &g;
    }
    return w;
}

// Fills lines_ with byte ranges [begin, end) of the text and their widths, breaking at line feeds
// and at the last space before maxWidth is passed. A maxWidth of 0 or less turns wrapping off. A
// word with no space before it on its line runs on past the limit, and Draw deals with that by
// shrinking.
void TextRenderer::LayoutLines(std::string_view text, int raster, bool bold, float maxWidth,
                               float k) {
    lines_.clear();
    size_t lineBegin = 0, lastSpace = std::string_view::npos;
    float width = 0, widthAtSpace = 0;
    const Glyph* prev = nullptr;
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        uint32_t cp = NextCodepoint(text, i);
        if (cp == '\n') {
            lines_.push_back({lineBegin, at, width});
            lineBegin = i;
            width = 0;
            prev = nullptr;
            lastSpace = std::string_view::npos;
            continue;
        }
        const Glyph& g = GetGlyph(bold, cp, raster);
        float step = g.advance * k + (prev ? Kern(bold, *prev, g, raster) * k : 0);
        // A space never wraps by itself. The width is noted before the space is added, so a
        // wrapped line is aligned without it.
        if (cp == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (maxWidth > 0 && width + step > maxWidth && lastSpace != std::string_view::npos) {
            // Wrap at the last space: the next line starts after it.
            lines_.push_back({lineBegin, lastSpace, widthAtSpace});
            // Goes back to the start of the word that did not fit and measures it again on the new
            // line. With glyphs 15 wide and a limit of 100, "aaaa bbbb" reaches 105 at the second
            // b, so the first line is bytes 0 to 4, 60 wide, and reading resumes at byte 5.
            lineBegin = lastSpace + 1;
            i = lineBegin;
            width = 0;
            prev = nullptr;
            lastSpace = std::string_view::npos;
            continue;
        }
        width += step;
        prev = &g;
    }
    lines_.push_back({lineBegin, text.size(), width});
}

// Draws the lines LayoutLines left in lines_. `k` already includes the animation's scale, and the
// line widths must have been scaled to match, or centred and right-aligned text would be off.
void TextRenderer::DrawLines(render::DrawList& list, std::string_view text, float x0, float x1,
                             float cy, int raster, float k, const TextStyle& style,
                             engine::Color color, float dx, float dy) {
    render::Rgba8 c = render::Premultiply(color, false);
    float em = static_cast<float>(raster) * k;
    float lineH = em * kLineSpacing;
    float n = static_cast<float>(lines_.size());
    // Centres the block by the height of its capitals. With an em of 40 and cy 100, one line has
    // its baseline at 114.6; two lines, 48 apart, have theirs at 90.6 and 138.6.
    float baseline = cy - (n - 1) * lineH * 0.5f + em * kCapHeight * 0.5f + dy;
    for (const Line& ln : lines_) {
        float pen = style.align == Align::Left    ? x0
                    : style.align == Align::Right ? x1 - ln.width
                                                  : (x0 + x1 - ln.width) * 0.5f;
        pen += dx;
        // Only the drawn copy is rounded to a whole pixel; `baseline` keeps its fraction, so
        // rounding does not add up over many lines.
        float by = std::round(baseline);
        const Glyph* prev = nullptr;
        std::string_view s = text.substr(ln.begin, ln.end - ln.begin);
        for (size_t i = 0; i < s.size();) {
            uint32_t cp = NextCodepoint(s, i);
            const Glyph& g = GetGlyph(style.bold, cp, raster);
            if (prev) pen += Kern(style.bold, *prev, g, raster) * k;
            if (g.visible) {
                // At k 1 the bitmap's texels match the pixels one for one, so a whole-pixel
                // position keeps it sharp. Scaled glyphs keep the fraction, and `pen` itself is
                // not rounded in either case.
                float gx = k == 1.f ? std::round(pen) + g.x0 : pen + g.x0 * k;
                float gy = by + g.y0 * k;
                list.AddQuadUV(gx, gy, gx + (g.x1 - g.x0) * k, gy + (g.y1 - g.y0) * k, g.u0, g.v0,
                               g.u1, g.v1, c);
            }
            pen += g.advance * k;
            prev = &g;
        }
        baseline += lineH;
    }
}

void TextRenderer::Draw(render::DrawList& list, std::string_view text, float x0, float y0, float x1,
                        float y1, const TextStyle& style) {
    if (!loaded() || text.empty() || style.color.a <= 0.002f || style.pixelSize <= 0) return;
    float size = style.pixelSize;
    float boxW = (x1 - x0) * 1.0f;
    int raster = std::clamp(static_cast<int>(std::lround(size)), kMinRaster, kMaxRaster);
    float k = size / static_cast<float>(raster);
    // The box is in shown pixels; layout happens before the animation's scale.
    float layoutW = style.scale > 0 ? boxW / style.scale : boxW;
    // A box 300 pixels wide at scale 1.5 is wrapped at 200, so the lines break in the same places
    // all through a pop animation.
    LayoutLines(text, raster, style.bold, layoutW, k);
    // A single word wider than the box: shrink everything so that it fits.
    float widest = 0;
    for (const Line& ln : lines_) widest = std::max(widest, ln.width);
    // The 0.1% of slack keeps rounding errors from causing a shrink. A word 250 wide in a width of
    // 200 takes size 40 down to 32; the text is then laid out anew, because smaller words may
    // share a line.
    if (layoutW > 0 && widest > layoutW * 1.001f) {
        size *= layoutW / widest;
        raster = std::clamp(static_cast<int>(std::lround(size)), kMinRaster, kMaxRaster);
        k = size / static_cast<float>(raster);
        LayoutLines(text, raster, style.bold, layoutW, k);
    }
    float s = style.scale > 0 ? style.scale : 1.f;
    float kDraw = k * s;
    // Layout measured without the animation's scale, but DrawLines draws with it.
    for (Line& ln : lines_) ln.width *= s;
    float cy = (y0 + y1) * 0.5f;
    if (style.shadow) {
        // The shadow is drawn first so that it lies beneath the text, shifted right and down by 6%
        // of the shown size and by at least one pixel: 2.4 at size 40. Its alpha follows the
        // text's, so both fade together.
        float off = std::max(1.f, size * s * 0.06f);
        engine::Color sc{0, 0, 0, style.color.a * 0.55f};
        DrawLines(list, text, x0, x1, cy, raster, kDraw, style, sc, off, off);
    }
    DrawLines(list, text, x0, x1, cy, raster, kDraw, style, style.color, 0, 0);
}

}  // namespace ui
