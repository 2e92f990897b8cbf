// The browser build's icons for its manifest and the home screen, drawn at build time by the
// same code as the game's own icon, run in Node.js (the build machine's files directly):
//   node write_icon.js FILE SIZE [FILE SIZE...]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl/sdl_app.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: write_icon FILE SIZE [FILE SIZE...]\n");
        return 2;
    }
    RegisterScenes();  // the emblem is the game's shape
    for (int i = 1; i + 1 < argc; i += 2) {
        const int size = std::atoi(argv[i + 1]);
        if (!sdl::WriteIcon(argv[i], size)) {
            std::fprintf(stderr, "write_icon: cannot write a %s px icon to '%s'\n", argv[i + 1],
                         argv[i]);
            return 1;
        }
    }
    return 0;
}
