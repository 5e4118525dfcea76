#include "game/network_battle/NetworkBattleTypes.h"

#include "game/network_battle/NetworkCalls.h"

namespace game {

void registerNetworkBattleTypes() { registerNetworkedClasses(); }

}  // namespace game
