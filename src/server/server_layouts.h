#pragma once

namespace tillview::server {

// The SQL that makes layout `version` + 1 of the journal's tables on the server out of layout
// `version` (0: none yet), for 0 <= version < kServerSchemaVersion.
const char* LayoutStep(int version);

}  // namespace tillview::server
