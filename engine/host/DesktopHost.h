#pragma once
// The stand-in for the phone's host application when the game runs on the desktop. It logs every call,
// reports the phone maker and advert switch it was given, plays a simulated rewarded video (a panel with
// a countdown of real seconds, game time stopped meanwhile) that answers "Reward" when it runs out and a
// failure text when it is closed, shows small labelled placeholders for the other adverts, opens the
// game's privacy panel and opens links through the quality settings. Its panels are interface objects of
// its own, kept across scene loads and drawn over everything.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/host/Host.h"
#include "engine/host/HostOptions.h"

namespace engine {

class GameObject;
class Image;
class Text;

class DesktopHost final : public Host, public std::enable_shared_from_this<DesktopHost> {
 public:
  /// The answer to a video closed before its end.
  static constexpr const char* kClosedAnswer = "fail:closed";

  explicit DesktopHost(HostOptions options) : options_(std::move(options)) {}

  const HostOptions& options() const { return options_; }
  /// Every call so far, as "method(arg, ...)", in order.
  const std::vector<std::string>& callLog() const { return callLog_; }
  /// A simulated rewarded video is on screen.
  bool videoPlaying() const { return video_.playing; }
  /// Real seconds left of the video on screen.
  double videoSecondsLeft() const { return video_.remaining; }
  /// Ends the video on screen as its Close button does.
  void closeVideo();
  /// Whether the placeholder of an advert kind ("Banner", "Native", ...) is on screen.
  bool placeholderShown(const std::string& kind) const;

  void attach(HostBridge& bridge, World& world) override;
  void callVoid(const std::string& method, const std::vector<std::string>& arguments) override;
  std::string staticString(const std::string& field) override;
  bool instanceBool(const std::string& field) override;
  void beginFrame(World& world) override;

 private:
  struct Video {
    bool playing = false;
    double remaining = 0.0;
    float savedTimeScale = 1.0f;
    Handle<GameObject> panel;
    Handle<Text> countdown;
    Handle<Text> award;
    Handle<Image> bar;
  };
  struct Placeholder {
    Handle<GameObject> box;
    double remaining = 0.0;
  };

  GameObject& root();
  void startVideo(const std::string& award);
  void finishVideo(bool watched);
  void buildVideoPanel();
  void refreshVideoPanel();
  void showPlaceholder(const std::string& kind, const std::string& label);
  void hidePlaceholder(const std::string& kind);
  void openPrivacy();

  HostOptions options_;
  HostBridge* bridge_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::string> callLog_;
  bool adTagSent_ = false;
  Handle<GameObject> root_;
  Video video_;
  std::map<std::string, Placeholder> placeholders_;
};

}  // namespace engine
