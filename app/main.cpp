// The game executable. Options are parsed here; the rest lives in the platform and the game.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("usage: spaceshooter [--scenario FILE [--prefs PATH]]");
            return 0;
        }
        std::fprintf(stderr, "spaceshooter: unknown option '%s' (try --help)\n", argv[i]);
        return 2;
    }
    return 0;
}
