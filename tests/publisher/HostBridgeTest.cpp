// The engine's bridge to the host: calls from the host wait for the start of the next frame and reach
// the named object's receivers; nothing the host does wrong reaches the game.
#include <thread>

#include "PublisherWorld.h"
#include "engine/host/Guid.h"
#include "engine/host/HostReceivers.h"

namespace publisher_test {
namespace {

// Notes what the host told it, and in which frame pass.
class Listener final : public engine::Behaviour {
 public:
  std::vector<std::string> heard;
  // True only between this object's update and lateUpdate. A call delivered in that stretch gets
  // the prefix "after update: ", so a plain "one" in the list proves that it came before the
  // update.
  bool updatedThisFrame = false;
  void update() override { updatedThisFrame = true; }
  void lateUpdate() override { updatedThisFrame = false; }
  void hear(const std::string& text) { heard.push_back((updatedThisFrame ? "after update: " : "") + text); }
  void ping() { heard.push_back("ping"); }
};

// Sends calls in both directions through the engine's HostBridge, with a Listener object as the
// target inside the game. No advert bridge takes part.
class HostBridgeTest : public PublisherWorld {
 protected:
  // Done once for the suite because the receivers are registered by static calls and not per
  // world. "hear" takes a text and "ping" takes none, which gives both kinds of receiver.
  static void SetUpTestSuite() {
    engine::HostReceivers::add("hear", &Listener::hear);
    engine::HostReceivers::add("ping", &Listener::ping);
  }
  void SetUp() override {
    connect();
    listener = &world.createObject("Listener").addComponent<Listener>();
    frames(1);
  }
  // Hides the fixture's bridge(), which would make an AdEmpty; in this suite the name means the
  // engine's HostBridge.
  engine::HostBridge& bridge() { return engine::HostBridge::of(world); }
  Listener* listener = nullptr;
};

TEST_F(HostBridgeTest, CallsFromTheHostArriveInOrderAtTheStartOfTheNextFrame) {
  host->answer("Listener", "hear", "one");
  host->answer("Listener", "hear", "two");
  EXPECT_TRUE(listener->heard.empty());
  frames(1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(bridge().pendingCount(), 0u);
}

TEST_F(HostBridgeTest, ACallWithOrWithoutATextReachesEitherKindOfReceiver) {
  // A receiver without a parameter is called and the text is discarded; a receiver that wants a
  // text gets an empty one when none was sent.
  host->answer("Listener", "ping", "ignored");
  host->answer("Listener", "hear");
  frames(1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"ping", ""}));
}

TEST_F(HostBridgeTest, CallsForNoObjectOrNoReceiverAreDroppedWithAWarning) {
  host->answer("Nobody", "hear", "x");
  host->answer("Listener", "NoSuchMethod", "x");
  // An object that is switched off counts as no target. With the unknown object and the unknown
  // method that makes three dropped calls, each with its own warning.
  listener->gameObject().setActive(false);
  host->answer("Listener", "hear", "while switched off");
  EXPECT_NO_THROW(frames(1));
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_EQ(log.count("is dropped"), 3);
}

TEST_F(HostBridgeTest, CallsPostedFromTheHostsOwnThreadAreDeliveredOnTheMainThread) {
  std::thread hostThread([this] {
    for (int i = 0; i < 100; ++i) bridge().post("Listener", "hear", std::to_string(i));
  });
  // Joining first means that all 100 calls are queued before the frame, so the count is exact and
  // the order is that of the posting thread.
  hostThread.join();
  frames(1);
  ASSERT_EQ(listener->heard.size(), 100u);
  EXPECT_EQ(listener->heard.front(), "0");
  EXPECT_EQ(listener->heard.back(), "99");
}

TEST_F(HostBridgeTest, FailuresOfTheHostAreAnsweredNotThrown) {
  host->failingMethods.insert("Missing");
  EXPECT_FALSE(bridge().callVoid("Missing"));
  EXPECT_TRUE(bridge().callVoid("Present", {"a", "b"}));
  // The failed call is recorded as well, so this list shows what was asked and not what succeeded.
  EXPECT_EQ(host->calls, (std::vector<Call>{{"Missing", {}}, {"Present", {"a", "b"}}}));

  // A failed read is a result without a value whose failure text names the field, so a log line
  // made from it can say what was missing.
  const auto absent = bridge().staticString("platformName");
  EXPECT_FALSE(absent);
  EXPECT_NE(absent.failure.find("platformName"), std::string::npos);
  host->instanceBools["EnableAD"] = true;
  EXPECT_EQ(bridge().instanceBool("EnableAD").value, std::optional<bool>(true));

  // Installing nullptr takes the host away again. Calls and reads afterwards answer a failure, as
  // they do for a missing method.
  bridge().install(nullptr);
  EXPECT_FALSE(bridge().connected());
  EXPECT_FALSE(bridge().callVoid("Present"));
  EXPECT_FALSE(bridge().instanceBool("EnableAD"));
}

TEST(GuidText, IsFreshAndInItsStandardForm) {
  const std::string a = engine::newGuidText();
  const std::string b = engine::newGuidText();
  EXPECT_NE(a, b);
  ASSERT_EQ(a.size(), 36u);
  // 32 hexadecimal digits and four hyphens make the 36 characters; the hyphens close groups of 8,
  // 4, 4 and 4 digits, with 12 left over.
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) EXPECT_EQ(a[i], '-');
    else EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(a[i]))) << a;
  }
}

}  // namespace
}  // namespace publisher_test
