// Dropped players: the server keeps a lost player's place (its player object, its objects, its owner
// state) for the rejoin window and gives it back to the program that shows the place's ticket; the
// client tries to come back on its own after a lost connection, and a restarted program comes back with
// the ticket its crashed run left in the data folder.
#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/NetworkBehaviour.h"
#include "engine/net/NetworkIdentity.h"
#include "engine/net/NetworkSystemImpl.h"

namespace engine {

using namespace netdetail;

namespace {
std::string seconds(float s) { return std::to_string(static_cast<int>(s + 0.5f)); }
}  // namespace

bool NetworkSystem::connectionAway(int connectionId) const {
  for (const Seat& seat : seats_)
    if (seat.connectionId == connectionId) return seat.away;
  return false;
}

int NetworkSystem::awayCount() const {
  return static_cast<int>(std::count_if(seats_.begin(), seats_.end(), [](const Seat& s) { return s.away; }));
}

// ---- server ----

std::optional<std::size_t> NetworkSystem::seatForTicket(std::uint64_t matchId, const RejoinToken& token) const {
  const RejoinDigest digest = digestOf(token);
  std::optional<std::size_t> found;
  // Every seat is compared, in constant time, whichever matches.
  for (std::size_t i = 0; i < seats_.size(); ++i)
    if (sameDigest(seats_[i].digest, digest) && !found) found = i;
  if (matchId != matchId_) return std::nullopt;
  return found;
}

void NetworkSystem::connectionLost(Connection& connection) {
  auto seat = std::find_if(seats_.begin(), seats_.end(),
                           [&](const Seat& s) { return s.connectionId == connection.id && !s.away; });
  if (seat == seats_.end() || !connection.ready || settings_.rejoinWindow <= 0.0f || !seat->player) {
    connectionClosed(connection);
    return;
  }
  // Its objects stay where they are, its place waits for it.
  seat->away = true;
  seat->awaySince = world_.time().realtimeSinceStartup();
  connection.closed = true;
  connection.ready = false;
  status_ = "A player lost the connection: waiting " + seconds(settings_.rejoinWindow) + " s for it to come back";
  log::warning("Connection " + std::to_string(connection.id) + " was lost: its player's place is kept for " +
               seconds(settings_.rejoinWindow) + " s");
}

void NetworkSystem::expireSeats() {
  const float now = world_.time().realtimeSinceStartup();
  for (std::size_t i = 0; i < seats_.size(); ++i) {
    if (!seats_[i].away) continue;
    const float left = settings_.rejoinWindow - (now - seats_[i].awaySince);
    if (left > 0.0f) {
      status_ = "A player lost the connection: waiting for it to come back (" + seconds(left) + " s left)";
      continue;
    }
    const int id = seats_[i].connectionId;
    seats_.erase(seats_.begin() + static_cast<std::ptrdiff_t>(i));
    // The match cannot go on without the player: it is over, and the server says so to whoever comes.
    destroyOwnedBy(id);
    matchOverWhy_ = "a player did not come back within " + seconds(settings_.rejoinWindow) + " seconds";
    matchEndReason_ = "The match is over: the other player did not come back within " +
                      seconds(settings_.rejoinWindow) + " seconds";
    status_ = matchEndReason_;
    log::warning("Connection " + std::to_string(id) + " did not come back: " + matchEndReason_);
    return;
  }
}

void NetworkSystem::rejoin(Connection& connection, std::size_t index) {
  Seat& seat = seats_[index];
  // The ticket holder is the player: an old connection that the server has not seen die yet goes.
  for (auto& c : connections_)
    if (c.get() != &connection && c->id == seat.connectionId && !c->closed) {
      if (c->peer) {
        c->peer->data = nullptr;
        enet_peer_disconnect_now(c->peer, static_cast<enet_uint32>(NetDisconnect::Replaced));
        c->peer = nullptr;
      }
      c->closed = true;
      c->ready = false;
      c->id = -1;
    }
  const int newcomer = connection.id;
  connection.id = seat.connectionId;
  connection.player = seat.player;
  connection.ready = true;
  seat.away = false;
  // A fresh ticket for every connection: one seen on the wire before is worth nothing now.
  const RejoinToken token = makeRejoinToken();
  seat.digest = digestOf(token);
  writeWelcome(connection, token);
  if (awayCount() == 0) status_ = "Hosting on port " + std::to_string(port_);
  log::info("Connection " + std::to_string(newcomer) + " from " + addressText(connection.host, connection.port) +
            " took back the place of connection " + std::to_string(seat.connectionId) + " in the match");
}

bool NetworkSystem::handleOwnerState(Connection& from, NetReader& in) {
  const std::uint32_t id = in.readPacked();
  if (!in.ok()) {
    badMessage(from, "an owner state that cannot be read");
    return false;
  }
  NetworkIdentity* identity = findObject(id);
  if (!identity) {
    if (id != 0 && id < nextNetId_) return true;  // removed while it was on its way
    badMessage(from, "an owner state for unknown object id " + std::to_string(id));
    return false;
  }
  if (identity->owner_ != from.id) {
    ++messagesDropped_;
    logLimited("Refused an owner state of object " + std::to_string(id) + " from connection " +
               std::to_string(from.id) + ": the object is not its own");
    return false;
  }
  // Each behaviour applies what it read only when it read it whole and found it sound.
  for (auto* b : identity->behaviours()) b->onDeserializeOwnerState(in);
  if (!in.finish()) {
    badMessage(from, std::string("an owner state that cannot be read: ") + in.error());
    return false;
  }
  return true;
}

// ---- client ----

void NetworkSystem::clientLost(std::uint32_t why) {
  const bool lost = why == static_cast<std::uint32_t>(NetDisconnect::Lost);
  if (welcomed_ && lost && ticket_ && settings_.rejoinWindow > 0.0f) {
    const float now = world_.time().realtimeSinceStartup();
    rejoin_ = Rejoin{true, now, now + settings_.rejoinRetryInterval};
    status_ = "The connection to the host was lost: trying to rejoin the match";
    log::warning(status_);
    return;
  }
  if (rejoin_.active) {
    // An attempt that found nobody: the next one follows (rejoinTick).
    status_ = "The connection to the host was lost: trying to rejoin the match";
    return;
  }
  if (why == static_cast<std::uint32_t>(NetDisconnect::Replaced)) {
    // Another program came back with this player's ticket: the place is its now (the ticket file is
    // shared with it, so it stays).
    ticket_.reset();
    status_ = "Disconnected from the server: this player's place was taken back by another connection";
  } else if (!status_.starts_with("The server refused")) {
    if (!welcomed_) status_ = "Could not reach the server";
    else if (why == static_cast<std::uint32_t>(NetDisconnect::Ended)) status_ = "Disconnected: the host stopped the match";
    else status_ = "Disconnected from the server";
    if (welcomed_) forgetTicket();
  }
  log::info(status_);
}

void NetworkSystem::rejoinTick() {
  if (!rejoin_.active || welcomed_) return;
  const float now = world_.time().realtimeSinceStartup();
  if (now - rejoin_.since >= settings_.rejoinWindow || !ticket_) {
    close();
    rejoin_ = Rejoin{};
    forgetTicket();
    matchEndReason_ = "The match is over: the host could not be reached again within " +
                      seconds(settings_.rejoinWindow) + " seconds";
    status_ = matchEndReason_;
    log::warning(status_);
    return;
  }
  const float left = settings_.rejoinWindow - (now - rejoin_.since);
  status_ = "The connection to the host was lost: rejoining the match (" + seconds(left) + " s left)";
  // One attempt at a time; a failed one ends with a lost connection, and the next follows.
  if (impl_->host || now < rejoin_.nextAttempt) return;
  rejoin_.nextAttempt = now + settings_.rejoinRetryInterval;
  const RejoinTicket ticket = *ticket_;
  connectClient(ticket.host, ticket.port, ticket);
}

void NetworkSystem::dropConnectionSilently() {
  if (role_ != NetRole::Client || !impl_->host) return;
  if (impl_->server.peer) enet_peer_reset(impl_->server.peer);
  impl_->server.peer = nullptr;
  clientLost(static_cast<std::uint32_t>(NetDisconnect::Lost));
  close();
}

void NetworkSystem::sendOwnerStates() {
  if (role_ != NetRole::Client || !welcomed_ || !impl_->server.peer) return;
  // At the sync interval, like the server's replicated state.
  ownerStateClock_ += world_.time().unscaledDeltaTime();
  if (ownerStateClock_ < settings_.syncInterval) return;
  ownerStateClock_ = 0.0f;
  for (auto& [id, handle] : objects_) {
    NetworkIdentity* identity = handle.get();
    if (!identity || !identity->hasAuthority_) continue;
    NetWriter state;
    for (auto* b : identity->behaviours()) b->onSerializeOwnerState(state);
    if (state.size() == 0) continue;
    auto& last = ownerStateSent_[id];
    if (last == state.bytes()) continue;
    last = state.bytes();
    NetWriter w;
    startMessage(w, NetMessageType::OwnerState);
    w.writePacked(id);
    w.writeBytes(state.bytes().data(), state.size());
    if (fillLength(w)) queue(impl_->server, w);
  }
}

}  // namespace engine
