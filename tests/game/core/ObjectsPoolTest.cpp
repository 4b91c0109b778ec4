/*
 * Checks a pool that hands out inactive objects and copies its template when it has none free. The
 * pool keeps no record of loans: an object is in use while it is active in the scene, so the tests
 * take and give back objects by switching them on and off. Timing matters too, because the first
 * frame runs the pool's Start, which collects the units placed under it, unless a request has
 * already filled the list.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/World.h"
#include "game/core/ObjectsPool.h"
#include "platform/Log.h"

using namespace rollway;

namespace {

class ObjectsPoolTest : public ::testing::Test {
protected:
    World world;

    // A units pool copying a template that is active or inactive, with `preplaced`
    // copies already placed under it as in a level scene.
    UnitsPool& MakePool(bool activeTemplate, int preplaced = 0) {
        // Lives in the template scene, apart from the level's objects, so a copy can be told from
        // it by IsTemplate.
        SceneObject& tpl = world.CreateObject("unit template", nullptr, &world.TemplateScene());
        tpl.SetActive(activeTemplate);
        Unit& unit = tpl.AddComponent<Unit>();
        SceneObject& o = CreateObject("units pool");
        UnitsPool& pool = o.AddComponent<UnitsPool>();
        // Set before any frame or request, as a copy can't be made without it.
        pool._template = &unit;
        for (int i = 0; i < preplaced; ++i)
            CreateObject("placed " + std::to_string(i), &o.GetTransform()).AddComponent<Unit>();
        return pool;
    }
    // Returns null if the child has no Unit; i must be below the number of children.
    static Unit* ChildUnit(UnitsPool& pool, size_t i) {
        return pool.GetTransform().Child(i).Object().GetComponent<Unit>();
    }
};

TEST_F(ObjectsPoolTest, EmptyPoolCopiesTheTemplateOnlyWhenEverythingIsInUse) {
    UnitsPool& pool = MakePool(/*activeTemplate=*/true);
    world.Frame(0.01f);
    ASSERT_TRUE(pool._objects.empty());

    Unit* first = pool.GetObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().Parent(), &pool.GetTransform());
    EXPECT_FALSE(first->Object().IsTemplate());
    EXPECT_TRUE(first->Object().ActiveSelf());  // as the template is

    Unit* second = pool.GetObject();  // the first copy is active, so in use
    EXPECT_NE(second, first);
    EXPECT_EQ(pool._objects.size(), 2u);

    // Switching the object off is the whole return; no call to the pool is needed, and the next
    // request finds it again without growing the list.
    first->Object().SetActive(false);  // its own logic hands it back
    EXPECT_EQ(pool.GetObject(), first);
    EXPECT_EQ(pool._objects.size(), 2u);
}

TEST_F(ObjectsPoolTest, StartCollectsDirectChildrenWithTheComponentAndDeactivatesThem) {
    UnitsPool& pool = MakePool(true, 2);
    // Has no Unit itself but holds one a level deeper, so the pair shows that Start neither
    // collects nor switches off grandchildren.
    SceneObject& plain = CreateObject("decoration", &pool.GetTransform());
    SceneObject& nested = CreateObject("nested unit", &plain.GetTransform());
    nested.AddComponent<Unit>();
    Unit* a = ChildUnit(pool, 0);
    Unit* b = ChildUnit(pool, 1);

    world.Frame(0.01f);

    ASSERT_EQ(pool._objects.size(), 2u);
    EXPECT_EQ(pool._objects[0], a);
    EXPECT_EQ(pool._objects[1], b);
    EXPECT_FALSE(a->Object().ActiveSelf());
    EXPECT_FALSE(b->Object().ActiveSelf());
    EXPECT_TRUE(plain.ActiveSelf());
    EXPECT_TRUE(nested.ActiveSelf());
}

TEST_F(ObjectsPoolTest, RequestsWithoutActivationReturnTheSameObject) {
    UnitsPool& pool = MakePool(true, 2);
    world.Frame(0.01f);
    Unit* a = ChildUnit(pool, 0);
    EXPECT_EQ(pool.GetObject(), a);
    // GetObject doesn't activate what it returns, so until the caller does, the same object still
    // counts as free.
    EXPECT_EQ(pool.GetObject(), a);
    a->Object().SetActive(true);
    EXPECT_EQ(pool.GetObject(), ChildUnit(pool, 1));
    EXPECT_EQ(pool._objects.size(), 2u);
}

TEST_F(ObjectsPoolTest, InactivePoolHandsOutItsFirstObjectEveryTime) {
    UnitsPool& pool = MakePool(true, 2);
    world.Frame(0.01f);
    Unit* a = ChildUnit(pool, 0);
    // With its parent off, no child is active in the hierarchy, whatever its own flag says, so the
    // first object looks free on every request and no copy is made.
    pool.Object().SetActive(false);
    for (int i = 0; i < 3; ++i) {
        Unit* got = pool.GetObject();
        ASSERT_EQ(got, a);
        got->Object().SetActive(true);  // active itself, yet not in the scene
    }
    EXPECT_EQ(pool._objects.size(), 2u);
}

TEST_F(ObjectsPoolTest, PoolUsedBeforeItsStartLeavesPlacedChildrenAlone) {
    UnitsPool& pool = MakePool(false, 2);
    Unit* early = pool.GetObject();  // the placed children are still active: a copy is made
    ASSERT_NE(early, nullptr);
    world.Frame(0.01f);

    // The early copy made the list non-empty, so Start skipped its collection and the two placed
    // units stay outside the pool, still active.
    ASSERT_EQ(pool._objects.size(), 1u);
    EXPECT_EQ(pool._objects[0], early);
    EXPECT_TRUE(ChildUnit(pool, 0)->Object().ActiveSelf());
    EXPECT_TRUE(ChildUnit(pool, 1)->Object().ActiveSelf());
    // The copy took over the template's inactive state, so it is free even though it has been
    // handed out once.
    EXPECT_EQ(pool.GetObject(), early);
}

TEST_F(ObjectsPoolTest, ReturnObjectAdoptsOnceAndKeepsTheActiveState) {
    UnitsPool& pool = MakePool(false);
    world.Frame(0.01f);
    Unit& stray = CreateObject("stray").AddComponent<Unit>();
    pool.ReturnObject(&stray);
    // The second return of the same object must not add a second entry.
    pool.ReturnObject(&stray);
    EXPECT_EQ(pool._objects.size(), 1u);
    EXPECT_EQ(stray.GetTransform().Parent(), &pool.GetTransform());
    EXPECT_TRUE(stray.Object().ActiveSelf());
    EXPECT_NE(pool.GetObject(), &stray);  // still active, so still in use
}

TEST_F(ObjectsPoolTest, MissingTemplateIsReportedAndYieldsNothing) {
    SceneObject& o = CreateObject("pool without template");
    EffectsPool& pool = o.AddComponent<EffectsPool>();
    world.Frame(0.01f);
    // Opened after the frame, so the message checked below comes from the request itself.
    ScopedLogCapture log;
    EXPECT_EQ(pool.GetObject(), nullptr);
    EXPECT_TRUE(log.Contains("_template"));
}

}  // namespace
