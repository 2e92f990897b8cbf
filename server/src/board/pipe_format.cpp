/*
 * Writes board entries as the text that a pipe download returns, one line each, ending in the word
 * proof_field gives for the entry's proof.
 */
#include "board/pipe_format.h"

namespace online {

std::string_view proof_field(RunProof proof) {
    switch (proof) {
        case RunProof::ticket:
            return "verified";
        case RunProof::offline:
            return "offline";
        case RunProof::none:
            break;
    }
    return "";
}

std::string format_pipe(const std::vector<BoardEntry>& entries) {
    std::string out;
    out.reserve(entries.size() * 64);
    // Ranks follow the vector's order, so entries must arrive best first; equal scores still get
    // different ranks.
    std::size_t rank = 1;
    for (const BoardEntry& entry : entries) {
        // The name goes in unescaped, so a "|" or line break in it would shift the fields;
        // name_problem refuses both.
        out += entry.name;
        out += '|';
        out += std::to_string(entry.score);
        out += '|';
        out += std::to_string(rank++);
        out += '|';
        out += std::to_string(entry.reached_at);
        out += '|';
        out += std::to_string(entry.first_seen);
        out += '|';
        out += std::to_string(entry.sequence);
        out += '|';
        out += proof_field(entry.proof);
        out += '\n';
    }
    return out;
}

}  // namespace online
