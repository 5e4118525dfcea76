// Level data written to break the loader: nesting too deep to describe, numbers past what a float holds,
// counts that would allocate until the game dies.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/JsonText.h"
#include "engine/core/LevelLoader.h"
#include "engine/core/TypeRegistry.h"

namespace {

using testing::HasSubstr;

// Feeds the level loader scenes that are too deep or carry numbers too large, and expects a
// LevelDataError naming the scene file and the cause. Each table row becomes a test of its own
// with a fresh loader. The JSON helpers are then tried directly, on values built in code and at
// the exact nesting limit.
struct HostileScene {
  const char* file;
  const char* message;
};

class HostileSceneTest : public testing::TestWithParam<HostileScene> {};

TEST_P(HostileSceneTest, IsRefusedWithAMessageNamingFileAndField) {
  engine::Assets assets(GARRISON_TEST_FIXTURES "/hostile");
  engine::LevelLoader loader(assets, engine::TypeRegistry::global());
  try {
    loader.buildScene(std::string("scenes/") + GetParam().file);
    // FAIL leaves the test at once. An exception of another type is not caught below and fails the
    // test too.
    FAIL() << GetParam().file << " was accepted";
  } catch (const engine::LevelDataError& e) {
    EXPECT_THAT(e.what(), HasSubstr(std::string("scenes/") + GetParam().file)) << e.what();
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

// The rows fail at different stages. Depth and number overflow stop the parsing, 1e+39 fits a
// double but exceeds the float maximum of about 3.4e38, and 1e+30 fits a float but breaks the
// field's own range.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, HostileSceneTest,
    testing::Values(HostileScene{"deep.json", "nested deeper than 64 levels"},
                    HostileScene{"number_overflow.json", "not valid JSON: [json.exception.out_of_range.406] number overflow"},
                    HostileScene{"far_position.json", "field \"position\": element 1 (1e+39) is too large"},
                    HostileScene{"float_overflow.json", "field \"startSpeed\": number 1e+39 is too large"},
                    HostileScene{"rate_overflow.json", "field \"rateOverTime\": 1e+30 is outside the allowed range 0 to 10000"},
                    HostileScene{"huge_max_particles.json", "field \"maxParticles\": 2147483647 is outside the allowed range 0 to 100000"},
                    HostileScene{"huge_burst.json", "field \"burstCount\": 2147483647 is outside the allowed range"}),
    [](const testing::TestParamInfo<HostileScene>& info) {
      // Turns "far_position.json" into "farposition", since test names may hold letters and digits
      // only.
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      std::erase(name, '_');
      return name;
    });

TEST(JsonTextTest, DescribingAHugeOrDeepValueStaysShort) {
  // Built in code, past the file cap, as a deep value can reach a message from anywhere.
  nlohmann::json deep = nlohmann::json::array();
  // Each turn wraps the value in one more array; moving it avoids copying the whole chain every
  // time.
  for (int i = 0; i < 100000; ++i) deep = nlohmann::json::array({std::move(deep)});
  // 57 brackets and three dots make exactly the 60 characters allowed.
  EXPECT_EQ(engine::describeJsonValue(deep, 60), std::string(57, '[') + "...");

  const nlohmann::json wide = {{"text", std::string(1 << 20, 'x')}, {"more", 1}};
  EXPECT_LE(engine::describeJsonValue(wide, 60).size(), 60u);
  EXPECT_EQ(engine::describeJsonValue(nlohmann::json::parse(R"({"a": [1, 2.5, "x"]})")), R"({"a":[1,2.5,"x"]})");
}

TEST(JsonTextTest, NestingIsCountedOutsideStringsOnly) {
  // The object, the outer array and its inner elements make 3. The brackets inside the string do
  // not count, and the escaped quote does not end that string.
  EXPECT_EQ(engine::jsonNestingDepth(R"({"a": [[1], {"b": "[[[[\"[["}]})"), 3);
  // Depth 64 is the last one accepted; 65 throws.
  EXPECT_NO_THROW(engine::parseJsonText(std::string(64, '[') + std::string(64, ']'), "f"));
  EXPECT_THROW(engine::parseJsonText(std::string(65, '[') + std::string(65, ']'), "f"), std::runtime_error);
}

}  // namespace
