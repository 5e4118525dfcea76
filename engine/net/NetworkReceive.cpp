// What arrives: the framing of a packet, the hello and the refusal, spawns, state updates, commands and
// remote calls, and what happens to input that does not add up.
#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystemImpl.h"

namespace engine {

using namespace netdetail;

// On a client the id is ignored and the answer is the link to the server. Null comes back when no
// other role has a connection with this id.
NetworkSystem::Connection* NetworkSystem::connectionById(int id) {
  if (role_ == NetRole::Client) return &impl_->server;
  for (auto& c : connections_)
    if (c->id == id) return c.get();
  return nullptr;
}

// Ends a connection for good: its objects are destroyed and its seat erased, so no ticket can
// bring the player back, unlike connectionLost, which can keep both. The Connection itself is only
// marked, since callers still hold the reference; sweepConnections erases it later.
void NetworkSystem::connectionClosed(Connection& connection) {
  log::info("Connection " + std::to_string(connection.id) + " closed");
  destroyOwnedBy(connection.id);
  std::erase_if(seats_, [&](const Seat& s) { return s.connectionId == connection.id; });
  connection.closed = true;
  connection.ready = false;
}

void NetworkSystem::destroyOwnedBy(int connectionId) {
  // A player's objects leave with it.
  std::vector<GameObject*> owned;
  // Collected first and destroyed after the loop, because identityDestroyed erases from objects_,
  // and an erase during this iteration could invalidate the iterator.
  for (auto& [id, handle] : objects_)
    if (auto* identity = handle.get(); identity && identity->owner_ == connectionId)
      owned.push_back(&identity->gameObject());
  for (auto* object : owned) world_.destroy(*object);
}

// Carries out the drops that badMessage asked for. It must not run while a message is being
// dispatched, as it frees Connection objects that receive and the handlers hold by reference.
void NetworkSystem::sweepConnections() {
  for (auto& c : connections_)
    if (c->dropRequested && !c->closed) {
      if (c->peer) {
        // Cleared before the peer is let go, so that no later event on this peer leads to an
        // erased Connection. enet_peer_disconnect_now raises no event on this side, so
        // connectionClosed is called by hand below.
        c->peer->data = nullptr;
        enet_peer_disconnect_now(c->peer, 0);
        c->peer = nullptr;
      }
      connectionClosed(*c);
    }
  std::erase_if(connections_, [](const std::unique_ptr<Connection>& c) { return c->closed; });
  if (role_ == NetRole::Client && impl_->server.dropRequested) {
    impl_->server.dropRequested = false;
    if (impl_->server.peer) enet_peer_disconnect_now(impl_->server.peer, 0);
    impl_->server.peer = nullptr;
    status_ = "Disconnected from the server";
    forgetTicket();
    // The host is not closed here: deliver and beginFrame see the flag right after this sweep and
    // call close(), which keeps a status that begins with "Disconnected".
    impl_->stopAfterService = true;
  }
}

// ---- receiving ----

void NetworkSystem::deliver(int from, const std::uint8_t* data, std::size_t size) {
  if (Connection* c = connectionById(from)) receive(*c, data, size);
  // A command sent by a running handler on the host arrives here nested. Sweeping now would free
  // connections the outer dispatch still uses, so the outermost caller cleans up.
  if (dispatchDepth_ > 0) return;
  sweepConnections();
  if (impl_->stopAfterService) {
    impl_->stopAfterService = false;
    close();
  }
}

// Splits a packet into messages, each with a four-byte header: total length, then type, both 16
// bits with the low byte first. Length bytes 2C 01 give 44 + 256 = 300, which includes the header,
// so the payload is 296 bytes. A length that cannot be right ends the packet, because the start of
// the next message is then unknown.
void NetworkSystem::receive(Connection& from, const std::uint8_t* data, std::size_t size) {
  if (from.refused) return;
  // Raised while messages are handled and lowered by the destructor on whichever return is taken.
  // close() looks at it and puts off the teardown while it is above zero.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(dispatchDepth_);
  std::size_t at = 0;
  while (at < size && !impl_->stopAfterService) {
    if (size - at < 4) return badMessage(from, "a message cut short");
    const std::size_t length = static_cast<std::size_t>(data[at] | (data[at + 1] << 8));
    const std::uint16_t type = static_cast<std::uint16_t>(data[at + 2] | (data[at + 3] << 8));
    // A length under 4 would make length - 4 wrap around to a huge size, and a length of 0 would
    // hold the loop at the same place for ever.
    if (length < 4 || length > size - at) return badMessage(from, "a message length that does not fit the packet");
    NetReader in(data + at + 4, length - 4);
    // Moved on before the message is handled, so the next one is found however much of this
    // payload the handler reads.
    at += length;
    if (from.dropRequested || from.closed) return;
    if (isServer()) {
      if (type == static_cast<std::uint16_t>(NetMessageType::Hello)) {
        if (from.ready) badMessage(from, "a second hello");
        else if (!handleHello(from, in)) return;
        continue;
      }
      if (!from.ready) return badMessage(from, "a message before the hello");
      if (type == static_cast<std::uint16_t>(NetMessageType::OwnerState)) {
        handleOwnerState(from, in);
        continue;
      }
      if (type == static_cast<std::uint16_t>(NetMessageType::Command) ||
          (type == static_cast<std::uint16_t>(NetMessageType::RemoteCall) && !isClient())) {
        handleCall(from, in, type);
        continue;
      }
      badMessage(from, "a message that only a server sends");
      continue;
    }
    handleClientMessage(in, type, data, size);
    if (role_ != NetRole::Client) return;
  }
}

// Settles the outcome in a fixed order: protocol version, networked classes, a finished match, a
// valid ticket, free places. True means the connection is ready, as a new player or in its old
// place; on false receive drops the rest of the packet.
bool NetworkSystem::handleHello(Connection& from, NetReader& in) {
  const std::uint32_t version = in.readPacked();
  // Checked before the rest is read, because another version may lay out the remaining fields
  // differently, and the client would get a read error in place of the real reason.
  if (in.ok() && version != kNetProtocolVersion) {
    refuse(from, "the client speaks network protocol version " + std::to_string(version) + ", the server " +
                     std::to_string(kNetProtocolVersion));
    return false;
  }
  const std::uint32_t count = in.readPacked();
  std::vector<std::string> classes;
  if (in.ok() && count > 256) in.fail("too many networked classes");
  for (std::uint32_t i = 0; in.ok() && i < count; ++i) classes.push_back(in.readString());
  const std::uint8_t offersTicket = in.readU8();
  std::uint64_t matchId = 0;
  RejoinToken token{};
  if (in.ok() && offersTicket > 1) in.fail("a ticket flag that is neither 0 nor 1");
  if (in.ok() && offersTicket == 1) {
    // The 64-bit id travels as two halves, the low one first: 2 and then 1 give 2 + 4294967296 =
    // 4294967298.
    matchId = in.readU32();
    matchId |= static_cast<std::uint64_t>(in.readU32()) << 32;
    // The size is tested first because copy_n reads straight from the packet and would run past
    // its end.
    if (in.ok() && in.remaining() >= token.size()) std::copy_n(in.position(), token.size(), token.begin());
    in.skip(token.size());
  }
  if (!in.finish()) {
    badMessage(from, std::string("a hello that cannot be read: ") + in.error());
    return false;
  }
  const auto& mine = classSignature();
  std::string reason;
  // The lists must agree in order as well as in content. With A, B here and B, A from the client,
  // both searches below find every name, and the general reason at the end applies.
  if (classes != mine) {
    for (auto& name : mine)
      if (std::find(classes.begin(), classes.end(), name) == classes.end()) {
        reason = "the client lacks the networked class " + name + " of the server";
        break;
      }
    if (reason.empty())
      for (auto& name : classes)
        if (std::find(mine.begin(), mine.end(), name) == mine.end()) {
          reason = "the client has the networked class " + name + " that the server lacks";
          break;
        }
    if (reason.empty()) reason = "the networked classes of client and server differ";
  } else if (!matchOverWhy_.empty()) {
    reason = "the match is over (" + matchOverWhy_ + ")";
  } else {
    // Tickets come before the count of places: an away player is already counted by awayCount, so
    // in a full match its own kept place would bar its return.
    if (offersTicket == 1) {
      if (auto seat = seatForTicket(matchId, token)) {
        // A rejoin skips accept(), so no second player object is made; the connection takes over
        // the id, player and seat of the old one.
        rejoin(from, *seat);
        return true;
      }
      // Never the ticket itself in the log.
      log::warning("Connection " + std::to_string(from.id) + " from " + addressText(from.host, from.port) +
                   " offered a rejoin ticket that is not one of this match's players' (a stale or wrong "
                   "ticket): it is taken as a new player");
    }
    // The host's own player counts, and so does a player whose place is kept: a host of a two-player
    // match takes one client, a server two.
    if (readyConnectionCount() + awayCount() >= settings_.maxConnections) reason = "the match is full";
  }
  if (!reason.empty()) {
    refuse(from, reason);
    return false;
  }
  accept(from);
  return true;
}

// The message goes directly to ENet, not through the outbox: that is flushed at the end of the
// frame, when enet_peer_disconnect_later has already closed the peer to new packets. What was sent
// before that call still goes out first.
void NetworkSystem::refuse(Connection& connection, const std::string& reason) {
  log::error("Refused connection " + std::to_string(connection.id) + " from " +
             addressText(connection.host, connection.port) + ": " + reason);
  NetWriter w;
  startMessage(w, NetMessageType::Refused);
  w.writeString(reason);
  fillLength(w);
  if (connection.peer) {
    ENetPacket* packet = enet_packet_create(w.bytes().data(), w.size(), ENET_PACKET_FLAG_RELIABLE);
    // ENet owns the packet once enet_peer_send succeeds; after a failure it is still ours to
    // destroy.
    if (packet && enet_peer_send(connection.peer, 0, packet) != 0) enet_packet_destroy(packet);
    enet_peer_disconnect_later(connection.peer, static_cast<enet_uint32>(NetDisconnect::Ended));
  }
  connection.ready = false;
  connection.refused = true;
}

// The order matters. ready comes first, because sendSpawnToAll skips connections that are not
// ready. The welcome comes before the player, because a client rejects spawns until it is
// welcomed, and because the welcome lists the existing objects: the new player would be in that
// list and then be sent again by spawn().
void NetworkSystem::accept(Connection& connection) {
  connection.ready = true;
  const RejoinToken token = makeRejoinToken();
  writeWelcome(connection, token);
  log::info("Connection " + std::to_string(connection.id) + " joined the match");
  createPlayer(connection);
  // Without a player there is no seat, and a lost connection is then closed at once. The seat
  // holds a digest of the token, not the token itself.
  if (connection.player) seats_.push_back(Seat{connection.id, connection.player, digestOf(token), false, 0.0f});
}

void NetworkSystem::writeWelcome(Connection& connection, const RejoinToken& token) {
  NetWriter w;
  startMessage(w, NetMessageType::Welcome);
  w.writePacked(static_cast<std::uint32_t>(connection.id));
  w.writeU32(static_cast<std::uint32_t>(matchId_));
  w.writeU32(static_cast<std::uint32_t>(matchId_ >> 32));
  w.writeBytes(token.data(), token.size());
  fillLength(w);
  queue(connection, w);
  // Everything that exists already, with its full state and what a program joining late needs.
  for (auto& h : spawnOrder_) {
    if (!h || h->netId() == 0) continue;
    NetWriter s;
    writeSpawn(s, *h, connection, true);
    if (fillLength(s)) queue(connection, s);
  }
}

void NetworkSystem::handleClientMessage(NetReader& in, std::uint16_t type, const std::uint8_t*, std::size_t) {
  Connection& server = impl_->server;
  switch (static_cast<NetMessageType>(type)) {
    case NetMessageType::Welcome: {
      const std::uint32_t id = in.readPacked();
      std::uint64_t matchId = in.readU32();
      matchId |= static_cast<std::uint64_t>(in.readU32()) << 32;
      RejoinToken token{};
      if (in.ok() && in.remaining() >= token.size()) std::copy_n(in.position(), token.size(), token.begin());
      in.skip(token.size());
      // A second welcome is rejected too. The test stands before the first change of state, so a
      // bad welcome leaves the client as it was.
      if (!in.finish() || welcomed_) return badMessage(server, "a welcome that cannot be read");
      welcomed_ = true;
      // The field a lost connection left on the screen gives way to the match as it is now.
      clearRetiredObjects();
      localConnection_ = static_cast<int>(id);
      server.id = localConnection_;
      matchId_ = matchId;
      ticket_ = RejoinTicket{server.host, server.port, matchId, token};
      if (!settings_.rejoinFolder.empty()) RejoinFile(settings_.rejoinFolder).save(*ticket_);
      // rejoin_ has to be read before the next line resets it, which also ends the retries of
      // rejoinTick.
      status_ = rejoin_.active ? "Back in the match" : "Joined the match";
      rejoin_ = Rejoin{};
      matchEndReason_.clear();
      log::info(status_);
      return;
    }
    case NetMessageType::Refused: {
      std::string reason = in.readString();
      if (!in.finish()) reason = "no reason given";
      status_ = "The server refused the connection: " + reason;
      log::error(status_);
      // A ticket the server does not know is of no use any more.
      if (offered_ || rejoin_.active) {
        // Without this reset rejoinTick would go on offering a ticket that was turned down.
        rejoin_ = Rejoin{};
        forgetTicket();
        matchEndReason_ = "Could not rejoin the match: " + reason;
        status_ = matchEndReason_;
      }
      impl_->stopAfterService = true;
      return;
    }
    case NetMessageType::Spawn:
      if (!welcomed_) return badMessage(server, "a spawn before the welcome");
      handleSpawn(in);
      return;
    case NetMessageType::Unspawn: {
      const std::uint32_t id = in.readPacked();
      if (!in.finish()) return badMessage(server, "an unspawn that cannot be read");
      auto* identity = findObject(id);
      if (!identity) {
        // identityDestroyed noted the id when the object went here first. The unspawn settles the
        // matter, so the note is used up; without one the id is unknown.
        if (goneHere_.erase(id) == 0) badMessage(server, "an unspawn of unknown object id " + std::to_string(id));
        return;
      }
      // Unregistered and zeroed before the destroy, so that identityDestroyed finds no entry and
      // does not note the id for an unspawn that has already come.
      objects_.erase(id);
      identity->netId_ = 0;
      world_.destroy(identity->gameObject());
      return;
    }
    case NetMessageType::Sync:
      handleSync(in);
      return;
    case NetMessageType::RemoteCall:
    case NetMessageType::Command:
      if (!welcomed_) return badMessage(server, "a call before the welcome");
      handleCall(server, in, type);
      return;
    default:
      return badMessage(server, "an unknown message type " + std::to_string(type));
  }
}

// Reads the fields in the order writeSpawn writes them. Nothing is created until the header has
// passed its checks, the object is registered once its whole state is read, and the start hooks
// run last, so they see the received state and can find the object by its id.
bool NetworkSystem::handleSpawn(NetReader& in) {
  Connection& server = impl_->server;
  const std::uint32_t id = in.readPacked();
  const std::uint8_t flags = in.readU8();
  const std::string path = in.readString();
  const glm::vec3 position = in.readVector();
  glm::quat rotation = in.readRotation();
  if (!in.ok()) {
    badMessage(server, std::string("a spawn that cannot be read: ") + in.error());
    return false;
  }
  // A length from 0.5 to 1.5 is accepted and divided out below, so 0.98 still gives a unit
  // quaternion, while a rotation near zero, which cannot be normalised, is refused.
  const float length = glm::length(rotation);
  if (id == 0 || flags > (kSpawnOwned | kSpawnLocalPlayer | kSpawnCatchUp) || length < 0.5f || length > 1.5f) {
    badMessage(server, "a spawn with a bad id, flags or rotation");
    return false;
  }
  if (findObject(id)) {
    badMessage(server, "a spawn of object id " + std::to_string(id) + " that exists already");
    return false;
  }
  if (objects_.size() >= kMaxNetworkedObjects) {
    badMessage(server, "a spawn past " + std::to_string(kMaxNetworkedObjects) + " networked objects");
    return false;
  }
  const TemplateRef* source = findTemplate(path);
  if (!source) {
    badMessage(server, "a spawn of \"" + path + "\", which is not a spawnable template here");
    return false;
  }
  // The roles wait here for applyPendingRoles to copy them to the identity during instantiate. The
  // owner is -1 whatever the flags say: on a client hasAuthority_ marks its own objects.
  pending_ = PendingRoles{true, id, false, true, (flags & kSpawnLocalPlayer) != 0, (flags & kSpawnOwned) != 0,
                          -1, path};
  GameObject& object = world_.instantiate(**source, position, rotation / length);
  // Still active when no identity took the roles; left so, the next identity to ask would get this
  // id.
  pending_.active = false;
  auto* identity = object.getComponent<NetworkIdentity>();
  if (!identity || identity->netId_ != id) {
    world_.destroy(object);
    badMessage(server, "a spawn of \"" + path + "\", which has no NetworkIdentity");
    return false;
  }
  for (auto* b : identity->behaviours()) b->onDeserialize(in, true);
  if (flags & kSpawnCatchUp)
    for (auto* b : identity->behaviours()) b->onDeserializeCatchUp(in);
  if (!in.finish()) {
    identity->netId_ = 0;
    world_.destroy(object);
    badMessage(server, std::string("a spawn whose state cannot be read: ") + in.error());
    return false;
  }
  objects_[id] = Handle<NetworkIdentity>(identity);
  spawnOrder_.push_back(Handle<NetworkIdentity>(identity));
  for (auto* b : identity->behaviours()) b->onStartClient();
  if (identity->hasAuthority_)
    for (auto* b : identity->behaviours()) b->onStartAuthority();
  if (identity->isLocalPlayer_)
    for (auto* b : identity->behaviours()) b->onStartLocalPlayer();
  return true;
}

bool NetworkSystem::handleSync(NetReader& in) {
  Connection& server = impl_->server;
  const std::uint32_t id = in.readPacked();
  if (!in.ok()) {
    badMessage(server, "a state update that cannot be read");
    return false;
  }
  auto* identity = findObject(id);
  if (!identity) {
    if (goneHere_.count(id)) return true;
    badMessage(server, "a state update for unknown object id " + std::to_string(id));
    return false;
  }
  for (auto* b : identity->behaviours()) b->onDeserialize(in, false);
  if (!in.finish()) {
    badMessage(server, std::string("a state update that cannot be read: ") + in.error());
    return false;
  }
  return true;
}

// Finds the registered call and its target object, then lets the handler decode the arguments and
// run. False means the call was not carried out, but a vanished object or a foreign owner is
// counted without badMessage, so it does not bring the sender closer to being dropped.
bool NetworkSystem::handleCall(Connection& from, NetReader& in, std::uint16_t type) {
  const std::uint32_t identifier = in.readPacked();
  const std::uint32_t id = in.readPacked();
  if (!in.ok()) {
    badMessage(from, std::string("a call that cannot be read: ") + in.error());
    return false;
  }
  const NetCallEntry* entry = NetClassRegistry::global().find(identifier);
  if (!entry) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", identifier);
    badMessage(from, std::string("a call with unknown identifier ") + hex);
    return false;
  }
  const bool command = type == static_cast<std::uint16_t>(NetMessageType::Command);
  if (command != (entry->kind == NetCallKind::Command)) {
    badMessage(from, entry->name + (command ? " sent as a command" : " sent as a remote call"));
    return false;
  }
  NetworkIdentity* identity = findObject(id);
  if (!identity) {
    // An object removed while the call was on its way: a race of play, not garbage.
    const bool stale = isServer() ? (id != 0 && id < nextNetId_) : goneHere_.count(id) != 0;
    // The server gives out ids in rising order, so a missing id below nextNetId_ did exist: with
    // nextNetId_ at 12, id 7 is stale and id 12 unknown. A client relies on its own notes in
    // goneHere_.
    if (stale) {
      ++messagesDropped_;
      logLimited("Ignored " + entry->name + " for object " + std::to_string(id) + ", which is gone");
      return false;
    }
    badMessage(from, entry->name + " for unknown object id " + std::to_string(id));
    return false;
  }
  NetworkBehaviour* target = identity->behaviourOfType(entry->type);
  if (!target) {
    badMessage(from, entry->name + " for object id " + std::to_string(id) + ", which does not have its class");
    return false;
  }
  if (command && isServer() && identity->owner_ != from.id) {
    ++messagesDropped_;
    logLimited("Refused " + entry->name + " on object " + std::to_string(id) + " from connection " +
               std::to_string(from.id) + ": the object is not its own");
    return false;
  }
  if (!entry->handler(*target, in)) {
    badMessage(from, entry->name + " with arguments that cannot be read: " + (in.error() ? in.error() : "?"));
    return false;
  }
  return true;
}

// ---- bad input ----

void NetworkSystem::logLimited(std::string_view line) {
  const float now = world_.time().realtimeSinceStartup();
  // A negative start means that no window has begun. The count of left-out lines is printed by the
  // first line after a window ends, so it waits for as long as nothing else is logged.
  if (logWindowStart_ < 0.0f || now - logWindowStart_ >= 1.0f) {
    if (logSuppressed_ > 0)
      log::warning("(" + std::to_string(logSuppressed_) + " more network lines were left out)");
    logWindowStart_ = now;
    logLinesInWindow_ = 0;
    logSuppressed_ = 0;
  }
  if (logLinesInWindow_ >= kLogLinesPerSecond) {
    ++logSuppressed_;
    return;
  }
  ++logLinesInWindow_;
  log::warning(line);
}

void NetworkSystem::badMessage(Connection& from, std::string_view reason) {
  ++messagesDropped_;
  const bool fromServer = role_ == NetRole::Client;
  logLimited(std::string("Dropped ") + std::string(reason) +
             (fromServer ? std::string(" from the server") : " from connection " + std::to_string(from.id)));
  const float now = world_.time().realtimeSinceStartup();
  if (now - from.badWindowStart > kBadWindow) {
    from.badWindowStart = now;
    from.badMessages = 0;
  }
  // With a limit of 3, the first two bad messages in a window return here and the third asks for
  // the drop. The increment comes first, so the message is counted whatever the other tests say.
  // The host's own connection has no peer and is not dropped.
  if (++from.badMessages < settings_.badMessageLimit || !from.peer || from.dropRequested) return;
  log::error(fromServer ? std::string("Leaving the server: it keeps sending malformed messages")
                        : "Dropped connection " + std::to_string(from.id) + ": it keeps sending malformed messages");
  // Just a request, because callers up the stack still use the connection; sweepConnections acts
  // on it.
  from.dropRequested = true;
}

void NetworkSystem::badDatagram(std::uint32_t host, std::uint16_t port, const char* reason) {
  ++datagramsDropped_;
  Connection* from = nullptr;
  if (role_ == NetRole::Client) {
    if (impl_->server.host == host && impl_->server.port == port) from = &impl_->server;
  } else {
    for (auto& c : connections_)
      if (c->peer && c->host == host && c->port == port) from = c.get();
  }
  if (from) {
    badMessage(*from, std::string("a datagram with ") + reason);
    return;
  }
  logLimited(std::string("Dropped a datagram with ") + reason + " from " + addressText(host, port));
}

}  // namespace engine
