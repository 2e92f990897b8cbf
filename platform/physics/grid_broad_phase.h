// The broadphase of the trigger world: boxes on a uniform grid, so that looking for a moved
// box's neighbours costs the same however many boxes there are (at the same density).
//
// It keeps the rules of Box2D's broadphase that decide when pairs are looked for and which box
// is a pair's first: a box is kept fattened by a margin and stretched along its motion, is moved
// (and looked at for new pairs) only when it leaves its fattened box, and gets the very proxy id
// Box2D would give it. Box2D's tree hands out ids from one pool for boxes and for its inner
// nodes; which ids boxes get depends only on the order of creations and removals and on how many
// boxes there are (see NewId), so it can be followed without the tree. What differs is the
// order of the pairs found in one update, which the trigger world does not rely on.
//
// Boxes that span many cells are kept in a short list of their own instead.
#pragma once

#include <box2d/b2_collision.h>
#include <box2d/b2_math.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace physics {

class GridBroadPhase {
public:
    static constexpr int32_t kNullProxy = -1;
    static constexpr float kCellSize = 1.f;  // about the size of a ship

    GridBroadPhase();

    // `tag` is the owner's number for the box, handed back with its pairs.
    int32_t CreateProxy(const b2AABB& aabb, int32_t tag);
    void DestroyProxy(int32_t id);
    // Returns true when the box left its fattened box and was put anew.
    bool MoveProxy(int32_t id, const b2AABB& aabb, b2Vec2 displacement);
    // Whether a box now at `aabb`, moved by `displacement`, is left in its fattened box `fat`
    // by MoveProxy (so that a caller who keeps a copy of `fat` need not ask).
    static bool Fits(const b2AABB& fat, const b2AABB& aabb, b2Vec2 displacement);
    // Looked at for new pairs at the next update (without counting as moved).
    void TouchProxy(int32_t id) { moveBuffer_.push_back(id); }
    const b2AABB& GetFatAABB(int32_t id) const { return proxies_[static_cast<size_t>(id)].fat; }
    int proxyCount() const { return liveCount_; }

    // Hands `sink->AddPair(tagA, tagB)` every pair of fattened boxes that overlap and
    // of which one moved since the last update; A has the lower proxy id. A pair may come twice.
    template <class Sink>
    void UpdatePairs(Sink* sink) {
        FindPairs();
        for (const Pair& p : pairs_) sink->AddPair(p.tagA, p.tagB);
        ClearMoves();
    }

private:
    struct Cell {
        int32_t x, y;
        bool operator==(const Cell&) const = default;
    };
    // One box in one cell; carries what a neighbour search reads, in few bytes. A pair of
    // boxes is reported from the lowest cell they share only: the one where each of them is
    // in its first column or the other box begins, and the same for rows. (Cells that share
    // a bucket may make a pair come twice, which the owner of the boxes allows for.)
    struct Entry {
        b2AABB fat;
        int32_t id;
        uint8_t column, row;  // of the cell among the box's cells, from 0
    };
    // A bucket is a chain of blocks from one pool, the first one the only one not full, so
    // that the pool, not every bucket, has to grow when boxes crowd somewhere new.
    static constexpr int kBlockEntries = 10;
    struct Block {
        Entry entries[kBlockEntries];
        int32_t count = 0;
        int32_t next = -1;
    };
    struct Proxy {
        b2AABB fat;
        int32_t tag = -1;
        Cell lo{0, 0}, hi{-1, -1};  // cells covered, when on the grid
        int32_t bigIndex = -1;      // place in big_, when not on the grid
        bool live = false;
        bool moved = false;
    };
    struct Pair {
        int32_t tagA, tagB;  // of the box with the lower id, and of the other
    };

    static b2AABB Fattened(const b2AABB& aabb, b2Vec2 displacement);
    int32_t NewId();
    void FreeId(int32_t id);
    void Insert(int32_t id);
    void Remove(int32_t id);
    void Query(int32_t id);
    void AddCandidate(int32_t query, int32_t other);
    void FindPairs();
    void ClearMoves();
    void Rehash(size_t buckets);
    int32_t& Bucket(Cell c) {
        const uint32_t h =
            static_cast<uint32_t>(c.x) * 73856093u ^ static_cast<uint32_t>(c.y) * 19349663u;
        return buckets_[h & (buckets_.size() - 1)];
    }
    void GrowBlocks();
    void Add(Cell c, const Entry& e);
    void Take(Cell c, int32_t id, uint8_t column, uint8_t row);
    Block& BlockAt(int32_t i) { return blocks_[static_cast<size_t>(i)]; }
    static Cell CellOf(b2Vec2 p);

    std::vector<Proxy> proxies_;
    std::vector<int32_t> buckets_;  // the first block of each, or -1
    std::vector<Block> blocks_;
    int32_t freeBlocks_ = -1;
    size_t usedBlocks_ = 0;
    std::vector<int32_t> big_;
    std::vector<int32_t> moveBuffer_;
    std::vector<Pair> pairs_;
    std::vector<int32_t> met_ = std::vector<int32_t>(64);  // of one query
    int liveCount_ = 0;
    // Box2D's id pool, followed: ids given back (kInner marks one an inner node gave back),
    // and the next id never used.
    static constexpr int32_t kInner = -1;
    std::vector<int32_t> freeIds_;
    int32_t nextFresh_ = 0;
};

}  // namespace physics
