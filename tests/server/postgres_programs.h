#pragma once
// PostgreSQL's server programs, as the tests' servers and the benchmarks' own run them.
#include <filesystem>
#include <string>
#include <vector>

namespace tillview::testing {

// The folder of the server's programs (initdb, pg_ctl, psql, pg_basebackup): Debian keeps each
// major version's in a folder of its own, and the newest is taken. Empty when none is installed.
std::filesystem::path ServerPrograms();

// The server refuses to run as root: run as root, `folder` is given to the user postgres. False
// when it cannot be.
bool GiveToTheServersUser(const std::filesystem::path& folder);

// Runs `program` of the folder `programs` with `arguments`, in `folder` (the user postgres may
// not enter the one the caller runs in), as the user postgres when run as root, its output added
// to the file `log`. True when it ended with status 0.
bool RunServerProgram(const std::filesystem::path& programs, const std::string& program,
                      const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const std::filesystem::path& log);

}  // namespace tillview::testing
