// Puts COUNT entries "player0000".. on a board over HTTP, then checks the board answers them.
#include <httplib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: server_bench_seed PORT WRITE_CODE READ_CODE COUNT\n");
        return 2;
    }
    const int port = std::atoi(argv[1]);
    const std::string write_code = argv[2];
    const std::string read_code = argv[3];
    const int count = std::atoi(argv[4]);

    httplib::Client client("127.0.0.1", port);
    // Paths go out exactly as built below; the generated names hold only letters and digits, so
    // they need no escaping.
    client.set_url_encode(false);
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Pads to at least four digits: 7 gives "player0007", 12345 gives "player12345". The
        // number is also sent as the score.
        std::snprintf(name, sizeof name, "player%04d", i);
        const auto answer =
            client.Get("/lb/" + write_code + "/add/" + name + "/" + std::to_string(i));
        // An empty answer means no response arrived, so it is tested before the status is read.
        if (!answer || answer->status != 200) {
            std::fprintf(stderr, "seeding failed at entry %d\n", i);
            return 1;
        }
    }
    const auto pipe = client.Get("/lb/" + read_code + "/pipe/");
    if (!pipe || pipe->status != 200) return 1;
    int lines = 0;
    for (const char c : pipe->body) lines += c == '\n';
    std::printf("seeded %d entries; pipe answers %d lines, %zu bytes\n", count, lines,
                pipe->body.size());
    // Success needs exactly COUNT newlines; fewer or more give exit code 1.
    return lines == count ? 0 : 1;
}
