// The base graph: lookups by node number with duplicates and gaps, the reach test, routes between bases.
#include "CampaignWorld.h"

namespace campaign_test {
namespace {

using game::baseManager;
using game::sceneGraph;

// Checks how bases are found by node number, which of them count as reachable, and which route a
// sender gets. The bases are created first, then takeGraph records them in the state that the
// lookups read. Reach comes from a list of node numbers on the base and routes are objects of
// their own, so either can exist without the other.
class GraphTest : public CampaignWorld {
 protected:
  // Call it after the last addBase: the bases are collected as the component is added, without a
  // frame in between.
  void takeGraph() { world.createObject("___SceneGraph").addComponent<sceneGraph>(); }
};

TEST_F(GraphTest, LookupByNodeNumberReturnsTheLaterOfDuplicatesAndNoneForAGap) {
  BaseSetup a;
  a.node = 4;
  baseManager& first = addBase(a);
  baseManager& second = addBase(a);
  BaseSetup b;
  b.node = 5;
  baseManager& other = addBase(b);
  takeGraph();
  ASSERT_EQ(game::SceneGraphState::of(world).basesInTheScene.size(), 3u);
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(world, 4), &second.gameObject());
  EXPECT_NE(sceneGraph::findObjectFromNodeID(world, 4), &first.gameObject());
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(world, 5), &other.gameObject());
  EXPECT_EQ(sceneGraph::findObjectFromNodeID(world, 6), nullptr);
}

TEST_F(GraphTest, HighlightMarksEveryReachableBaseAndSkipsMissingNodes) {
  BaseSetup s;
  s.node = 1;
  // Node 9 has no base and stands in the middle on purpose: node 3 is marked only if the gap is
  // skipped rather than ending the loop.
  s.reach = {2, 9, 3};
  baseManager& source = addBase(s);
  BaseSetup n2;
  n2.node = 2;
  n2.side = Side::enemy;
  baseManager& two = addBase(n2);
  BaseSetup n3;
  n3.node = 3;
  n3.side = Side::neutral;
  baseManager& three = addBase(n3);
  BaseSetup n4;
  n4.node = 4;
  baseManager& four = addBase(n4);
  takeGraph();
  sceneGraph::highlightNeighbours(world, &source.gameObject());
  EXPECT_TRUE(two.isHighlighted);
  EXPECT_TRUE(three.isHighlighted);
  EXPECT_FALSE(four.isHighlighted);
  EXPECT_FALSE(source.isHighlighted);
}

TEST_F(GraphTest, ReachTestLooksOnlyAtTheReachListNotAtRoutes) {
  BaseSetup s;
  s.node = 1;
  s.reach = {2};
  baseManager& source = addBase(s);
  BaseSetup t;
  t.node = 2;
  baseManager& reachable = addBase(t);
  t.node = 3;
  baseManager& unreachable = addBase(t);
  takeGraph();
  addRoute(source, unreachable, {{1, 0, 0}});
  // The target comes first and the sender second, as in getPath.
  EXPECT_TRUE(sceneGraph::checkPathBetweenBases(&reachable.gameObject(), &source.gameObject()));
  EXPECT_FALSE(sceneGraph::checkPathBetweenBases(&unreachable.gameObject(), &source.gameObject()));
  EXPECT_EQ(source.getPath(&reachable.gameObject(), &source.gameObject()), nullptr);
}

TEST_F(GraphTest, RouteLookupTakesTheLastMatchingRouteOfTheSender) {
  BaseSetup s;
  s.node = 1;
  baseManager& source = addBase(s);
  BaseSetup t;
  t.node = 2;
  baseManager& target = addBase(t);
  t.node = 3;
  baseManager& elsewhere = addBase(t);
  addRoute(source, elsewhere, {{1, 0, 0}});
  addRoute(source, target, {{1, 0, 0}});
  engine::GameObject& later = addRoute(source, target, {{2, 0, 0}});
  addRoute(target, source, {{3, 0, 0}});
  EXPECT_EQ(source.getPath(&target.gameObject(), &source.gameObject()), &later.transform());
  // Belongs to no object, so its lookup has to work from the two arguments alone.
  game::troopMover mover;
  EXPECT_EQ(mover.getPath(&target.gameObject(), &source.gameObject()), &later.transform());
  // A route from target to source does exist, but source is asked here and does not return it.
  EXPECT_EQ(source.getPath(&source.gameObject(), &target.gameObject()), nullptr);
}

}  // namespace
}  // namespace campaign_test
