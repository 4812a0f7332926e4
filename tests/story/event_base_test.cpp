// The record every event class fills: each map code builds its class with the fixed sizes,
// stand height, code and solidity of the class table, and starts unplaced.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "stage/factories.h"
#include "stage/object_manager.h"
#include "story/event_base.h"

// Compares the event factory with its class table: every row's map code must yield a maker, and
// the object it makes must carry that row's sizes, stand height, code and solidity with its
// position and counters at zero. The other tests cover events put into the manager's list by
// createEvent, and the box that setPosition derives. Objects from a maker belong to the test,
// while those from createEvent are released through the manager.
TEST(EventBase, EveryMapCodeBuildsItsClassWithTheTablesShape) {
    std::set<int> codes;
    for (const EventShape& shape : kEventShapes) {
        SCOPED_TRACE(shape.mapCode);
        codes.insert(shape.mapCode);
        EventMaker maker = eventMakerFor(shape.mapCode);
        ASSERT_NE(maker, nullptr);
        std::unique_ptr<cEventObjectBase> e(maker());
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->halfWidth, shape.halfWidth);
        EXPECT_EQ(e->halfHeight, shape.halfHeight);
        EXPECT_EQ(e->standHeight, shape.standHeight);
        EXPECT_EQ(e->code, shape.code);
        EXPECT_EQ(e->solid, shape.solid);
        EXPECT_EQ(e->active, 0);
        EXPECT_EQ(e->done, 0);
        EXPECT_EQ(e->counter, 0);
        EXPECT_EQ(e->param, 0);
        EXPECT_EQ(e->param2, 0);
        EXPECT_EQ(e->x, 0.0f);
        EXPECT_EQ(e->y, 0.0f);
        // Compares addresses, so the lookup must return the table's own row and not an equal one.
        EXPECT_EQ(eventShapeFor(shape.mapCode), &shape);
    }
    // A set drops duplicates, so this counts distinct map codes.
    EXPECT_EQ(codes.size(), 22u);
    // The two solid classes stand the player on their top edge.
    for (int code : {710, 730}) EXPECT_EQ(eventShapeFor(code)->standHeight, eventShapeFor(code)->halfHeight);
    for (int code : {0, 500, 504, 509, 522, 762, 800, 999}) EXPECT_EQ(eventShapeFor(code), nullptr) << code;
}

TEST(EventBase, ArrowAndExtraStartAreNeverFoundByTheirMapCode) {
    for (int code : {510, 523, 519, 501}) createEvent(code, 100.0f, 100.0f, 0, 0);
    auto found = [](int code) {
        int n = 0;
        for (const cEventObjectBase* e : cObjectManager::events) n += e->code == code ? 1 : 0;
        return n;
    };
    EXPECT_EQ(found(510), 0);
    EXPECT_EQ(found(523), 0);
    EXPECT_EQ(found(519), 1);
    EXPECT_EQ(found(501), 1);
    // The events made for 510 and 523 carry code 0, so a search by either map code misses them.
    EXPECT_EQ(found(0), 2);
    cObjectManager::deleteStageLists();
}

TEST(EventBase, SetPositionRebuildsTheBoxFromTheHalfSizes) {
    std::unique_ptr<cEventObjectBase> e(eventMakerFor(740)());  // 30 by 30
    int x = -7, y = 2000;
    e->setPosition(&x, &y);
    EXPECT_EQ(e->x, -7.0f);
    EXPECT_EQ(e->y, 2000.0f);
    // Each edge is the centre plus or minus 30: -7 gives -37 and 23, and 2000 gives 1970 and 2030.
    EXPECT_EQ(e->boxTop, 1970.0f);
    EXPECT_EQ(e->boxLeft, -37.0f);
    EXPECT_EQ(e->boxRight, 23.0f);
    EXPECT_EQ(e->boxBottom, 2030.0f);
}
