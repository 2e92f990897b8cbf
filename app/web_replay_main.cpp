// The browser build's replay check, run under Node.js (on the real file system): plays a
// recording headless exactly as the desktop's `spaceshooter --replay FILE` does, with the
// same last line and exit code (0 all hashes matched, 3 one differs, 2 a bad file), so that
// the tests compare WebAssembly's run with the native builds'.
//   node spaceshooter-replay.js FILE
#include <cstdio>

#include "recordings.h"
#include "scenes/scenes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: spaceshooter-replay FILE\n");
        return 2;
    }
    RegisterScenes();
    return ReplayFile(argv[1]);
}
