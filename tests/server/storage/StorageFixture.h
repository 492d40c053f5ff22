#pragma once

// A fresh folder for a real SQLite file, and a plain SQLite connection to look at the file
// (or shape it) behind the storage layer's back.

#include "server/storage/Database.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <string>

namespace testing_support {

class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/marigolds-storage-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        file = dir / "server.sqlite3";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::shared_ptr<server::storage::Database>
    Open(std::span<const server::storage::Migration> migrations) {
        auto db = server::storage::Database::Open(file, migrations);
        EXPECT_TRUE(db) << db.error();
        return db ? db.value() : nullptr;
    }

    // Runs `sql` on its own connection and returns the first column of the first row as text
    // ("" when there is none).
    std::string Raw(const std::string& sql) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        std::string first;
        const auto keep = [](void* out, int, char** values, char**) {
            auto& text = *static_cast<std::string*>(out);
            if (text.empty() && values[0]) {
                text = values[0];
            }
            return 0;
        };
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), keep, &first, &error), SQLITE_OK)
            << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
        return first;
    }

    std::filesystem::path dir;
    std::filesystem::path file;
};

} // namespace testing_support
