/*
 * Turns a finished run into a compressed file and back, and codes the stream of frames, events and
 * answers inside it. Pack lays the start block, the stream with its length and the end block in
 * one buffer and deflates it behind a short plain prefix; Unpack and UnpackAnyVersion take the
 * same path backwards through UnpackChecked, which also walks the stream item by item before
 * handing anything out. Fields carry no names or tags, so each write function and its reader must
 * keep the same order. A frame may leave out its touch position, so a stream has to be read from
 * its start.
 */
#include "platform/recording/recording.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>

#include "platform/recording/byte_io.h"
#include "platform/recording/simulation_version.h"

namespace replay {

namespace {

constexpr uint8_t kMagic[4] = {'S', 'S', 'R', 'P'};
// These ten bytes stay outside the compressed part, so the format and the unpacked size can be
// checked before anything is inflated: magic at 0 to 3, version at 4 and 5, size at 6 to 9.
constexpr size_t kPrefixBytes = 4 + 2 + 4;  // magic, format version, unpacked size
// Bounds a well-made recording keeps far inside; anything past them is damage.
constexpr size_t kMaxKeyBytes = 1024;
constexpr size_t kMaxValueBytes = 64 * 1024;
// Checked before a list is read, so that a damaged count cannot start an enormous loop.
constexpr uint64_t kMaxEntries = 100000;
constexpr int kMaxScreenPixels = 100000;

// Returns false in every case, so a caller can report and leave in one statement; `why` may be
// null when no reason is wanted.
bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// Sizes must lie between 0 and kMaxScreenPixels to be read back: a width of -1 would go out as
// 4294967295 and ReadScreen would refuse it.
void WriteScreen(ByteWriter& w, const ScreenState& s) {
    w.Var(static_cast<uint32_t>(s.width));
    w.Var(static_cast<uint32_t>(s.height));
    w.F32(s.safeLeft);
    w.F32(s.safeTop);
    w.F32(s.safeRight);
    w.F32(s.safeBottom);
    w.Var(static_cast<uint32_t>(s.deviceWidth));
    w.Var(static_cast<uint32_t>(s.deviceHeight));
}

bool ReadScreen(ByteReader& r, ScreenState& s) {
    // Marking the reader as failed does not stop the code: the narrowed value is still stored, so
    // it means nothing until r.ok() has been checked.
    auto pixels = [&r](int& v) {
        uint64_t n = r.Var();
        if (n > static_cast<uint64_t>(kMaxScreenPixels)) r.Fail();
        v = static_cast<int>(n);
    };
    pixels(s.width);
    pixels(s.height);
    s.safeLeft = r.F32();
    s.safeTop = r.F32();
    s.safeRight = r.F32();
    s.safeBottom = r.F32();
    pixels(s.deviceWidth);
    pixels(s.deviceHeight);
    for (float m : {s.safeLeft, s.safeTop, s.safeRight, s.safeBottom})
        if (!std::isfinite(m)) r.Fail();
    return r.ok();
}

// The kind decides which member is stored: 1 the real, 3 the text, any other the number.
// ReadShared takes kinds up to 4 only, so a new kind needs a branch there as well.
void WriteShared(ByteWriter& w, const std::vector<SharedValue>& values) {
    w.Var(values.size());
    for (const SharedValue& v : values) {
        w.Text(v.path);
        w.U8(v.kind);
        if (v.kind == 1)
            w.F32(v.real);
        else if (v.kind == 3)
            w.Text(v.text);
        else
            w.Signed(v.number);
    }
}

void ReadShared(ByteReader& r, std::vector<SharedValue>& values) {
    uint64_t fields = r.Var();
    if (fields > kMaxEntries) r.Fail();
    // Testing r.ok() on each turn ends the loop at the first bad read. The half-read entry is
    // still appended, which does no harm as long as callers drop the whole result when the reader
    // has failed.
    for (uint64_t i = 0; i < fields && r.ok(); ++i) {
        SharedValue v;
        v.path = r.Text(kMaxKeyBytes);
        v.kind = r.U8();
        if (v.kind == 1)
            v.real = r.F32();
        else if (v.kind == 3)
            v.text = r.Text(kMaxValueBytes);
        else if (v.kind <= 4)
            v.number = static_cast<int32_t>(r.Signed());
        else
            r.Fail();
        values.push_back(std::move(v));
    }
}

void WriteTexts(ByteWriter& w, const std::vector<std::string>& texts) {
    w.Var(texts.size());
    for (const std::string& t : texts) w.Text(t);
}

// Appends to `texts` without clearing it, so the vector must come in empty. Each text may be
// kMaxKeyBytes long; WriteTexts does not shorten longer ones.
void ReadTexts(ByteReader& r, std::vector<std::string>& texts) {
    uint64_t n = r.Var();
    if (n > kMaxEntries) r.Fail();
    for (uint64_t i = 0; i < n && r.ok(); ++i) texts.push_back(r.Text(kMaxKeyBytes));
}

void WriteAdverts(ByteWriter& w, const AdvertsState& a) {
    w.U8(a.service);
    w.U8(a.initialized ? 1 : 0);
    WriteTexts(w, a.known);
    WriteTexts(w, a.newlyKnown);
    w.Signed(a.adNumber);
    w.Var(a.queued.size());
    for (const AdvertsState::Report& q : a.queued) {
        w.U8(q.kind);
        w.U8(q.result);
        w.Text(q.text);
    }
}

void ReadAdverts(ByteReader& r, AdvertsState& a) {
    a.service = r.U8();
    const uint8_t initialized = r.U8();
    // The service byte and the initialized byte are tested before use, so a value outside their
    // range counts as damage instead of being taken for some other state.
    if (a.service > AdvertsState::kHouse || initialized > 1) r.Fail();
    a.initialized = initialized == 1;
    ReadTexts(r, a.known);
    ReadTexts(r, a.newlyKnown);
    a.adNumber = static_cast<int>(r.Signed());
    uint64_t n = r.Var();
    if (n > kMaxEntries) r.Fail();
    for (uint64_t i = 0; i < n && r.ok(); ++i) {
        AdvertsState::Report q;
        q.kind = r.U8();
        q.result = r.U8();
        // The same ranges as for an advert answer in ReadAnswer: kinds 0 to 3, results 0 to 2. A
        // new kind or result has to be allowed in both places.
        if (q.kind > 3 || q.result > 2) r.Fail();
        q.text = r.Text(kMaxKeyBytes);
        a.queued.push_back(std::move(q));
    }
}

// The order of these lines is the file format. Adding, dropping or moving a field shifts
// everything after it, so ReadStart must change in step and kFormatVersion with them, or older
// files would be read askew.
void WriteStart(ByteWriter& w, const RunStart& s) {
    w.Text(s.simulation);
    w.I64(s.startedAtUnixMs);
    w.Text(s.ticket);
    w.Text(s.scene);
    WriteScreen(w, s.screen);
    // Two flags share a byte: sideways is bit 0 and focused bit 1, so both together give 3, the
    // highest value ReadStart accepts.
    w.U8(static_cast<uint8_t>((s.sideways ? 1 : 0) | (s.focused ? 2 : 0)));
    w.F32(s.timeScale);
    w.F32(s.fixedDeltaTime);
    w.F32(s.deltaTime);
    w.F32(s.unscaledDeltaTime);
    w.F64(s.time);
    w.F64(s.unscaledTime);
    w.I64(s.frameCount);
    w.Signed(s.targetFrameRate);
    w.U64(s.seed);
    w.U64(s.runState);
    w.U64(s.runIncrement);
    w.U64(s.looksState);
    w.U64(s.looksIncrement);
    w.U8(s.runSeeded ? 1 : 0);
    w.U64(s.runSeed);
    w.I64(s.deviceClockTicks);
    w.Var(s.store.size());
    for (const StoredValue& v : s.store) {
        w.Text(v.key);
        w.U8(v.type);
        // Type 0 stores the number, 1 the real, 2 the text. For another type no value would follow
        // the type byte, and ReadStart would refuse the file.
        if (v.type == 0) w.Signed(v.number);
        if (v.type == 1) w.F32(v.real);
        if (v.type == 2) w.Text(v.text);
    }
    WriteAdverts(w, s.adverts);
    WriteShared(w, s.shared);
    WriteShared(w, s.sharedAtFirstFrame);
    // No count is written here, so the number of these values is itself part of the format: writer
    // and reader must have the same length.
    for (uint64_t v : s.randomAtFirstFrame) w.U64(v);
}

// Checks call r.Fail() and read on instead of returning, and the result of ReadScreen is ignored;
// the one verdict is r.ok() at the end. Nothing in `s` may be used when this returns false.
bool ReadStart(ByteReader& r, RunStart& s) {
    s.simulation = r.Text(kMaxKeyBytes);
    s.startedAtUnixMs = r.I64();
    s.ticket = r.Text(kMaxKeyBytes);
    s.scene = r.Text(kMaxKeyBytes);
    ReadScreen(r, s.screen);
    uint8_t flags = r.U8();
    if (flags > 3) r.Fail();
    s.sideways = flags & 1;
    s.focused = flags & 2;
    s.timeScale = r.F32();
    s.fixedDeltaTime = r.F32();
    s.deltaTime = r.F32();
    s.unscaledDeltaTime = r.F32();
    s.time = r.F64();
    s.unscaledTime = r.F64();
    s.frameCount = r.I64();
    s.targetFrameRate = static_cast<int>(r.Signed());
    s.seed = r.U64();
    s.runState = r.U64();
    s.runIncrement = r.U64();
    s.looksState = r.U64();
    s.looksIncrement = r.U64();
    const uint8_t seeded = r.U8();
    if (seeded > 1) r.Fail();
    s.runSeeded = seeded == 1;
    s.runSeed = r.U64();
    s.deviceClockTicks = r.I64();
    uint64_t keys = r.Var();
    if (keys > kMaxEntries) r.Fail();
    for (uint64_t i = 0; i < keys && r.ok(); ++i) {
        StoredValue v;
        v.key = r.Text(kMaxKeyBytes);
        v.type = r.U8();
        if (v.type == 0)
            v.number = static_cast<int32_t>(r.Signed());
        else if (v.type == 1)
            v.real = r.F32();
        else if (v.type == 2)
            v.text = r.Text(kMaxValueBytes);
        else
            r.Fail();
        s.store.push_back(std::move(v));
    }
    ReadAdverts(r, s.adverts);
    ReadShared(r, s.shared);
    ReadShared(r, s.sharedAtFirstFrame);
    for (uint64_t& v : s.randomAtFirstFrame) v = r.U64();
    // A damaged float can decode to NaN or infinity, which would spread through every time
    // computed from it, so the clock values must all be finite.
    for (float f : {s.timeScale, s.fixedDeltaTime, s.deltaTime, s.unscaledDeltaTime})
        if (!std::isfinite(f)) r.Fail();
    if (!std::isfinite(s.time) || !std::isfinite(s.unscaledTime)) r.Fail();
    return r.ok();
}

void WriteEnd(ByteWriter& w, const RunEnd& e) {
    w.U32(e.frames);
    w.U64(e.micros);
    w.Signed(e.figures.score);
    w.Signed(e.figures.stars);
    w.Signed(e.figures.gems);
    w.Signed(e.figures.ship);
    w.U8(e.complete ? 1 : 0);
}

bool ReadEnd(ByteReader& r, RunEnd& e) {
    e.frames = r.U32();
    e.micros = r.U64();
    e.figures.score = static_cast<int>(r.Signed());
    e.figures.stars = static_cast<int>(r.Signed());
    e.figures.gems = static_cast<int>(r.Signed());
    e.figures.ship = static_cast<int>(r.Signed());
    uint8_t complete = r.U8();
    if (complete > 1) r.Fail();
    e.complete = complete == 1;
    return r.ok();
}

// Layout of a frame's flag byte: bit 0 touch down, bits 1 to 3 the phase, bit 4 position
// unchanged. A touch held down in phase 2 at the same place gives 1 + 4 + 16 = 21; reading takes
// (21 & 14) >> 1 = 2 for the phase.
constexpr uint8_t kTouchDown = 1, kPhaseShift = 1, kPhaseMask = 7 << 1, kSamePlace = 1 << 4;

}  // namespace

std::string_view SimulationVersion() {
    return kSimulationVersion;
}

// Writes the position only when it differs from the last one written, which keeps still frames
// small. The phase must be 0 to 4: the reader refuses more, and a phase of 8 would spill into the
// bit for an unchanged position.
void StreamWriter::Frame(uint32_t micros, const TouchSample& touch) {
    ByteWriter w(out_);
    w.U8(static_cast<uint8_t>(Tag::Frame));
    w.Var(micros);
    const bool same = touch.x == lastX_ && touch.y == lastY_;
    w.U8(static_cast<uint8_t>((touch.down ? kTouchDown : 0) | (touch.phase << kPhaseShift) |
                              (same ? kSamePlace : 0)));
    if (!same) {
        w.F32(touch.x);
        w.F32(touch.y);
        lastX_ = touch.x;
        lastY_ = touch.y;
    }
}

void StreamWriter::Note(Event e) {
    ByteWriter w(out_);
    w.U8(static_cast<uint8_t>(Tag::Event));
    w.U8(static_cast<uint8_t>(e));
}

void StreamWriter::Screen(const ScreenState& s) {
    ByteWriter w(out_);
    w.U8(static_cast<uint8_t>(Tag::Screen));
    WriteScreen(w, s);
}

void StreamWriter::Text(uint8_t kind, std::string_view text) {
    ByteWriter w(out_);
    w.U8(static_cast<uint8_t>(Tag::Text));
    w.U8(kind);
    // Cut to the same limit that StreamReader::Next enforces, so long input cannot make the
    // recording unreadable. The cut counts bytes and may fall inside a multi-byte character.
    w.Text(text.substr(0, kMaxTypedBytes));
}

void StreamWriter::Hash(uint64_t h) {
    ByteWriter w(out_);
    w.U8(static_cast<uint8_t>(Tag::Hash));
    w.U64(h);
}

namespace {

constexpr uint8_t kAnswerOk = 1, kAnswerCut = 2, kAnswerCancelled = 4, kAnswerPicture = 8;
// These masks say which flags each service may carry. The writer drops the others and the reader
// treats them as damage, so a flag newly used by a service must be added to its mask.
constexpr uint8_t kHttpFlags = kAnswerOk | kAnswerCut;
constexpr uint8_t kLoginFlags = kAnswerOk | kAnswerCut | kAnswerCancelled;
constexpr uint8_t kGraphFlags = kAnswerOk | kAnswerCut | kAnswerPicture;
constexpr uint64_t kMaxAnswerEntries = 1024;

// Shortens to the limit ReadAnswer applies; every text of an answer goes through here so that it
// can be read back.
void AnswerText(ByteWriter& w, std::string_view text) {
    w.Text(text.substr(0, kMaxAnswerBytes));
}

}  // namespace

void StreamWriter::Answer(const ServiceAnswer& a) {
    using S = ServiceAnswer::Service;
    ByteWriter w(out_);
    w.U8(static_cast<uint8_t>(Tag::Answer));
    w.U8(static_cast<uint8_t>(a.service));
    // Keeps only the flags the service knows: a login answer with ok and picture set has 1 + 8 =
    // 9, and 9 & 7 leaves 1.
    const auto flags = [&a](uint8_t kept) {
        return static_cast<uint8_t>(kept & ((a.ok ? kAnswerOk : 0) | (a.cut ? kAnswerCut : 0) |
                                            (a.cancelled ? kAnswerCancelled : 0) |
                                            (a.picture ? kAnswerPicture : 0)));
    };
    switch (a.service) {
        case S::Http:
            w.Var(a.request);
            w.U8(flags(kHttpFlags));
            AnswerText(w, a.body);
            AnswerText(w, a.error);
            break;
        case S::Advert:
            w.U8(a.advertKind);
            w.U8(a.advertResult);
            AnswerText(w, a.placement);
            break;
        case S::Login:
            w.U8(flags(kLoginFlags));
            AnswerText(w, a.error);
            AnswerText(w, a.userId);
            // The count is capped exactly as the loop below is: of 1500 permissions, 1024 is
            // written as the count and 1024 texts follow. If the two limits differed, the reader
            // would lose its place.
            w.Var(std::min<size_t>(a.permissions.size(), kMaxAnswerEntries));
            for (size_t i = 0; i < a.permissions.size() && i < kMaxAnswerEntries; ++i)
                AnswerText(w, a.permissions[i]);
            break;
        case S::Graph:
            w.U8(flags(kGraphFlags));
            AnswerText(w, a.path);
            AnswerText(w, a.error);
            AnswerText(w, a.body);
            w.Var(std::min<size_t>(a.fields.size(), kMaxAnswerEntries));
            for (size_t i = 0; i < a.fields.size() && i < kMaxAnswerEntries; ++i) {
                AnswerText(w, a.fields[i].first);
                AnswerText(w, a.fields[i].second);
            }
            // The picture bit in the flags already written tells the reader whether these three
            // fields follow, so both sides must test the same flag.
            if (a.picture) {
                w.Var(static_cast<uint32_t>(a.pictureWidth));
                w.Var(static_cast<uint32_t>(a.pictureHeight));
                AnswerText(w, a.pictureBytes);
            }
            break;
    }
}

// Codes an item again through the typed methods. A frame's position is compared afresh with the
// last one this writer wrote, so items taken from another stream come out right even where that
// stream had left the position out.
void StreamWriter::Write(const Item& item) {
    switch (item.tag) {
        case Tag::Frame:
            Frame(item.micros, item.touch);
            break;
        case Tag::Event:
            Note(item.event);
            break;
        case Tag::Screen:
            Screen(item.screen);
            break;
        case Tag::Text:
            Text(item.textKind, item.text);
            break;
        case Tag::Hash:
            Hash(item.hash);
            break;
        case Tag::Answer:
            Answer(item.answer);
            break;
    }
}

namespace {

void ReadAnswer(ByteReader& r, ServiceAnswer& a) {
    using S = ServiceAnswer::Service;
    // Next may be given the same item again and again, so the lists of an earlier answer must be
    // cleared before new entries are appended.
    a = {};
    const uint8_t service = r.U8();
    // Checked before the cast and left at once, since the switch below has no branch for an
    // unknown service. The test relies on the services' values running without gaps from Http to
    // Graph.
    if (service < static_cast<uint8_t>(S::Http) || service > static_cast<uint8_t>(S::Graph)) {
        r.Fail();
        return;
    }
    a.service = static_cast<S>(service);
    auto takeFlags = [&r, &a](uint8_t allowed) {
        const uint8_t flags = r.U8();
        // Any bit outside the mask is damage: a 4 (cancelled) in an HTTP answer, where only 3 is
        // allowed, fails.
        if (flags & ~allowed) r.Fail();
        a.ok = flags & kAnswerOk;
        a.cut = flags & kAnswerCut;
        a.cancelled = flags & kAnswerCancelled;
        a.picture = flags & kAnswerPicture;
    };
    // Gives 0 once the reader has failed, so the loops that start from it do not run on a bad
    // count.
    auto count = [&r] {
        const uint64_t n = r.Var();
        if (n > kMaxAnswerEntries) r.Fail();
        return r.ok() ? n : 0;
    };
    auto pixels = [&r](int& v) {
        const uint64_t n = r.Var();
        if (n > static_cast<uint64_t>(kMaxScreenPixels)) r.Fail();
        v = static_cast<int>(n);
    };
    switch (a.service) {
        case S::Http: {
            const uint64_t request = r.Var();
            if (request > UINT32_MAX) r.Fail();
            a.request = static_cast<uint32_t>(request);
            takeFlags(kHttpFlags);
            a.body = r.Text(kMaxAnswerBytes);
            a.error = r.Text(kMaxAnswerBytes);
            break;
        }
        case S::Advert:
            a.advertKind = r.U8();
            a.advertResult = r.U8();
            if (a.advertKind > 3 || a.advertResult > 2) r.Fail();
            a.placement = r.Text(kMaxAnswerBytes);
            break;
        case S::Login:
            takeFlags(kLoginFlags);
            a.error = r.Text(kMaxAnswerBytes);
            a.userId = r.Text(kMaxAnswerBytes);
            for (uint64_t i = count(); i > 0 && r.ok(); --i)
                a.permissions.push_back(r.Text(kMaxAnswerBytes));
            break;
        case S::Graph:
            takeFlags(kGraphFlags);
            a.path = r.Text(kMaxAnswerBytes);
            a.error = r.Text(kMaxAnswerBytes);
            a.body = r.Text(kMaxAnswerBytes);
            for (uint64_t i = count(); i > 0 && r.ok(); --i) {
                // The key is read in a statement of its own because C++ does not fix the order in
                // which arguments are evaluated; two reads inside one call could swap key and
                // value.
                std::string key = r.Text(kMaxAnswerBytes);
                a.fields.emplace_back(std::move(key), r.Text(kMaxAnswerBytes));
            }
            if (a.picture) {
                pixels(a.pictureWidth);
                pixels(a.pictureHeight);
                a.pictureBytes = r.Text(kMaxAnswerBytes);
            }
            break;
    }
}

}  // namespace

// Returns false both at the end of the stream and on damage; ok() tells them apart. After damage
// the reader stays stopped, at_ still marks the start of the bad item, and `item` may be half
// filled.
bool StreamReader::Next(Item& item) {
    if (!ok_ || at_ >= in_.size()) return false;
    ByteReader r(in_.subspan(at_));
    const uint8_t tag = r.U8();
    item.tag = static_cast<Tag>(tag);
    switch (item.tag) {
        case Tag::Frame: {
            uint64_t micros = r.Var();
            // The limit of 3,600,000,000 microseconds is below the 32-bit maximum of
            // 4,294,967,295, so the cast that follows loses nothing.
            if (micros > 3600000000ull) r.Fail();  // a frame is never longer than an hour
            item.micros = static_cast<uint32_t>(micros);
            uint8_t flags = r.U8();
            item.touch.down = flags & kTouchDown;
            item.touch.phase = static_cast<uint8_t>((flags & kPhaseMask) >> kPhaseShift);
            // Five bits are in use, hence 31; the three phase bits could hold up to 7, but only
            // phases 0 to 4 exist.
            if (flags > 31 || item.touch.phase > 4) r.Fail();
            if (!(flags & kSamePlace)) {
                lastX_ = r.F32();
                lastY_ = r.F32();
                if (!std::isfinite(lastX_) || !std::isfinite(lastY_)) r.Fail();
            }
            item.touch.x = lastX_;
            item.touch.y = lastY_;
            break;
        }
        case Tag::Event: {
            uint8_t e = r.U8();
            // Zero is no event, and a new event is read only once kLastEvent covers it.
            if (e == 0 || e > kLastEvent) r.Fail();
            item.event = static_cast<Event>(e);
            break;
        }
        case Tag::Screen:
            ReadScreen(r, item.screen);
            break;
        case Tag::Text: {
            item.textKind = r.U8();
            if (item.textKind > 3) r.Fail();
            uint64_t n = r.Var();
            if (n > kMaxTypedBytes) r.Fail();
            auto bytes = r.Bytes(n);
            item.text = {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
            break;
        }
        case Tag::Hash:
            item.hash = r.U64();
            break;
        case Tag::Answer:
            ReadAnswer(r, item.answer);
            break;
        default:
            r.Fail();
    }
    if (!r.ok()) {
        ok_ = false;
        return false;
    }
    // Moves on only after the whole item has been read well; the next call opens a new reader at
    // this place.
    at_ += r.position();
    return true;
}

std::vector<uint8_t> Pack(const Recording& recording) {
    std::vector<uint8_t> plain;
    plain.reserve(recording.stream.size() + 4096);
    ByteWriter w(plain);
    WriteStart(w, recording.start);
    w.Var(recording.stream.size());
    // `w` appends to the same vector, so the raw stream lands right after its length and WriteEnd
    // carries on behind it. The length must come first, as the reader needs it to find the end
    // block.
    plain.insert(plain.end(), recording.stream.begin(), recording.stream.end());
    WriteEnd(w, recording.end);

    // compressBound gives the largest size the packed data can reach. compress2 then replaces
    // packedSize with the real length, and the resize below cuts off the unused tail.
    uLongf packedSize = compressBound(static_cast<uLong>(plain.size()));
    std::vector<uint8_t> file(kPrefixBytes + packedSize);
    std::copy(std::begin(kMagic), std::end(kMagic), file.begin());
    file[4] = static_cast<uint8_t>(kFormatVersion);
    file[5] = static_cast<uint8_t>(kFormatVersion >> 8);
    const auto size = static_cast<uint32_t>(plain.size());
    // Lowest byte first, whatever the machine's own byte order: a size of 300 becomes 44, 1, 0, 0.
    for (int i = 0; i < 4; ++i) file[6 + i] = static_cast<uint8_t>(size >> (8 * i));
    compress2(file.data() + kPrefixBytes, &packedSize, plain.data(),
              static_cast<uLong>(plain.size()), 6);
    file.resize(kPrefixBytes + packedSize);
    return file;
}

namespace {

// Inflates exactly `size` bytes; false (and why) for anything else.
bool Inflate(std::span<const uint8_t> packed, size_t size, std::vector<uint8_t>& out,
             std::string* why) {
    out.resize(size);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return Fail(why, "the recording cannot be unpacked");
    // zlib declares its input pointer without const, but inflate only reads from it.
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    // One byte of room more than the contents need: a file that unpacks to more is found out.
    uint8_t extra = 0;
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(size);
    int rc = inflate(&z, Z_FINISH);
    // The output can be full before zlib has reported the end of its data. A second call with one
    // spare byte lets it finish, or shows that more contents follow.
    if (rc != Z_STREAM_END && z.avail_out == 0 && rc != Z_DATA_ERROR) {
        z.next_out = &extra;
        z.avail_out = 1;
        rc = inflate(&z, Z_FINISH);
        // Any code other than Z_STREAM_END and Z_BUF_ERROR would do here: it makes the result fall
        // through to the message about damage.
        if (z.avail_out == 0) rc = Z_MEM_ERROR;  // it goes on past its stated size
    }
    const bool inputLeft = z.avail_in > 0;
    const size_t produced = z.total_out;
    inflateEnd(&z);
    // All three must hold: the packed data ended, gave exactly the stated size, and used up the
    // input. A file stating 1000 bytes but unpacking to 990, or with bytes after its packed data,
    // is refused.
    if (rc == Z_STREAM_END && produced == size && !inputLeft) return true;
    // A buffer error with no input left means zlib still wanted more bytes, which is how a file
    // with its tail missing shows itself.
    if (rc == Z_BUF_ERROR && !inputLeft)
        return Fail(why, "the recording is cut short (the file ends too soon)");
    return Fail(why, "the recording is damaged (its packed contents do not unpack)");
}

bool UnpackChecked(std::span<const uint8_t> file, Recording* out, std::string* why,
                   bool anyVersion) {
    // The length test comes first so that the comparison cannot read past a tiny file. Bytes that
    // match the magic but end before the prefix does are reported as cut short instead.
    if (file.size() < 4 || !std::equal(std::begin(kMagic), std::end(kMagic), file.begin()))
        return Fail(why, "not a recording of this game");
    if (file.size() < kPrefixBytes)
        return Fail(why, "the recording is cut short (the file ends too soon)");
    const uint16_t format = static_cast<uint16_t>(file[4] | (file[5] << 8));
    if (format != kFormatVersion)
        return Fail(why, "the recording is in format " + std::to_string(format) +
                             "; this game reads format " + std::to_string(kFormatVersion));
    uint32_t size = 0;
    for (int i = 0; i < 4; ++i) size |= static_cast<uint32_t>(file[6 + i]) << (8 * i);
    // Must come before Inflate, which allocates the stated size straight away; the number comes
    // from the file and may be anything.
    if (size > kMaxUnpackedBytes)
        return Fail(why, "the recording is too large (" + std::to_string(size) +
                             " bytes unpacked; at most 8 MB are read)");
    std::vector<uint8_t> plain;
    if (!Inflate(file.subspan(kPrefixBytes), size, plain, why)) return false;

    Recording rec;
    ByteReader r(plain);
    if (!ReadStart(r, rec.start)) return Fail(why, "the recording is damaged (its header)");
    // Tested after the whole start block has been read, so a broken header is reported as damage
    // and not as another version. `anyVersion` lifts this check alone; the format must match
    // either way.
    if (!anyVersion && rec.start.simulation != SimulationVersion())
        return Fail(why, "the recording was made by another version of the game (simulation " +
                             rec.start.simulation + ", this one is " +
                             std::string(SimulationVersion()) + ")");
    const uint64_t streamBytes = r.Var();
    auto stream = r.Bytes(streamBytes);
    if (!r.ok()) return Fail(why, "the recording is damaged (its frames)");
    // Every item must read; the frames must add up to what the end block says.
    StreamReader items(stream);
    Item item;
    uint32_t frames = 0;
    // Needs 64 bits: in 32 bits the sum of microseconds would wrap after about 71 minutes of play.
    uint64_t micros = 0;
    while (items.Next(item))
        if (item.tag == Tag::Frame) {
            ++frames;
            micros += item.micros;
        }
    // Next also returns false at a clean end, so the loop alone proves nothing: the reader must be
    // without error and have used every byte of the stream.
    if (!items.ok() || items.position() != stream.size())
        return Fail(why, "the recording is damaged (frame data at byte " +
                             std::to_string(items.position()) + " does not read)");
    // Bytes left over after the end block count as damage too.
    if (!ReadEnd(r, rec.end) || !r.atEnd())
        return Fail(why, "the recording is damaged (its end block)");
    if (rec.end.frames != frames || rec.end.micros != micros)
        return Fail(why, "the recording is damaged (its end block counts " +
                             std::to_string(rec.end.frames) + " frames, the file holds " +
                             std::to_string(frames) + ")");
    // `stream` only views `plain`, which goes when this function returns, so the bytes are copied
    // into the recording.
    rec.stream.assign(stream.begin(), stream.end());
    // Written only once every check has passed, so a failed call leaves the caller's recording as
    // it was. A null `out` merely checks the file.
    if (out) *out = std::move(rec);
    return true;
}

}  // namespace

bool Unpack(std::span<const uint8_t> file, Recording* out, std::string* why) {
    return UnpackChecked(file, out, why, false);
}

// For a recording whose simulation differs from this program's: start.simulation then tells which
// one made it. All checks for damage still apply.
bool UnpackAnyVersion(std::span<const uint8_t> file, Recording* out, std::string* why) {
    return UnpackChecked(file, out, why, true);
}

}  // namespace replay
