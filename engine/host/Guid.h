#pragma once
// Freshly generated GUID texts.
#include <string>

namespace engine {

/// A new random GUID in its standard text form: 36 lower-case characters, hyphens included
/// ("1b4e28ba-2fa1-11d2-883f-0016d3cca427").
std::string newGuidText();

}  // namespace engine
