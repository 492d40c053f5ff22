#pragma once

#include "realtime/Expected.h"
#include "server/storage/Database.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server::tables {

// The tables' rows in the server's SQLite file (table `club_tables`): one per table ever
// opened, with its club, name, settings record and its opening and closing times. The logic
// strand only.
class TableStore {
public:
    struct Error {
        // NameTaken: a running table has the name already.
        enum class Kind { NameTaken, Storage } kind;
        // The storage's text, for the log.
        std::string message;
    };

    explicit TableStore(std::shared_ptr<storage::Database> db) : db_(std::move(db)) {}

    // A running table's row; its id.
    realtime::Expected<std::int64_t, Error> Open(std::int64_t club, const std::string& name,
                                                 const std::string& record,
                                                 const std::string& time);
    // Gives the running table of that name its closing time; none running is no error.
    std::optional<std::string> Close(const std::string& name, const std::string& time);
    struct Row {
        std::int64_t club = 0;
        std::string name;
        std::string record;
    };
    // The tables without a closing time, oldest first.
    realtime::Expected<std::vector<Row>, std::string> Running();
    // The id of the running table of that name, or none.
    realtime::Expected<std::optional<std::int64_t>, std::string> RunningId(const std::string& name);

private:
    std::shared_ptr<storage::Database> db_;
};

} // namespace server::tables
