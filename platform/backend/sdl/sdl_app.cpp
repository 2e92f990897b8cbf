#include "platform/backend/sdl/sdl_app.h"

#include <cstdio>

namespace sdl {

int RunWindowed(const AppOptions&) {
    std::fprintf(stderr, "spaceshooter: the window is not available in this build yet\n");
    return 1;
}

}  // namespace sdl
