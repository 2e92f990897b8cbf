// Play-area edges: where each edge collider lies, and what leaving or entering one does.
#include "arena/boundary.h"
#include "arena/destroy_by_boundary.h"
#include "arena/lower_boundary.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "tests/game/headless_world_test.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Checks where the play-area edges are placed and what happens to objects that pass them. Setup
// fixes the screen size and adds a main camera, whose view the edges are laid around. MakeEdge
// builds one edge and runs its start, so it is in place on return, and MakeMover builds a body
// with a constant velocity. The upper edge acts when a mover has passed through it, while the
// lower boundary acts as soon as something enters.
class EdgesTest : public HeadlessWorldTest {
protected:
    void SetUp() override {
        HeadlessWorldTest::SetUp();
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        world.CreateObject("Main Camera", "MainCamera").AddComponent<render::Camera>();
    }
    Boundary& MakeEdge(BoundaryLocation side, float clearance = 0) {
        world.BeginBuild();
        auto& o = world.CreateObject("Edge", "Boundary");
        o.AddComponent<physics::BoxCollider2D>();
        auto& edge = o.AddComponent<Boundary>();
        // Side and clearance are set before the build ends, since the edge derives its position
        // and collider from them as it starts up.
        edge.direction = side;
        edge.clearance = clearance;
        world.EndBuild();
        world.RunPendingStarts();
        return edge;
    }
    GameObject& MakeMover(const char* tag, Vec3 at, Vec2 velocity, Vec2 size = {0.2f, 0.2f}) {
        world.BeginBuild();
        auto& o = world.CreateObject("Mover", tag);
        o.SetPosition(at);
        auto& rb = o.AddComponent<physics::Rigidbody2D>();
        // Without gravity the mover keeps its given velocity, so the distances in the tests are
        // simply speed times time.
        rb.gravityScale = 0;
        o.AddComponent<physics::BoxCollider2D>().size = size;
        o.AddComponent<DestroyByBoundary>();
        rb.SetVelocity(velocity);
        world.EndBuild();
        return o;
    }
};

TEST_F(EdgesTest, EachEdgeLiesJustOutsideItsSideOfTheView) {
    // View of 1080 x 1920 at half height 5: 5.625 wide, 10 high.
    struct Case {
        // Half the width is 5 x 1080 / 1920 = 2.8125. Each collider is 0.8 thick and one unit
        // longer than its side, and its offset of half the thickness, 0.4, puts the inner face
        // exactly on the view's border.
        BoundaryLocation side;
        Vec3 position;
        Vec2 size, offset;
    } cases[] = {
        {BoundaryLocation::TOP, {0, 5, 1}, {6.625f, 0.8f}, {0, 0.4f}},
        {BoundaryLocation::BOTTOM, {0, -5, 1}, {6.625f, 0.8f}, {0, -0.4f}},
        {BoundaryLocation::LEFT, {-2.8125f, 0, 1}, {0.8f, 11}, {-0.4f, 0}},
        {BoundaryLocation::RIGHT, {2.8125f, 0, 1}, {0.8f, 11}, {0.4f, 0}},
    };
    for (const Case& c : cases) {
        Boundary& edge = MakeEdge(c.side);
        SCOPED_TRACE(static_cast<int>(c.side));
        const Vec3 p = edge.gameObject().position();
        EXPECT_NEAR(p.x, c.position.x, 1e-4);
        EXPECT_NEAR(p.y, c.position.y, 1e-4);
        EXPECT_NEAR(p.z, c.position.z, 1e-4);
        ASSERT_TRUE(edge.barrier);
        EXPECT_NEAR(edge.barrier->size.x, c.size.x, 1e-4);
        EXPECT_NEAR(edge.barrier->size.y, c.size.y, 1e-4);
        EXPECT_NEAR(edge.barrier->offset.x, c.offset.x, 1e-4);
        EXPECT_NEAR(edge.barrier->offset.y, c.offset.y, 1e-4);
    }
}

TEST_F(EdgesTest, ClearanceMovesTheEdgeAwayFromTheView) {
    Boundary& top = MakeEdge(BoundaryLocation::TOP, 2);
    // The clearance adds to the half thickness: 0.4 + 2 = 2.4 upwards, and below -(0.4 + 1.5) =
    // -1.9 to the left.
    EXPECT_NEAR(top.barrier->offset.y, 2.4f, 1e-4);
    Boundary& left = MakeEdge(BoundaryLocation::LEFT, 1.5f);
    EXPECT_NEAR(left.barrier->offset.x, -1.9f, 1e-4);
}

TEST_F(EdgesTest, PooledObjectLeavingAnEdgeIsHiddenOthersAreDestroyed) {
    MakeEdge(BoundaryLocation::TOP);
    GameObject& bullet = MakeMover("Player3_Bullet", {0, 4.5f, 0}, {0, 10});
    GameObject& star = MakeMover("Star", {1, 4.5f, 0}, {0, 10});
    GameObject& rock = MakeMover("Enemy", {-1, 4.5f, 0}, {0, 10});
    const engine::ObjectRef bulletRef = bullet.ref(), starRef = star.ref(), rockRef = rock.ref();
    // Half a second at speed 10 is 5 units, from 4.5 well past the edge's outer face at 5.8. The
    // movers differ in tag, which decides between hiding and destroying.
    Frames(30);
    ASSERT_TRUE(bulletRef);
    EXPECT_FALSE(bulletRef->activeSelf());
    ASSERT_TRUE(starRef);
    EXPECT_FALSE(starRef->activeSelf());
    EXPECT_FALSE(rockRef);  // destroyed
}

TEST_F(EdgesTest, InsideTheEdgeNothingHappensYet) {
    MakeEdge(BoundaryLocation::TOP);
    GameObject& bullet = MakeMover("Shootable", {0, 4.5f, 0}, {0, 2});
    // At speed 2 the bullet ends at y 5.5, and its 0.2 box lies wholly between the edge's faces at
    // 5 and 5.8.
    Frames(30);  // half a second: inside the 0.8 thick edge, not through it
    EXPECT_TRUE(bullet.activeSelf());
}

TEST_F(EdgesTest, ObjectMadeOnTheTopEdgeSurvivesAClearEdgeOnItsWayIn) {
    MakeEdge(BoundaryLocation::TOP, 2);
    // The enemy's box spans 4.5 to 5.5. With a clearance of 2 the edge starts at 7, so they do not
    // touch; without it the enemy would begin inside the edge and be destroyed on leaving it
    // downwards.
    GameObject& enemy = MakeMover("Enemy", {0, 5, 5}, {0, -3}, {1, 1});
    const engine::ObjectRef ref = enemy.ref();
    Frames(60);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(ref->activeSelf());
    EXPECT_LT(ref->position().y, 3);
}

TEST_F(EdgesTest, LowerBoundaryDestroysWhateverEntersIt) {
    world.BeginBuild();
    auto& catcher = world.CreateObject("Lower Boundary");
    catcher.SetPosition({0, -9, 0});
    catcher.AddComponent<physics::BoxCollider2D>().size = {20, 2};
    catcher.AddComponent<LowerBoundary>();
    world.EndBuild();
    // The catcher's top lies at y -8, which the star reaches after about 0.18 s. A star is hidden
    // by the other edges, but here it is destroyed.
    GameObject& star = MakeMover("Star", {0, -7, 0}, {0, -5});
    const engine::ObjectRef ref = star.ref();
    Frames(40);
    EXPECT_FALSE(ref);
}

}  // namespace
