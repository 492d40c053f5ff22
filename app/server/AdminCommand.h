#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace server::admin {

// How `marigolds-server admin` ends.
enum ExitStatus : int {
    kDone = 0,
    // The request cannot be decided: no such id, decided already, or its club disbanded.
    kNotDecided = 1,
    // The command line is wrong, or the data folder is missing or holds no server database.
    kBadUse = 2,
    // The database is locked by another process past its busy timeout, or failed.
    kDatabaseFailed = 3,
};

// `marigolds-server admin [--data-dir DIR] list | approve ID | refuse ID [--reason TEXT]`:
// the administrator's decisions on the clubs' chip requests, on the data folder a server may be
// running on at the same time. `args` follow the word "admin". What was done goes to `out`, one
// sentence of why not to `err`.
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace server::admin
