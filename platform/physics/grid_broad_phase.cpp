#include "platform/physics/grid_broad_phase.h"

#include <box2d/b2_common.h>

#include <cmath>

namespace physics {

namespace {

// A box covering more cells than this goes to the short list of big boxes.
constexpr int64_t kMaxCells = 16;
// Cells far out are folded onto the edge of this range (nothing in a game is that far).
constexpr float kMaxCell = 1 << 30;

bool Overlap(const b2AABB& a, const b2AABB& b) {
    return !(b.lowerBound.x > a.upperBound.x || b.lowerBound.y > a.upperBound.y ||
             a.lowerBound.x > b.upperBound.x || a.lowerBound.y > b.upperBound.y);
}

bool OverlapNoBranch(const b2AABB& a, const b2AABB& b) {
    return (b.lowerBound.x <= a.upperBound.x) & (b.lowerBound.y <= a.upperBound.y) &
           (a.lowerBound.x <= b.upperBound.x) & (a.lowerBound.y <= b.upperBound.y);
}

int32_t CellCoordinate(float v) {
    float c = std::floor(v / GridBroadPhase::kCellSize);
    if (!(c > -kMaxCell)) return static_cast<int32_t>(-kMaxCell);  // also when not a number
    if (c > kMaxCell) return static_cast<int32_t>(kMaxCell);
    return static_cast<int32_t>(c);
}

}  // namespace

GridBroadPhase::GridBroadPhase() {
    Rehash(64);
}

GridBroadPhase::Cell GridBroadPhase::CellOf(b2Vec2 p) {
    return {CellCoordinate(p.x), CellCoordinate(p.y)};
}

// Box2D's tree takes ids from one pool for its boxes and for its inner nodes, the last one
// given back first, new ones counting up from 0. Putting a box into a tree that has boxes adds
// an inner node above it; taking one out of a tree with two or more gives back that inner node
// first and then the box's id. Which inner node that is depends on the tree's shape, but it is
// never handed to a box: a box takes the id on top, which is always a box's (given back on top
// of its inner node, or alone when the tree became empty, and then taken by the very next box).
int32_t GridBroadPhase::NewId() {
    int32_t id = kInner;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    }
    if (id == kInner) id = nextFresh_++;  // (never an inner node's id, see above)
    if (liveCount_ > 0) {                 // the inner node above the new box
        if (!freeIds_.empty())
            freeIds_.pop_back();
        else
            ++nextFresh_;
    }
    ++liveCount_;
    if (proxies_.size() < static_cast<size_t>(nextFresh_))
        proxies_.resize(static_cast<size_t>(nextFresh_));
    return id;
}

void GridBroadPhase::FreeId(int32_t id) {
    if (liveCount_ >= 2) freeIds_.push_back(kInner);
    freeIds_.push_back(id);
    --liveCount_;
}

int32_t GridBroadPhase::CreateProxy(const b2AABB& aabb, int32_t tag) {
    int32_t id = NewId();
    Proxy& p = proxies_[static_cast<size_t>(id)];
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    p.fat.lowerBound = aabb.lowerBound - r;
    p.fat.upperBound = aabb.upperBound + r;
    p.tag = tag;
    p.live = true;
    p.moved = true;
    Insert(id);
    moveBuffer_.push_back(id);
    if (static_cast<size_t>(liveCount_) > buckets_.size()) Rehash(buckets_.size() * 2);
    // Boxes spread out and crowd as they move, which takes more blocks: the pool grows here,
    // when a box comes, to twice what is used, rather than in the middle of a settled world.
    while (2 * usedBlocks_ > blocks_.size()) GrowBlocks();
    // A query meets each box about once, and an update finds a pair or two a box: room for
    // them is made now too.
    const auto live = static_cast<size_t>(liveCount_);
    if (met_.size() < 2 * live) met_.resize(4 * live);
    pairs_.reserve(2 * live);
    return id;
}

void GridBroadPhase::DestroyProxy(int32_t id) {
    for (int32_t& m : moveBuffer_)
        if (m == id) m = kNullProxy;
    Remove(id);
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.live = false;
    p.moved = false;
    p.tag = -1;
    FreeId(id);
}

b2AABB GridBroadPhase::Fattened(const b2AABB& aabb, b2Vec2 displacement) {
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    b2AABB fat;
    fat.lowerBound = aabb.lowerBound - r;
    fat.upperBound = aabb.upperBound + r;
    // Stretched the way the box goes, so that it need not be put anew every step.
    const b2Vec2 d = b2_aabbMultiplier * displacement;
    if (d.x < 0.f)
        fat.lowerBound.x += d.x;
    else
        fat.upperBound.x += d.x;
    if (d.y < 0.f)
        fat.lowerBound.y += d.y;
    else
        fat.upperBound.y += d.y;
    return fat;
}

bool GridBroadPhase::Fits(const b2AABB& fat, const b2AABB& aabb, b2Vec2 displacement) {
    if (!fat.Contains(aabb)) return false;
    // Still inside; kept unless the fattened box has become much too big.
    const b2Vec2 r(b2_aabbExtension, b2_aabbExtension);
    const b2AABB wanted = Fattened(aabb, displacement);
    b2AABB huge;
    huge.lowerBound = wanted.lowerBound - 4.f * r;
    huge.upperBound = wanted.upperBound + 4.f * r;
    return huge.Contains(fat);
}

bool GridBroadPhase::MoveProxy(int32_t id, const b2AABB& aabb, b2Vec2 displacement) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    if (Fits(p.fat, aabb, displacement)) return false;
    Remove(id);
    p.fat = Fattened(aabb, displacement);
    Insert(id);
    p.moved = true;
    moveBuffer_.push_back(id);
    return true;
}

void GridBroadPhase::Insert(int32_t id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    p.lo = CellOf(p.fat.lowerBound);
    p.hi = CellOf(p.fat.upperBound);
    const int64_t cells = (int64_t{p.hi.x} - p.lo.x + 1) * (int64_t{p.hi.y} - p.lo.y + 1);
    if (cells > kMaxCells) {
        p.bigIndex = static_cast<int32_t>(big_.size());
        big_.push_back(id);
        return;
    }
    p.bigIndex = -1;
    for (int32_t y = p.lo.y; y <= p.hi.y; ++y)
        for (int32_t x = p.lo.x; x <= p.hi.x; ++x)
            Add({x, y},
                {p.fat, id, static_cast<uint8_t>(x - p.lo.x), static_cast<uint8_t>(y - p.lo.y)});
}

void GridBroadPhase::Remove(int32_t id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    if (p.bigIndex >= 0) {
        const int32_t last = big_.back();
        big_[static_cast<size_t>(p.bigIndex)] = last;
        proxies_[static_cast<size_t>(last)].bigIndex = p.bigIndex;
        big_.pop_back();
        p.bigIndex = -1;
        return;
    }
    for (int32_t y = p.lo.y; y <= p.hi.y; ++y)
        for (int32_t x = p.lo.x; x <= p.hi.x; ++x)
            Take({x, y}, id, static_cast<uint8_t>(x - p.lo.x), static_cast<uint8_t>(y - p.lo.y));
}

void GridBroadPhase::GrowBlocks() {
    const auto old = static_cast<int32_t>(blocks_.size());
    blocks_.resize(std::max<size_t>(64, blocks_.size() * 2));
    for (auto i = static_cast<int32_t>(blocks_.size()) - 1; i >= old; --i) {
        BlockAt(i).next = freeBlocks_;
        freeBlocks_ = i;
    }
}

void GridBroadPhase::Add(Cell c, const Entry& e) {
    int32_t& first = Bucket(c);
    if (first < 0 || BlockAt(first).count == kBlockEntries) {
        if (freeBlocks_ < 0) GrowBlocks();
        ++usedBlocks_;
        const int32_t b = freeBlocks_;
        freeBlocks_ = BlockAt(b).next;
        BlockAt(b).count = 0;
        BlockAt(b).next = first;
        first = b;
    }
    Block& head = BlockAt(first);
    head.entries[head.count++] = e;
}

// The last entry of the first block fills the hole.
void GridBroadPhase::Take(Cell c, int32_t id, uint8_t column, uint8_t row) {
    int32_t& first = Bucket(c);
    Block& head = BlockAt(first);
    for (int32_t b = first; b >= 0; b = BlockAt(b).next) {
        Block& block = BlockAt(b);
        for (int i = 0; i < block.count; ++i) {
            Entry& e = block.entries[i];
            if (e.id != id || e.column != column || e.row != row) continue;
            e = head.entries[--head.count];
            if (head.count == 0) {
                const int32_t empty = first;
                first = head.next;
                head.next = freeBlocks_;
                freeBlocks_ = empty;
                --usedBlocks_;
            }
            return;
        }
    }
}

void GridBroadPhase::Rehash(size_t buckets) {
    buckets_.assign(buckets, -1);
    blocks_.clear();
    freeBlocks_ = -1;
    usedBlocks_ = 0;
    for (size_t id = 0; id < proxies_.size(); ++id)
        if (proxies_[id].live && proxies_[id].bigIndex < 0) Insert(static_cast<int32_t>(id));
}

void GridBroadPhase::AddCandidate(int32_t query, int32_t other) {
    if (other == query) return;
    // Both moved: the pair is found from the one with the lower id only.
    const Proxy& o = proxies_[static_cast<size_t>(other)];
    if (o.moved && other > query) return;
    const int32_t tag = proxies_[static_cast<size_t>(query)].tag;
    pairs_.push_back(query < other ? Pair{tag, o.tag} : Pair{o.tag, tag});
}

void GridBroadPhase::Query(int32_t id) {
    const Proxy& q = proxies_[static_cast<size_t>(id)];
    if (q.bigIndex >= 0) {
        // A big box looks at every box.
        for (size_t other = 0; other < proxies_.size(); ++other)
            if (proxies_[other].live && Overlap(q.fat, proxies_[other].fat))
                AddCandidate(id, static_cast<int32_t>(other));
        return;
    }
    // The boxes met are written down without branching on whether they count (which
    // cannot be foreseen); the rules for pairs come after, for those that do.
    size_t met = 0;
    for (int32_t y = q.lo.y; y <= q.hi.y; ++y)
        for (int32_t x = q.lo.x; x <= q.hi.x; ++x)
            for (int32_t b = Bucket({x, y}); b >= 0; b = BlockAt(b).next) {
                const Block& block = BlockAt(b);
                if (met + kBlockEntries > met_.size()) met_.resize(2 * met_.size());
                for (int i = 0; i < block.count; ++i) {
                    const Entry& e = block.entries[i];
                    // Pairs that meet in a lower cell too are skipped.
                    const bool here =
                        ((q.lo.x == x) | (e.column == 0)) & ((q.lo.y == y) | (e.row == 0));
                    met_[met] = e.id;
                    met += here & OverlapNoBranch(q.fat, e.fat);
                }
            }
    for (size_t i = 0; i < met; ++i) AddCandidate(id, met_[i]);
    for (int32_t other : big_)
        if (Overlap(q.fat, proxies_[static_cast<size_t>(other)].fat)) AddCandidate(id, other);
}

void GridBroadPhase::FindPairs() {
    pairs_.clear();
    for (size_t i = 0; i < moveBuffer_.size(); ++i)
        if (moveBuffer_[i] != kNullProxy) Query(moveBuffer_[i]);
}

void GridBroadPhase::ClearMoves() {
    for (int32_t id : moveBuffer_)
        if (id != kNullProxy) proxies_[static_cast<size_t>(id)].moved = false;
    moveBuffer_.clear();
}

}  // namespace physics
