/*
 * Runs one world's side of a match over ENet as server, host or client, and ties networked objects
 * to that match. beginFrame takes in events and hands packets to receive; handlers and game code
 * queue messages in outboxes; endFrame adds state updates and flushes them. Outbox messages go
 * reliably over one channel, so they arrive in the order queued and a spawn precedes the updates
 * of its object. A host is a server with an extra connection that has no peer, whose calls run
 * directly. close() ends a match, but waits while messages are being dispatched.
 */
#include "engine/net/NetworkSystem.h"

#include <algorithm>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystemImpl.h"

namespace engine {

using namespace netdetail;

namespace {
// Every start of a role comes through here, and call_once lets several worlds in one process share
// a single initialisation.
void initialiseEnet() {
  static std::once_flag once;
  std::call_once(once, [] { enet_initialize(); });
}
}  // namespace

std::string netdetail::addressText(std::uint32_t host, std::uint16_t port) {
  ENetAddress a{};
  a.host = host;
  a.port = port;
  char ip[64] = "?";
  enet_address_get_host_ip(&a, ip, sizeof ip);
  return std::string(ip) + ":" + std::to_string(port);
}

// Creates the system on first use, so callers need not register it with the world themselves.
NetworkSystem& NetworkSystem::of(World& world) {
  if (auto* s = world.system<NetworkSystem>()) return *s;
  return world.addSystem<NetworkSystem>(world);
}

NetworkSystem::NetworkSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

NetworkSystem::~NetworkSystem() {
  // A program that ends on its own (not a crash) will not come back: its ticket goes. The other side is
  // not told; it sees the connection time out, as when the program ends at the end of a match.
  if ((role_ == NetRole::Client && welcomed_) || rejoin_.active) forgetTicket();
  // close() is not used here: it would also destroy or retire the match's objects through the
  // world.
  if (impl_->host) enet_host_destroy(impl_->host);
}

// ---- roles ----

bool NetworkSystem::startServer(std::uint16_t port) {
  stop();
  // Objects kept on the screen from the last match, including those that stop() has just retired,
  // go before the new match begins.
  clearRetiredObjects();
  matchId_ = 0;
  initialiseEnet();
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  if (!settings_.bindAddress.empty() && enet_address_set_host(&address, settings_.bindAddress.c_str()) != 0) {
    status_ = "Cannot listen on " + settings_.bindAddress + ": no such address";
    log::error(status_);
    return false;
  }
  address.port = port;
  // One slot more than the limit lets an extra program connect and be told that the match is full;
  // ENet does not answer when no peer is free. With a limit of 2 there are 3 slots. The max keeps
  // a zero or negative setting from turning into a huge size.
  const std::size_t peers = static_cast<std::size_t>(std::max(1, settings_.maxConnections)) + 1;
  impl_->host = enet_host_create(&address, peers, 1, 0, 0);
  if (!impl_->host) {
    status_ = "Cannot listen on port " + std::to_string(port) + " (is it in use?)";
    log::error(status_);
    return false;
  }
  impl_->configure();
  // Read back from the socket, because with port 0 the system picks a free one.
  port_ = impl_->host->address.port;
  role_ = NetRole::Server;
  matchId_ = makeMatchId();
  matchEndReason_.clear();
  matchOverWhy_.clear();
  // Remote connections count from 1, as 0 is the id of the host's own connection.
  nextConnectionId_ = 1;
  playersCreated_ = 0;
  status_ = "Server listening on port " + std::to_string(port_);
  log::info(status_);
  return true;
}

// Starts a server and adds a local connection without a peer. Loops that send to the network test
// the peer and so pass over it; queueCommand and queueRpc run its calls directly.
bool NetworkSystem::startHost(std::uint16_t port) {
  if (!startServer(port)) return false;
  role_ = NetRole::Host;
  auto local = std::make_unique<Connection>();
  local->id = 0;
  local->ready = true;
  localConnection_ = 0;
  Connection& ref = *local;
  connections_.push_back(std::move(local));
  status_ = "Hosting on port " + std::to_string(port_);
  // Objects that exist already gain their client side.
  for (auto& [id, handle] : objects_)
    if (auto* identity = handle.get()) identity->isClient_ = true;
  // Comes last, because createPlayer recognises the local player by the role and localConnection_
  // set above.
  createPlayer(ref);
  return true;
}

// True means that an attempt is under way, not that the match was joined: the handshake goes on in
// beginFrame, and its outcome shows in the status.
bool NetworkSystem::startClient(const std::string& address, std::uint16_t port) {
  initialiseEnet();
  ENetAddress server{};
  const bool known = enet_address_set_host(&server, address.c_str()) == 0;
  // Joining the match this program is trying to come back to is one more attempt, with its ticket.
  if (known && rejoin_.active && ticket_ && ticket_->host == server.host && ticket_->port == port) {
    // A time of 0 is already past, so the next rejoinTick tries at once unless an attempt is still
    // open.
    rejoin_.nextAttempt = 0.0f;
    return true;
  }
  stop();
  clearRetiredObjects();
  matchEndReason_.clear();
  if (!known) {
    status_ = "Cannot join " + address + ": no such address";
    log::error(status_);
    return false;
  }
  // A ticket left by a run that ended without leaving the match (a crash) takes its place back.
  std::optional<RejoinTicket> ticket;
  if (!settings_.rejoinFolder.empty()) ticket = RejoinFile(settings_.rejoinFolder).load(server.host, port);
  if (!connectClient(server.host, port, ticket)) return false;
  status_ = "Connecting to " + address + ":" + std::to_string(port);
  log::info(status_);
  return true;
}

// Shared by startClient and rejoinTick. It calls close() and not stop(), because stop() would
// forget the ticket and end the rejoin that this attempt may belong to.
bool NetworkSystem::connectClient(std::uint32_t host, std::uint16_t port, std::optional<RejoinTicket> ticket) {
  close();
  initialiseEnet();
  ENetAddress server{};
  server.host = host;
  server.port = port;
  // No address makes a host that accepts no incoming connections; one peer and one channel are
  // enough for the link to the server.
  impl_->host = enet_host_create(nullptr, 1, 1, 0, 0);
  if (!impl_->host) {
    status_ = "Cannot open a network socket";
    log::error(status_);
    return false;
  }
  impl_->configure();
  ENetPeer* peer = enet_host_connect(impl_->host, &server, 1, kNetProtocolVersion);
  if (!peer) {
    enet_host_destroy(impl_->host);
    impl_->host = nullptr;
    status_ = "Cannot join " + addressText(host, port);
    log::error(status_);
    return false;
  }
  // These bounds decide how long a silent server is waited for before ENet reports a disconnect,
  // which is what starts a rejoin through clientLost.
  enet_peer_timeout(peer, 8, static_cast<enet_uint32>(settings_.peerTimeoutMinimum),
                    static_cast<enet_uint32>(settings_.peerTimeoutMaximum));
  // A new Connection also clears the outbox, the drop request and the count of bad messages left
  // from the previous attempt.
  impl_->server = Connection{};
  impl_->server.peer = peer;
  impl_->server.host = server.host;
  impl_->server.port = server.port;
  role_ = NetRole::Client;
  welcomed_ = false;
  port_ = port;
  // Kept until the connect event, when beginFrame writes it into the hello.
  offered_ = std::move(ticket);
  return true;
}

void NetworkSystem::stop() {
  // Leaving on purpose: this program will not come back, so its ticket goes with the match.
  if ((role_ == NetRole::Client && welcomed_) || rejoin_.active) forgetTicket();
  // Reset after the test above, which reads it, and before close(), which keeps the status text
  // while a rejoin is active.
  rejoin_ = Rejoin{};
  close();
}

void NetworkSystem::forgetTicket() {
  // offered_ counts as well: a ticket loaded from the file and then refused never became ticket_,
  // yet its file has to go.
  if ((ticket_ || offered_) && !settings_.rejoinFolder.empty()) RejoinFile(settings_.rejoinFolder).remove();
  ticket_.reset();
  offered_.reset();
}

void NetworkSystem::close() {
  if (role_ == NetRole::None && !impl_->host) return;
  // A body run by a message may stop the match: the connections it came through stay until the
  // packet is done.
  if (dispatchDepth_ > 0) {
    // The flag is taken up by whichever of beginFrame, deliver or queueRpc is outermost, once the
    // dispatch is over.
    impl_->stopAfterService = true;
    return;
  }
  if (impl_->host) {
    // Ended tells the other side that this was no accident: a server then closes the connection
    // without keeping its seat, and a client does not try to rejoin.
    const auto ended = static_cast<enet_uint32>(NetDisconnect::Ended);
    if (role_ == NetRole::Client && impl_->server.peer) enet_peer_disconnect_now(impl_->server.peer, ended);
    for (auto& c : connections_)
      if (c->peer) enet_peer_disconnect_now(c->peer, ended);
    enet_host_flush(impl_->host);
    enet_host_destroy(impl_->host);
    impl_->host = nullptr;
  }
  // The match's objects end with it, on the server as on the clients (a new match starts clean), unless
  // the scene keeps the last match on the screen.
  if (settings_.keepObjectsWhenStopped) retireNetworkedObjects();
  else clearNetworkedObjects();
  // The connections go after the objects. ticket_, rejoin_ and matchEndReason_ are left alone,
  // since a rejoin and the message about how the match ended outlive the match.
  connections_.clear();
  seats_.clear();
  matchOverWhy_.clear();
  goneHere_.clear();
  ownerStateSent_.clear();
  ownerStateClock_ = 0.0f;
  impl_->server = Connection{};
  role_ = NetRole::None;
  welcomed_ = false;
  localConnection_ = -1;
  syncClock_ = 0.0f;
  // A status that explains the ending is recognised by its first words and kept; "Hosting on port
  // 5" becomes "Stopped", while "The match is over" stays. Rewording those texts elsewhere means
  // changing these prefixes too.
  if (!rejoin_.active && status_.rfind("The server refused", 0) != 0 && status_.rfind("Disconnected", 0) != 0 &&
      status_.rfind("Could not", 0) != 0 && status_.rfind("The match", 0) != 0)
    status_ = "Stopped";
}

// Connections that have not passed the hello, or were refused or closed, have ready false and take
// up no place in the match.
int NetworkSystem::readyConnectionCount() const {
  int n = 0;
  for (auto& c : connections_) n += c->ready ? 1 : 0;
  return n;
}

// ---- objects ----

void NetworkSystem::registerTemplate(TemplateRef source) {
  if (!source) return;
  // The copies carry the template's path, which is how clients know what to create.
  if (auto* identity = const_cast<GameObject&>(source->root()).getComponent<NetworkIdentity>())
    identity->assetId = source->path();
  // The first template registered under a path stays; registering the path again adds no second
  // entry.
  for (auto& t : templates_)
    if (t->path() == source->path()) return;
  templates_.push_back(std::move(source));
}

// The pointer leads into templates_, so a later registerTemplate may move what it points to; use
// it at once and do not store it.
const TemplateRef* NetworkSystem::findTemplate(std::string_view path) const {
  for (auto& t : templates_)
    if (t->path() == path) return &t;
  return nullptr;
}

GameObject* NetworkSystem::spawnTemplate(const TemplateRef& source, const glm::vec3& position,
                                         const glm::quat& rotation, int owner) {
  if (!source || !isServer()) {
    log::error("Only the server spawns networked objects");
    return nullptr;
  }
  // Has to come before instantiate, so that the copy carries the assetId, and before spawn(),
  // which turns down paths it does not know.
  registerTemplate(source);
  GameObject& object = world_.instantiate(*source, position, rotation);
  if (!spawn(object, owner)) return nullptr;
  return &object;
}

bool NetworkSystem::spawn(GameObject& object, int owner) {
  auto* identity = object.getComponent<NetworkIdentity>();
  if (!identity) {
    log::error("Cannot spawn \"" + object.name() + "\": it has no NetworkIdentity");
    return false;
  }
  if (!isServer()) {
    log::error("Cannot spawn \"" + object.name() + "\": only the server spawns networked objects");
    return false;
  }
  // Already spawned: a second call changes nothing, not even the owner, and still reports success.
  if (identity->netId_ != 0) return true;
  if (identity->assetId.empty() || !findTemplate(identity->assetId)) {
    log::error("Cannot spawn \"" + object.name() + "\": it was not made from a spawnable template");
    return false;
  }
  identity->collectBehaviours();
  // Ids rise and are not used again, which the server relies on to tell a removed object from an
  // id that never existed.
  identity->netId_ = nextNetId_++;
  identity->owner_ = owner;
  identity->isServer_ = true;
  identity->isClient_ = role_ == NetRole::Host;
  identity->hasAuthority_ = role_ == NetRole::Host && owner == localConnection_;
  identity->templatePath_ = identity->assetId;
  objects_[identity->netId_] = Handle<NetworkIdentity>(identity);
  spawnOrder_.push_back(Handle<NetworkIdentity>(identity));
  // The hooks run before the spawn is sent, so state they set is already part of what the clients
  // receive.
  for (auto* b : identity->behaviours()) b->onStartServer();
  if (role_ == NetRole::Host) {
    for (auto* b : identity->behaviours()) b->onStartClient();
    if (identity->hasAuthority_)
      for (auto* b : identity->behaviours()) b->onStartAuthority();
  }
  sendSpawnToAll(*identity);
  return true;
}

// Works once for each spawn: clearing active keeps a second identity created by the same
// instantiate from taking the same id.
void NetworkSystem::applyPendingRoles(NetworkIdentity& identity) {
  if (!pending_.active) return;
  identity.netId_ = pending_.netId;
  identity.isServer_ = pending_.isServer;
  identity.isClient_ = pending_.isClient;
  identity.isLocalPlayer_ = pending_.isLocalPlayer;
  identity.hasAuthority_ = pending_.hasAuthority;
  identity.owner_ = pending_.owner;
  identity.templatePath_ = pending_.templatePath;
  pending_.active = false;
}

// Null covers both an unknown id and an entry whose object has since gone.
NetworkIdentity* NetworkSystem::findObject(std::uint32_t netId) const {
  auto it = objects_.find(netId);
  return it == objects_.end() ? nullptr : it->second.get();
}

// Answers on a server or host; a client keeps no entries in connections_, so it gets null.
GameObject* NetworkSystem::playerObject(int connectionId) const {
  for (auto& c : connections_)
    if (c->id == connectionId) return c->player.get();
  return nullptr;
}

void NetworkSystem::identityDestroyed(NetworkIdentity& identity) {
  auto it = objects_.find(identity.netId_);
  // Acts just for the registered object. Code that takes an object out on purpose sets its netId_
  // to 0 first, so it ends here and sends nothing.
  if (it == objects_.end() || it->second.get() != &identity) return;
  objects_.erase(it);
  if (!isServer()) {
    // Removed here before the server said so: what still comes for it is not garbage.
    goneHere_.insert(identity.netId_);
    return;
  }
  NetWriter w;
  startMessage(w, NetMessageType::Unspawn);
  w.writePacked(identity.netId_);
  fillLength(w);
  for (auto& c : connections_)
    if (c->ready && c->peer) queue(*c, w);
}

void NetworkSystem::createPlayer(Connection& connection) {
  // Without a template the connection has no player, and accept then gives it no seat to come back
  // to.
  if (!settings_.playerTemplate) return;
  glm::vec3 position(0.0f);
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  std::vector<GameObject*> starts;
  for (auto& s : settings_.startPositions)
    if (s) starts.push_back(s.get());
  if (!starts.empty()) {
    // Start positions are taken in turn: with 2 of them and 5 players made so far, 5 % 2 = 1 picks
    // the second.
    auto& at = starts[static_cast<std::size_t>(playersCreated_) % starts.size()]->transform();
    position = at.position();
    rotation = at.rotation();
  }
  ++playersCreated_;
  registerTemplate(settings_.playerTemplate);
  GameObject& player = world_.instantiate(*settings_.playerTemplate, position, rotation);
  // Set before spawn(), because writeSpawn compares the object with it to tell this client that
  // the player is its own.
  connection.player = Handle<GameObject>(&player);
  auto* identity = player.getComponent<NetworkIdentity>();
  if (!identity) {
    log::error("The player template " + settings_.playerTemplate->path() + " has no NetworkIdentity");
    return;
  }
  const bool local = connection.id == localConnection_ && role_ == NetRole::Host;
  // Also set before spawn(), so the start hooks it runs already know the local player;
  // onStartLocalPlayer follows them, in the same order as on a remote client.
  identity->isLocalPlayer_ = local;
  spawn(player, connection.id);
  if (local)
    for (auto* b : identity->behaviours()) b->onStartLocalPlayer();
}

void NetworkSystem::retireNetworkedObjects() {
  for (auto& [id, handle] : objects_)
    if (auto* identity = handle.get()) {
      // With the id at 0, a later destroy passes identityDestroyed without effect. isLocalPlayer_
      // keeps its value here, unlike in clearNetworkedObjects.
      identity->netId_ = 0;
      identity->isServer_ = identity->isClient_ = identity->hasAuthority_ = false;
      retired_.push_back(handle);
    }
  objects_.clear();
  spawnOrder_.clear();
}

// Called when a new match replaces the old one. During a rejoin that is the welcome, not the
// attempt, so the old field stays visible while the client is trying.
void NetworkSystem::clearRetiredObjects() {
  // Switched off first, so that the searches of the objects that replace them this frame (tags, types)
  // no longer find them.
  for (auto& handle : retired_)
    if (auto* identity = handle.get()) {
      identity->gameObject().setActive(false);
      world_.destroy(identity->gameObject());
    }
  retired_.clear();
}

void NetworkSystem::clearNetworkedObjects() {
  for (auto& [id, handle] : objects_)
    if (auto* identity = handle.get()) {
      // Zeroed before the destroy, so that identityDestroyed neither erases from objects_ during
      // this loop nor queues an unspawn for each object.
      identity->netId_ = 0;
      identity->isServer_ = identity->isClient_ = identity->isLocalPlayer_ = identity->hasAuthority_ = false;
      world_.destroy(identity->gameObject());
    }
  objects_.clear();
  spawnOrder_.clear();
}

// ---- sending ----

void NetworkSystem::queue(Connection& to, const NetWriter& message) {
  // The bytes are copied, so the caller may reuse its writer. The message must have passed
  // fillLength, because flushOutboxes finds the message borders by their length fields.
  to.outbox.insert(to.outbox.end(), message.bytes().begin(), message.bytes().end());
  const std::uint16_t type = static_cast<std::uint16_t>(message.bytes()[2] | (message.bytes()[3] << 8));
  if (type < 16) ++sentByType_[type];
}

const std::vector<std::string>& NetworkSystem::classSignature() const {
  return settings_.classSignature.empty() ? NetClassRegistry::global().classSignature() : settings_.classSignature;
}

void NetworkSystem::queueCommand(NetworkBehaviour& from, NetWriter& message, std::string_view name) {
  if (!fillLength(message)) {
    logLimited("Command " + std::string(name) + " not sent: the message is too long");
    return;
  }
  if (!isClient()) {
    log::error("Command " + std::string(name) + " not sent: this program has no client side");
    return;
  }
  if (role_ == NetRole::Host) {
    // Goes through deliver and receive like a remote client's command, so the same checks on kind,
    // class and owner apply. The body has run by the time this returns.
    if (auto* local = connectionById(localConnection_)) deliver(local->id, message.bytes().data(), message.size());
    return;
  }
  (void)from;
  queue(impl_->server, message);
}

void NetworkSystem::queueRpc(NetworkBehaviour& from, NetWriter& message, std::string_view name) {
  if (!fillLength(message)) {
    logLimited("Remote call " + std::string(name) + " not sent: the message is too long");
    return;
  }
  if (!isServer()) {
    log::error("Remote call " + std::string(name) + " not sent: this program has no server side");
    return;
  }
  (void)from;
  // Remote clients are queued for before the host runs the call itself, so messages its body
  // queues come after this one.
  for (auto& c : connections_)
    if (c->ready && c->peer) queue(*c, message);
  if (role_ == NetRole::Host)
    if (auto* local = connectionById(localConnection_)) {
      // The host's own client runs it now, through the same decoder as a remote client.
      NetReader in(message.bytes().data() + 4, message.size() - 4);
      // Raised by hand, because handleCall is entered here without receive. A body that stops the
      // match then has the close put off, and the local connection stays valid until the call
      // returns.
      ++dispatchDepth_;
      handleCall(*local, in, static_cast<std::uint16_t>(NetMessageType::RemoteCall));
      --dispatchDepth_;
      if (dispatchDepth_ == 0 && impl_->stopAfterService) {
        impl_->stopAfterService = false;
        close();
      }
    }
}

// The field order is the contract with handleSpawn. The flags depend on the receiver: a player's
// own object goes to it as owned and local player, and to others without those two flags.
void NetworkSystem::writeSpawn(NetWriter& w, NetworkIdentity& identity, const Connection& to, bool catchUp) {
  startMessage(w, NetMessageType::Spawn);
  w.writePacked(identity.netId_);
  std::uint8_t flags = 0;
  if (identity.owner_ == to.id) flags |= kSpawnOwned;
  if (to.player.get() == &identity.gameObject()) flags |= kSpawnLocalPlayer;
  if (catchUp) flags |= kSpawnCatchUp;
  w.writeU8(flags);
  w.writeString(identity.templatePath_);
  w.writeVector(identity.transform().position());
  w.writeRotation(identity.transform().rotation());
  for (auto* b : identity.behaviours()) b->onSerialize(w, true);
  if (catchUp)
    for (auto* b : identity.behaviours()) b->onSerializeCatchUp(w);
}

void NetworkSystem::sendSpawnToAll(NetworkIdentity& identity) {
  for (auto& c : connections_) {
    if (!c->ready || !c->peer) continue;
    // A writer for each connection, since the flags differ from one receiver to the next.
    NetWriter w;
    writeSpawn(w, identity, *c, false);
    if (fillLength(w)) queue(*c, w);
    else log::error("Object " + std::to_string(identity.netId_) + " is too big to spawn");
  }
}

void NetworkSystem::sendSyncs() {
  if (!isServer()) return;
  // Unscaled time keeps updates going out when the game is slowed or paused through the time
  // scale.
  syncClock_ += world_.time().unscaledDeltaTime();
  if (syncClock_ < settings_.syncInterval) return;
  // Capped at one second, so a long stall does not earn a budget for a huge burst.
  const float elapsed = std::min(syncClock_, 1.0f);
  syncClock_ = 0.0f;
  std::erase_if(spawnOrder_, [](const Handle<NetworkIdentity>& h) { return !h || h->netId() == 0; });
  bool remote = false;
  for (auto& c : connections_) remote = remote || (c->ready && c->peer);
  if (!remote) {
    // Nobody to tell: the host's own client reads the same objects.
    for (auto& h : spawnOrder_)
      for (auto* b : h->behaviours()) b->clearAllDirtyBits();
    return;
  }
  // At 20000 bytes a second and 0.05 s elapsed the budget is 1000 bytes. A message counts once,
  // however many connections get it. The first one goes out even when it is larger, so a big
  // object cannot block the queue for good.
  double budget = static_cast<double>(settings_.maxSyncBytesPerSecond) * elapsed;
  const std::size_t n = spawnOrder_.size();
  if (syncCursor_ >= n) syncCursor_ = 0;
  NetWriter w;
  bool sentAny = false;
  for (std::size_t k = 0; k < n; ++k) {
    // Starts at the cursor and wraps around: with 5 objects and the cursor at 3 the order is 3, 4,
    // 0, 1, 2.
    const std::size_t index = (syncCursor_ + k) % n;
    NetworkIdentity& identity = *spawnOrder_[index];
    bool dirty = false;
    for (auto* b : identity.behaviours()) dirty = dirty || b->syncVarDirtyBits() != 0;
    if (!dirty) continue;
    w.clear();
    startMessage(w, NetMessageType::Sync);
    w.writePacked(identity.netId_);
    for (auto* b : identity.behaviours()) b->onSerialize(w, false);
    if (!fillLength(w)) continue;
    // What does not fit this time stays marked and goes first next time.
    if (sentAny && static_cast<double>(w.size()) > budget) {
      syncCursor_ = index;
      return;
    }
    budget -= static_cast<double>(w.size());
    sentAny = true;
    // Cleared as soon as the update is queued; delivery is reliable, so nothing is kept for
    // sending again.
    for (auto* b : identity.behaviours()) b->clearAllDirtyBits();
    for (auto& c : connections_)
      if (c->ready && c->peer) queue(*c, w);
  }
  syncCursor_ = 0;
}

// Packs whole messages into packets. With a target of 1000 bytes and messages of 600, 300 and 200,
// the first two share a packet of 900 and the third starts the next. A message above the target
// gets a packet to itself.
void NetworkSystem::flushOutboxes() {
  auto flush = [](Connection& c) {
    if (!c.peer || c.outbox.empty()) {
      c.outbox.clear();
      return;
    }
    std::size_t at = 0;
    const std::size_t size = c.outbox.size();
    while (at < size) {
      // Whole messages up to the target size (at least one).
      std::size_t end = at;
      while (end < size) {
        const std::size_t len = static_cast<std::size_t>(c.outbox[end] | (c.outbox[end + 1] << 8));
        if (end > at && end + len - at > kPacketTarget) break;
        end += len;
      }
      // ENet copies the bytes under this flag, so the outbox can be cleared right after.
      ENetPacket* packet = enet_packet_create(c.outbox.data() + at, end - at, ENET_PACKET_FLAG_RELIABLE);
      if (packet && enet_peer_send(c.peer, 0, packet) != 0) enet_packet_destroy(packet);
      at = end;
    }
    c.outbox.clear();
  };
  for (auto& c : connections_) flush(*c);
  if (role_ == NetRole::Client) flush(impl_->server);
  if (impl_->host) enet_host_flush(impl_->host);
}

// ---- the frame ----

void NetworkSystem::beginFrame(World&) {
  // Comes first, as it may open the host that the rest of this frame serves.
  rejoinTick();
  if (!impl_->host) return;
  servicing = this;
  ENetEvent event;
  // This call does the socket work without waiting; the loop then takes out what is already queued
  // through enet_host_check_events.
  int got = enet_host_service(impl_->host, &event, 0);
  while (got > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        if (isServer()) {
          auto c = std::make_unique<Connection>();
          c->id = nextConnectionId_++;
          c->peer = event.peer;
          c->host = event.peer->address.host;
          c->port = event.peer->address.port;
          c->badWindowStart = world_.time().realtimeSinceStartup();
          // The peer holds a plain pointer to a Connection that connections_ owns. The unique_ptr
          // keeps its address fixed while the vector grows, and the pointer must be cleared before
          // the Connection is erased.
          event.peer->data = c.get();
          enet_peer_timeout(event.peer, 8, static_cast<enet_uint32>(settings_.peerTimeoutMinimum),
                            static_cast<enet_uint32>(settings_.peerTimeoutMaximum));
          log::info("Connection " + std::to_string(c->id) + " from " + addressText(c->host, c->port));
          connections_.push_back(std::move(c));
        } else if (role_ == NetRole::Client) {
          // The fields follow the order in which handleHello reads them. The hello waits in the
          // outbox until the flush in endFrame.
          NetWriter hello;
          startMessage(hello, NetMessageType::Hello);
          hello.writePacked(kNetProtocolVersion);
          const auto& classes = classSignature();
          hello.writePacked(static_cast<std::uint32_t>(classes.size()));
          for (auto& name : classes) hello.writeString(name);
          hello.writeU8(offered_ ? 1 : 0);
          if (offered_) {
            hello.writeU32(static_cast<std::uint32_t>(offered_->matchId));
            hello.writeU32(static_cast<std::uint32_t>(offered_->matchId >> 32));
            hello.writeBytes(offered_->token.data(), offered_->token.size());
          }
          if (fillLength(hello)) queue(impl_->server, hello);
          status_ = "Connected, waiting for the server";
        }
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        Connection* from = nullptr;
        if (isServer()) from = static_cast<Connection*>(event.peer->data);
        else if (role_ == NetRole::Client && event.peer == impl_->server.peer) from = &impl_->server;
        if (from) {
          if (event.channelID != 0) badMessage(*from, "a packet on a channel other than 0");
          else receive(*from, event.packet->data, event.packet->dataLength);
        }
        // The handlers read directly from this packet's bytes, so nothing may keep a pointer into
        // them past this point.
        enet_packet_destroy(event.packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT:
        if (isServer()) {
          if (auto* c = static_cast<Connection*>(event.peer->data)) {
            c->peer = nullptr;
            // A deliberate leave ends the place at once; with other reasons, such as a timeout,
            // connectionLost may keep it for the rejoin window.
            if (event.data == static_cast<enet_uint32>(NetDisconnect::Ended)) connectionClosed(*c);
            else connectionLost(*c);
          }
          event.peer->data = nullptr;
        } else if (role_ == NetRole::Client) {
          impl_->server.peer = nullptr;
          clientLost(event.data);
          // The close waits until after the loop. clientLost has run by then, so close() already
          // sees whether a rejoin is active and keeps its status.
          impl_->stopAfterService = true;
        }
        break;
      default:
        break;
    }
    if (!impl_->host || impl_->stopAfterService || impl_->server.dropRequested) break;
    got = enet_host_check_events(impl_->host, &event);
  }
  servicing = nullptr;
  sweepConnections();
  if (impl_->stopAfterService) {
    impl_->stopAfterService = false;
    close();
  }
  // After the events, so a player whose ticket arrives in this frame gets its place back before
  // the window is checked.
  if (isServer()) expireSeats();
}

// State updates go into the outboxes behind what the frame has already queued, and then all of it
// is sent together.
void NetworkSystem::endFrame(World&) {
  if (!impl_->host) return;
  sendSyncs();
  sendOwnerStates();
  flushOutboxes();
}

// The counters belong to the current ENet host, so they begin again with each start or rejoin
// attempt and read 0 when none is open.
std::uint64_t NetworkSystem::bytesSent() const { return impl_->host ? impl_->host->totalSentData : 0; }
std::uint64_t NetworkSystem::bytesReceived() const { return impl_->host ? impl_->host->totalReceivedData : 0; }

}  // namespace engine
