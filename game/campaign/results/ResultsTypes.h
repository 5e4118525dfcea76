#pragma once
// Registration of the result board, the rank and experience components and the gold-badge time writer.

namespace game {

/// Registers the results' component types for level data and the developer option the board reads.
void registerResultsTypes();

}  // namespace game
