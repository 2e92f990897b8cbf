/*
 * Draws a draw list into a browser canvas with WebGL, tinting coverage from one atlas texture by
 * vertex colour. Create makes the context, program, buffers and texture once and leaves them
 * bound. Draw relies on those bindings, so Create must have succeeded first; it brings the texture
 * up to date, clears the output, refills the buffers and issues a single draw call. ReadPixels
 * then copies back what Draw left in the drawing buffer.
 */
#include "platform/backend/web/gl_renderer.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstddef>

namespace web {

namespace {

// Positions run from 0 to viewSize: in a 100 x 200 view, (0, 0) becomes clip (-1, 1), the top
// left, and (100, 200) becomes (1, -1).
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
attribute vec4 color;
uniform vec2 viewSize;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    // Viewport pixels, y down, to clip space.
    vec2 p = position / viewSize * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
    vTexCoord = texCoord;
    vColor = color;
}
)";

// The atlas holds premultiplied white coverage (and a block of opaque white for solids).
constexpr const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D atlas;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(atlas, vTexCoord) * vColor;
}
)";

// Returns 0 on failure, which GL never gives to a real shader, so Create can test the result
// directly. The log is cut to fit its buffer.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

}  // namespace

// Destroying the context releases the program, buffers and texture with it, so none is deleted
// singly.
GlRenderer::~GlRenderer() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

bool GlRenderer::Create(const char* selector, std::string* error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = true;
    // The browser may discard the picture once it has composited it, so ReadPixels has to run in
    // the same browser callback as Draw.
    attrs.preserveDrawingBuffer = false;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    for (int version : {2, 1}) {
        attrs.majorVersion = version;
        context_ = emscripten_webgl_create_context(selector, &attrs);
        if (context_ > 0) {
            version_ = version;
            break;
        }
    }
    if (context_ <= 0) {
        // Failure comes back as zero or a negative error code; storing 0 keeps the plain context_
        // tests elsewhere right.
        context_ = 0;
        if (error) *error = "this browser cannot draw with WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // WebGL 2 has 32-bit indices built in; WebGL 1 needs the extension switched on, or Draw
    // narrows them to 16 bits.
    uintIndices_ =
        version_ >= 2 || emscripten_webgl_enable_extension(context_, "OES_element_index_uint");

    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, error);
    if (!vs || !fs) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Locations take effect at link time, so they are bound before glLinkProgram.
    glBindAttribLocation(program_, kPosition, "position");
    glBindAttribLocation(program_, kTexCoord, "texCoord");
    glBindAttribLocation(program_, kColor, "color");
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        if (error) *error = "the shaders do not link";
        return false;
    }
    glUseProgram(program_);
    viewSizeUniform_ = glGetUniformLocation(program_, "viewSize");
    glUniform1i(glGetUniformLocation(program_, "atlas"), 0);

    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The default minifying filter expects mipmaps, and without them the texture would sample as
    // black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

    // glVertexAttribPointer records the buffer bound at that moment, so this bind must come before
    // the attribute setup.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr GLsizei stride = sizeof(render::DrawVertex);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(render::DrawVertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(render::DrawVertex, u)));
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(render::DrawVertex, color)));

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source 0.5 over 0.25 gives 0.75 with alpha 0 (light added) and 0.5 with alpha 1 (covered).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied: covers or adds light
    return true;
}

void GlRenderer::UploadAtlas(render::TextureAtlas& atlas) {
    const int size = atlas.size();
    // textureSize_ starts at 0, so the first call normally takes this path and allocates the
    // texture.
    if (textureSize_ != size) {  // new, or the atlas grew
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     atlas.pixels());
        textureSize_ = size;
        atlas.ClearDirty();
        return;
    }
    if (!atlas.dirty()) return;
    const int y0 = atlas.dirtyBegin(), y1 = atlas.dirtyEnd();
    // Sends whole rows: with size 1024 and dirty rows 10 up to 14, four rows go up, starting 40960
    // bytes in.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, size, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                    atlas.pixels() + static_cast<size_t>(y0) * size * 4);
    atlas.ClearDirty();
}

void GlRenderer::Draw(const render::DrawList& list, render::TextureAtlas& atlas, int outputW,
                      int outputH, const Viewport& vp) {
    if (!context_) return;
    UploadAtlas(atlas);
    const engine::Color bg = list.background;
    // glClear obeys the scissor left on by the previous frame; without this the bars outside the
    // viewport would not be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, outputW, outputH);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (vp.w <= 0 || vp.h <= 0) return;
    // GL counts rows from the bottom.
    const int glY = outputH - vp.y - vp.h;
    // glClear ignores the viewport, so the scissor confines the background. With outputH 800, vp.y
    // 50 and vp.h 600, glY is 150.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.x, glY, vp.w, vp.h);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (list.indices.empty()) return;
    glViewport(vp.x, glY, vp.w, vp.h);
    glUniform2f(viewSizeUniform_, static_cast<float>(list.width), static_cast<float>(list.height));

    // Buffers grow and are then refilled in place (orphaned first, so the GPU never waits).
    const size_t vertexBytes = list.vertices.size() * sizeof(render::DrawVertex);
    if (vertexBytes > vertexCapacity_) {
        // At least doubling keeps reallocations rare: from 1000 bytes, a need of 1200 allocates
        // 2000.
        vertexCapacity_ = std::max(vertexBytes, vertexCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.vertices.data());
    const void* indices = list.indices.data();
    size_t indexBytes = list.indices.size() * sizeof(uint32_t);
    GLenum indexType = GL_UNSIGNED_INT;
    if (!uintIndices_) {  // WebGL 1 without 32-bit indices: 65536 vertices at most
        // 16-bit indices reach 65535; index 65536 would wrap to 0, so a larger list leaves just
        // the background.
        if (list.vertices.size() > 65536) return;
        shortIndices_.assign(list.indices.begin(), list.indices.end());
        indices = shortIndices_.data();
        indexBytes = shortIndices_.size() * sizeof(uint16_t);
        indexType = GL_UNSIGNED_SHORT;
    }
    if (indexBytes > indexCapacity_) {
        indexCapacity_ = std::max(indexBytes, indexCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity_), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), indices);
    // The null pointer is an offset of 0 into the bound index buffer.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(list.indices.size()), indexType, nullptr);
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int w, int h) const {
    if (!context_ || w <= 0 || h <= 0) return false;
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom to top.
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 5, rows 0 and 1 swap with 4 and 3, and the middle row stays.
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<ptrdiff_t>(y * row),
                         rgba.begin() + static_cast<ptrdiff_t>((y + 1) * row),
                         rgba.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row));
    return true;
}

}  // namespace web
