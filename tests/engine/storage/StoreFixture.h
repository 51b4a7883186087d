// A preference store file in a fresh temporary folder, and raw SQL on such a file, shared by the
// storage suites.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/storage/PreferenceStore.h"

namespace storage_testing {

// Runs `sql` on the database file directly (made if missing), as another program could; it waits while
// a store's writer thread holds the file.
inline void ExecSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(db, 5000);
    const bool ok = rc == SQLITE_OK && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_TRUE(ok) << message << " in: " << sql;
}

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << std::strerror(errno);
        dir_ = pattern;
        file_ = dir_ / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::unique_ptr<engine::PreferenceStore> Open() const {
        std::string error;
        auto store = engine::PreferenceStore::Open(file_, error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

}  // namespace storage_testing
