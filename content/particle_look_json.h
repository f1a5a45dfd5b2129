#pragma once
// The parser of one particle look, shared by the content files that carry
// them. Include only from files that parse JSON.
#include <string>

#include "content/json_fields.h"
#include "content/player_content.h"

namespace updraft::content_json {

/// The particle look at `j` (the fields of content/README.md's particle look
/// table); `path` names it in errors.
ParticleLookData ParseParticleLook(const Json& j, const std::string& file, const std::string& path);

}  // namespace updraft::content_json
