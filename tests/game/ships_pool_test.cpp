// The shared pool: free copies, an exhausted pool, growth, and what counts as free.
#include <vector>

#include "arena/object_pooler.h"
#include "arena/pool_manager.h"
#include "platform/engine/template.h"
#include "tests/game/headless_world_test.h"

namespace {

using engine::GameObject;
using engine::Template;

// Checks how the tagged pool and the simpler PoolManager hand out copies, run dry and grow.
// MakePool builds a pool from a list of items, each giving a count, a template and whether it may
// grow, and runs its start so the copies exist. Asking for a copy does not reserve it: it stays
// free until the caller shows it, and hiding it is what gives it back. The tests therefore steer
// the pool by showing, hiding, reparenting or destroying copies.
const Template kShot{"Shot", "Shootable", nullptr};
// Shares its tag with kShot but not its name, so a test can tell which item a grown copy came
// from.
const Template kGrowingShot{"GrowingShot", "Shootable", nullptr};
const Template kStar{"Star", "Star", nullptr};

class PoolTest : public HeadlessWorldTest {
protected:
    ObjectPooler& MakePool(std::vector<ObjectPoolItem> items) {
        world.BeginBuild();
        auto& o = world.CreateObject("Pools");
        auto& pool = o.AddComponent<ObjectPooler>();
        // The items must be in place before the build ends and the starts run, because the copies
        // are made from them.
        pool.itemsToPool = std::move(items);
        world.EndBuild();
        world.RunPendingStarts();
        return pool;
    }
    // Takes copies and shows them, as the ships do.
    std::vector<GameObject*> TakeAndShow(ObjectPooler& pool, const char* tag, int n) {
        std::vector<GameObject*> got;
        for (int i = 0; i < n; ++i) {
            GameObject* o = pool.GetPooledObject(tag);
            // Without showing each copy the next request would return the same one. A null answer
            // is kept in the list, so the result has n entries even when the pool runs dry.
            if (o) o->SetActive(true);
            got.push_back(o);
        }
        return got;
    }
};

TEST_F(PoolTest, MakesHiddenCopiesInItemOrderAndRegistersItself) {
    ObjectPooler& pool = MakePool({{3, &kShot, false}, {2, &kStar, false}});
    EXPECT_EQ(ObjectPooler::SharedInstance.get(), &pool);
    ASSERT_EQ(pool.pooledObjects.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(pool.pooledObjects[i]->activeSelf());
        EXPECT_EQ(pool.pooledObjects[i]->tag, i < 3 ? "Shootable" : "Star");
    }
}

TEST_F(PoolTest, ExhaustedPoolWithoutGrowthGivesNothingUntilACopyIsHidden) {
    ObjectPooler& pool = MakePool({{10, &kShot, false}});
    auto shown = TakeAndShow(pool, "Shootable", 10);
    for (GameObject* o : shown) ASSERT_NE(o, nullptr);
    EXPECT_EQ(pool.GetPooledObject("Shootable"), nullptr);

    shown[4]->SetActive(false);
    // Entry 4 is the single hidden copy, so it must be the one returned, and the size stays at 10.
    EXPECT_EQ(pool.GetPooledObject("Shootable"), shown[4]);
    EXPECT_EQ(pool.pooledObjects.size(), 10u);
}

TEST_F(PoolTest, GrowingItemAddsACopyThatStays) {
    ObjectPooler& pool = MakePool({{10, &kShot, true}});
    TakeAndShow(pool, "Shootable", 10);
    GameObject* eleventh = pool.GetPooledObject("Shootable");
    ASSERT_NE(eleventh, nullptr);
    EXPECT_FALSE(eleventh->activeSelf());  // comes back hidden; the caller shows it
    EXPECT_EQ(pool.pooledObjects.size(), 11u);
    EXPECT_EQ(pool.pooledObjects.back().get(), eleventh);

    // Once everything is back, no further copies are made.
    for (auto& r : pool.pooledObjects) r->SetActive(false);
    // All 11 copies are free again, so 11 requests are met from the list although the item may
    // still grow.
    TakeAndShow(pool, "Shootable", 11);
    EXPECT_EQ(pool.pooledObjects.size(), 11u);
}

TEST_F(PoolTest, GrowsFromTheFirstItemOfTheTagThatMayGrow) {
    ObjectPooler& pool = MakePool({{1, &kShot, false}, {1, &kGrowingShot, true}});
    // The request for two uses up one copy of each item, so the next one has to grow. The first
    // item may not, so the search goes on to the second.
    TakeAndShow(pool, "Shootable", 2);
    GameObject* grown = pool.GetPooledObject("Shootable");
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->name, "GrowingShot");
}

TEST_F(PoolTest, UnknownTagAndOtherTagsGiveNothing) {
    ObjectPooler& pool = MakePool({{2, &kShot, true}});
    // The item may grow, but growth is tied to its tag, so a request for another tag adds nothing.
    EXPECT_EQ(pool.GetPooledObject("Star"), nullptr);
    EXPECT_EQ(pool.GetPooledObject("shootable"), nullptr);  // tags are case-sensitive
    EXPECT_EQ(pool.pooledObjects.size(), 2u);
}

TEST_F(PoolTest, ShownCopyUnderAHiddenParentCountsAsFree) {
    ObjectPooler& pool = MakePool({{1, &kShot, false}});
    GameObject* copy = pool.GetPooledObject("Shootable");
    copy->SetActive(true);
    auto& holder = world.CreateObject("Holder");
    holder.SetActive(false);
    copy->SetParent(&holder);
    ASSERT_TRUE(copy->activeSelf());
    // What counts is whether the copy is active in the hierarchy, not its own flag, so hiding a
    // parent frees the copies below it.
    EXPECT_EQ(pool.GetPooledObject("Shootable"), copy);
}

TEST_F(PoolTest, DestroyedCopyIsPassedOver) {
    ObjectPooler& pool = MakePool({{2, &kShot, false}});
    // The destroyed copy's entry stays in the list with an empty reference, which the search has
    // to pass over; entry 1 is then the last usable copy, and no replacement is made.
    world.DestroyImmediate(pool.pooledObjects[0]);
    GameObject* o = pool.GetPooledObject("Shootable");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->ref(), pool.pooledObjects[1]);
    o->SetActive(true);
    EXPECT_EQ(pool.GetPooledObject("Shootable"), nullptr);
}

TEST_F(PoolTest, PoolManagerKeepsAFixedSetOfCopies) {
    world.BeginBuild();
    auto& o = world.CreateObject("Single pool");
    auto& pm = o.AddComponent<PoolManager>();
    pm.objectToPool = &kStar;
    pm.amountToPool = 2;
    auto& empty = world.CreateObject("Empty pool").AddComponent<PoolManager>();
    empty.objectToPool = &kStar;
    // A negative amount gives an empty pool whose requests return null.
    empty.amountToPool = -1;
    world.EndBuild();
    world.RunPendingStarts();

    EXPECT_TRUE(empty.pooledObjects.empty());
    EXPECT_EQ(empty.GetPooledObject(), nullptr);
    ASSERT_EQ(pm.pooledObjects.size(), 2u);
    GameObject* first = pm.GetPooledObject();
    ASSERT_EQ(first, pm.pooledObjects[0].get());
    first->SetActive(true);
    GameObject* second = pm.GetPooledObject();
    ASSERT_EQ(second, pm.pooledObjects[1].get());
    second->SetActive(true);
    EXPECT_EQ(pm.GetPooledObject(), nullptr);  // never grows
    EXPECT_EQ(pm.pooledObjects.size(), 2u);
}

}  // namespace
