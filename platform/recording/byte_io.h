// Little-endian bytes in and out, for the recording's packed form. The reader never reads past
// its end: once it runs short it stays failed and hands out zeros.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// ByteWriter appends to a vector its caller owns, and ByteReader walks a span of such bytes with
// calls that mirror the writer's, so values must be read in the order and with the types they were
// written. Wider types go through narrower ones: floats travel as their bit patterns, and text as
// a Var length and then its bytes. Reads pass through Take, which holds the shared failure flag,
// so a caller may read a whole group and check ok() once.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void U8(uint8_t v) { out_.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void F64(double v) { U64(std::bit_cast<uint64_t>(v)); }
    // 7 bits a byte, the lowest first; the high bit says more follow.
    void Var(uint64_t v) {
        while (v >= 0x80) {
            // 300 goes out as 0xAC 0x02: the low seven bits, 0x2C, with the high bit set, then 300
            // >> 7 = 2.
            out_.push_back(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<uint8_t>(v));
    }
    void Signed(int64_t v) {  // zigzag
        // Keeps small negatives short: -1 becomes 1, 1 becomes 2 and -2 becomes 3, where a plain
        // cast of -1 would take ten bytes.
        Var((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
    }
    void Text(std::string_view s) {
        Var(s.size());
        out_.insert(out_.end(), s.begin(), s.end());
    }

private:
    std::vector<uint8_t>& out_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}
    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == in_.size(); }
    size_t position() const { return at_; }
    size_t left() const { return in_.size() - at_; }

    uint8_t U8() { return Take(1) ? in_[at_++] : 0; }
    uint32_t U32() {
        if (!Take(4)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[at_++]) << (8 * i);
        return v;
    }
    uint64_t U64() {
        if (!Take(8)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(in_[at_++]) << (8 * i);
        return v;
    }
    int64_t I64() { return static_cast<int64_t>(U64()); }
    float F32() { return std::bit_cast<float>(U32()); }
    double F64() { return std::bit_cast<double>(U64()); }
    uint64_t Var() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (!Take(1)) return 0;
            uint8_t b = in_[at_++];
            // The tenth byte lands at shift 63, so just its lowest bit still fits in v.
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        ok_ = false;  // more than ten bytes: not a number of ours
        return 0;
    }
    int64_t Signed() {
        uint64_t z = Var();
        // Undoes the zigzag: 3 gives 1 ^ -1 = -2, and 2 gives 1 ^ 0 = 1.
        return static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
    }
    // A text of at most `maxBytes`.
    std::string Text(size_t maxBytes) {
        uint64_t n = Var();
        if (n > maxBytes || !Take(n)) {
            // Needed for a length over maxBytes, where Take has not run and so has not set the
            // failure.
            ok_ = false;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(in_.data() + at_), n);
        at_ += n;
        return s;
    }
    // The span points into the reader's input without copying, so it is valid for as long as those
    // bytes are.
    std::span<const uint8_t> Bytes(uint64_t n) {
        if (!Take(n)) return {};
        auto s = in_.subspan(at_, n);
        at_ += n;
        return s;
    }
    void Fail() { ok_ = false; }

private:
    bool Take(uint64_t n) {
        // at_ stays within the input, so the subtraction cannot wrap; at_ + n could, with a huge n
        // read from the data.
        if (!ok_ || n > in_.size() - at_) {
            ok_ = false;
            return false;
        }
        return true;
    }
    std::span<const uint8_t> in_;
    size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace replay
