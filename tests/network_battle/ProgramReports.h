#pragma once
// Reading what a real program of a match printed: its report lines and files it wrote, and the check
// that a host and a client saw the same end.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace network_programs {

/// The value of "report: KEY=..." in a program's output, or "<missing>".
inline std::string value(const std::string& out, const std::string& key) {
  const std::string tag = "report: " + key + "=";
  const auto at = out.find(tag);
  if (at == std::string::npos) return "<missing>";
  const auto end = out.find('\n', at);
  return out.substr(at + tag.size(), end - at - tag.size());
}

inline std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Both programs saw the match end, with one result each, the same duration and the kill counts swapped.
inline void expectTheSameEnd(const std::string& hosted, const std::string& client) {
  EXPECT_EQ(value(hosted, "role"), "host");
  EXPECT_EQ(value(client, "role"), "client");
  ASSERT_EQ(value(hosted, "battleEnded"), "1") << hosted;
  ASSERT_EQ(value(client, "battleEnded"), "1") << client;
  const std::string a = value(hosted, "result"), b = value(client, "result");
  EXPECT_TRUE((a == "胜利" && b == "失败") || (a == "失败" && b == "胜利") || (a == "失败" && b == "失败")) << a << " " << b;
  EXPECT_EQ(value(hosted, "duration"), value(client, "duration"));
  EXPECT_NE(value(hosted, "duration").find('s'), std::string::npos);
  EXPECT_EQ(value(hosted, "killedEnemies"), value(client, "killedAllies"));
  EXPECT_EQ(value(hosted, "killedAllies"), value(client, "killedEnemies"));
}

}  // namespace network_programs
