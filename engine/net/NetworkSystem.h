#pragma once
// The networking of one world: its role (host = server plus its own client as player 1, server only, or
// a client joined to an address), its connections, the networked objects and the messages between them.
// Two worlds in one process each have their own; nothing here is shared between worlds.
//
// Every frame, before the start pass, the system takes in what arrived (ENet is serviced once, then
// every event is drained); after the frame it writes the replicated state due at the sync interval and
// sends what the frame queued, one connection's messages packed into few packets, all on channel 0.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/net/RejoinToken.h"

namespace engine {

class NetReader;
class NetWriter;
class NetworkBehaviour;
class NetworkIdentity;

enum class NetRole { None, Host, Server, Client };

struct NetSettings {
  /// Where a server listens; empty listens on every address of the machine.
  std::string bindAddress;
  /// Players in a match, the host's own included: a host takes one client fewer than a server.
  int maxConnections = 2;
  /// Seconds between two sends of replicated state.
  float syncInterval = 0.1f;
  /// Replicated state the server sends each client per second, bytes; what does not fit waits, marked.
  int maxSyncBytesPerSecond = 100000;
  /// The template every connection gets as its player object (none: no player objects).
  TemplateRef playerTemplate;
  /// Where player objects appear, in join order (the first for the host's own player); wraps around.
  std::vector<Handle<GameObject>> startPositions;
  /// The networked classes this program announces and expects ("name:channels", sorted); empty: every
  /// class of NetClassRegistry. Lets a test stand in for a program built with other classes.
  std::vector<std::string> classSignature;
  /// A connection that sends this many malformed messages within ten seconds is dropped.
  int badMessageLimit = 20;
  /// When the role stops, the match's objects stay where they were instead of going with it: no longer
  /// networked (no id, no server or client side), still marked as the local player's where they were. A
  /// finished or broken match thus stays on the screen until the scene changes; the next start clears them.
  bool keepObjectsWhenStopped = false;
  /// Seconds of real time a dropped player's place (its player object, soldiers and what it told the
  /// server of its own state) is kept for it to come back with its ticket; 0: a drop is a leave.
  float rejoinWindow = 60.0f;
  /// Client: seconds between two attempts to come back after the connection was lost.
  float rejoinRetryInterval = 1.0f;
  /// Client: the folder of the rejoin ticket (the data folder), so that a crashed program can come back;
  /// empty: the ticket is kept in memory only.
  std::string rejoinFolder;
  /// How long ENet waits on a silent connection before it gives it up, milliseconds (its timeout's
  /// minimum and maximum).
  int peerTimeoutMinimum = 3000;
  int peerTimeoutMaximum = 10000;
};

/// A role asked for on the command line, started by the scene's network manager.
struct NetLaunch {
  NetRole role = NetRole::None;
  std::string address;  // client: where to join
  int port = -1;        // -1: the manager's port
};

class NetworkSystem : public System {
 public:
  /// The world's networking, made on first use.
  static NetworkSystem& of(World& world);
  explicit NetworkSystem(World& world);
  ~NetworkSystem() override;

  NetSettings& settings() { return settings_; }
  /// The role the command line asked for; the network manager takes it (once) when its scene starts.
  void setLaunch(NetLaunch launch) { launch_ = std::move(launch); }
  NetLaunch takeLaunch() { return std::exchange(launch_, NetLaunch{}); }

  // Roles. Each start stops what ran before; false (with a log line) when it could not start.
  /// Server with its own client as player 1.
  bool startHost(std::uint16_t port);
  bool startServer(std::uint16_t port);
  /// Joins the server at `address` (a name or a dotted address). While this program tries to come back
  /// to a match on that server, this is one more attempt with its ticket.
  bool startClient(const std::string& address, std::uint16_t port);
  void stop();

  NetRole role() const { return role_; }
  bool active() const { return role_ != NetRole::None; }
  /// The server side runs here (host or server).
  bool isServer() const { return role_ == NetRole::Host || role_ == NetRole::Server; }
  /// The client side runs here (host, or a client that the server has accepted).
  bool isClient() const { return role_ == NetRole::Host || (role_ == NetRole::Client && welcomed_); }
  /// Client: connected and accepted by the server.
  bool connected() const { return welcomed_; }
  /// The port a server listens on (useful after starting on port 0).
  std::uint16_t port() const { return port_; }
  /// This program's client connection as the server knows it (0 on a host; -1 before acceptance).
  int localConnectionId() const { return localConnection_; }
  /// Server: connections accepted so far and still open (the host's own included).
  int readyConnectionCount() const;
  /// The last line the system wants the player to see ("Connecting to …", a refusal, …).
  const std::string& statusText() const { return status_; }
  /// Why the match ended for this program when it ended without a result (a player who did not come
  /// back, a host that could not be reached again), in words for the player; empty otherwise. Cleared
  /// when a new role starts.
  const std::string& matchEndReason() const { return matchEndReason_; }

  // Dropped players.
  /// Server: the player of this connection lost its connection; its place is kept for it.
  bool connectionAway(int connectionId) const;
  /// Server: players whose place is kept for them right now.
  int awayCount() const;
  /// Client: the connection was lost and this program is trying to take its place back.
  bool rejoining() const { return rejoin_.active; }
  /// The match this server runs, or the one this client was accepted into (0: none).
  std::uint64_t matchId() const { return matchId_; }
  /// Client: forgets the connection without a word to the server, as a pulled cable or a crash does;
  /// the program then tries to come back like after any lost connection.
  void dropConnectionSilently();

  // Spawnable templates and objects.
  /// A template that the server may spawn and that clients may therefore create.
  void registerTemplate(TemplateRef source);
  /// Server: makes a copy of a registered template and spawns it with `owner` (a connection id, or -1).
  GameObject* spawnTemplate(const TemplateRef& source, const glm::vec3& position, const glm::quat& rotation,
                            int owner = -1);
  /// Server: gives an object made from a registered template an id and creates it on every client.
  bool spawn(GameObject& object, int owner = -1);
  /// The networked object with this id, or nullptr.
  NetworkIdentity* findObject(std::uint32_t netId) const;
  /// Server: the player object of a connection, or nullptr.
  GameObject* playerObject(int connectionId) const;

  // Used by NetworkBehaviour and NetworkIdentity.
  void queueCommand(NetworkBehaviour& from, NetWriter& message, std::string_view name);
  void queueRpc(NetworkBehaviour& from, NetWriter& message, std::string_view name);
  void identityDestroyed(NetworkIdentity& identity);
  /// The roles an object being created by the network gets, read by NetworkIdentity::awake.
  void applyPendingRoles(NetworkIdentity& identity);

  /// Decodes and runs one received packet as if connection `from` had sent it (the ENet path uses this).
  void deliver(int from, const std::uint8_t* data, std::size_t size);

  // Traffic counters of this world's ENet host since it started, bytes with ENet's headers.
  std::uint64_t bytesSent() const;
  std::uint64_t bytesReceived() const;
  /// Datagrams the intercept dropped before ENet read them.
  std::uint64_t datagramsDropped() const { return datagramsDropped_; }
  /// Messages dropped as malformed or refused.
  std::uint64_t messagesDropped() const { return messagesDropped_; }
  /// Messages of a type this world has handed to ENet (or, on a host, to its own client).
  std::uint64_t messagesSent(std::uint16_t type) const { return type < 16 ? sentByType_[type] : 0; }

  void beginFrame(World& world) override;
  void endFrame(World& world) override;

  struct Impl;
  struct Connection;

 private:
  friend struct Impl;
  void receive(Connection& from, const std::uint8_t* data, std::size_t size);
  bool handleHello(Connection& from, NetReader& in);
  void handleClientMessage(NetReader& in, std::uint16_t type, const std::uint8_t* start, std::size_t size);
  bool handleCall(Connection& from, NetReader& in, std::uint16_t type);
  bool handleSpawn(NetReader& in);
  bool handleSync(NetReader& in);
  void accept(Connection& connection);
  void rejoin(Connection& connection, std::size_t seat);
  std::optional<std::size_t> seatForTicket(std::uint64_t matchId, const RejoinToken& token) const;
  void connectionLost(Connection& connection);
  void expireSeats();
  void destroyOwnedBy(int connectionId);
  void writeWelcome(Connection& connection, const RejoinToken& token);
  bool connectClient(std::uint32_t host, std::uint16_t port, std::optional<RejoinTicket> ticket);
  void clientLost(std::uint32_t reason);
  void rejoinTick();
  void forgetTicket();
  void sendOwnerStates();
  bool handleOwnerState(Connection& from, NetReader& in);
  void close();
  void refuse(Connection& connection, const std::string& reason);
  void connectionClosed(Connection& connection);
  void sweepConnections();
  void badMessage(Connection& from, std::string_view reason);
  void badDatagram(std::uint32_t host, std::uint16_t port, const char* reason);
  void writeSpawn(NetWriter& out, NetworkIdentity& identity, const Connection& to, bool catchUp);
  void sendSpawnToAll(NetworkIdentity& identity);
  void sendSyncs();
  void flushOutboxes();
  void queue(Connection& to, const NetWriter& message);
  void createPlayer(Connection& connection);
  void clearNetworkedObjects();
  /// The objects of the last match, kept in place after it stopped (keepObjectsWhenStopped).
  void retireNetworkedObjects();
  void clearRetiredObjects();
  void logLimited(std::string_view line);
  Connection* connectionById(int id);
  const TemplateRef* findTemplate(std::string_view path) const;
  const std::vector<std::string>& classSignature() const;

  World& world_;
  NetSettings settings_;
  NetLaunch launch_;
  NetRole role_ = NetRole::None;
  bool welcomed_ = false;
  std::uint16_t port_ = 0;
  int localConnection_ = -1;
  int nextConnectionId_ = 1;
  std::uint32_t nextNetId_ = 1;
  int playersCreated_ = 0;
  std::string status_;
  std::unique_ptr<Impl> impl_;
  std::vector<std::unique_ptr<Connection>> connections_;
  std::unordered_map<std::uint32_t, Handle<NetworkIdentity>> objects_;
  // Spawned objects in spawn order: the order of full state on join and of the sync rounds.
  std::vector<Handle<NetworkIdentity>> spawnOrder_;
  // Client: ids of copies removed here that the server has not removed yet.
  std::unordered_set<std::uint32_t> goneHere_;
  std::vector<TemplateRef> templates_;
  // Objects of a stopped match left on the field.
  std::vector<Handle<NetworkIdentity>> retired_;
  // Server: every remote player's place, kept while its connection is lost, with the digest of its
  // ticket (never the ticket itself).
  struct Seat {
    int connectionId = -1;
    Handle<GameObject> player;
    RejoinDigest digest{};
    bool away = false;
    float awaySince = 0.0f;
  };
  std::vector<Seat> seats_;
  std::uint64_t matchId_ = 0;
  // Client: the ticket of the match it is in, and what it offers the server in its hello.
  std::optional<RejoinTicket> ticket_;
  std::optional<RejoinTicket> offered_;
  struct Rejoin {
    bool active = false;
    float since = 0.0f;
    float nextAttempt = 0.0f;
  } rejoin_;
  // Client: the owner state last sent, by object id (sent again only when it changes).
  std::unordered_map<std::uint32_t, std::vector<std::uint8_t>> ownerStateSent_;
  float ownerStateClock_ = 0.0f;
  std::string matchEndReason_;
  // Server: why the match is over while the server still runs (a player did not come back); a program
  // that comes then is told so.
  std::string matchOverWhy_;
  // Roles for the object the network is creating right now.
  struct PendingRoles {
    bool active = false;
    std::uint32_t netId = 0;
    bool isServer = false, isClient = false, isLocalPlayer = false, hasAuthority = false;
    int owner = -1;
    std::string templatePath;
  } pending_;
  int dispatchDepth_ = 0;
  float syncClock_ = 0.0f;
  std::size_t syncCursor_ = 0;
  std::uint64_t datagramsDropped_ = 0;
  std::uint64_t messagesDropped_ = 0;
  std::uint64_t sentByType_[16] = {};
  // Rate limit of the drop and refusal lines.
  float logWindowStart_ = -1.0f;
  int logLinesInWindow_ = 0;
  int logSuppressed_ = 0;
};

}  // namespace engine
