#pragma once

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameServerProcess.h"
#include "SqlRows.h"
#include "TempDir.h"
#include "online/RequestSignature.h"
#include "online/UrlEncoding.h"

/// The storage a server test runs on: "sqlite" or "postgresql".
using Backend = std::string;

/// A fresh database of the test's backend, and servers started on it. PostgreSQL tests skip
/// with a line saying why when the test command did not provide a cluster.
class ServerFixture : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == "postgresql") {
            postgres.emplace();
            if (!postgres->available()) {
                GTEST_SKIP() << TestPostgresDatabase::kSkipReason;
            }
            database = postgres->address();
        } else {
            database = "sqlite:" + dir.path() + "server.db";
        }
        server = startServer();
        ASSERT_TRUE(server->ok()) << server->failure();
    }

    std::unique_ptr<GameServerProcess> startServer(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {"--db", database};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return std::make_unique<GameServerProcess>(arguments);
    }

    /// Each row of a query on the server's database, its columns joined by '|'.
    std::vector<std::string> rows(const std::string& sql) const {
        if (postgres) {
            return postgres->query(sql);
        }
        return sqlRows(dir.path() + "server.db", sql);
    }

    static std::string now() { return std::to_string(std::time(nullptr)); }

    /// A signed GET of one of the player scripts: ?NAME=ID&time=T&key=MD5(ID, T, key).
    std::string signedGet(const std::string& script, const std::string& idName, const std::string& id,
                          const std::string& time = now()) const {
        const std::string key = requestSignature({id, time}, GameServerProcess::kRequestKey);
        return server->url() + script + "?" + queryString({{idName, id}, {"time", time}, {"key", key}});
    }

    TempDir dir;
    std::optional<TestPostgresDatabase> postgres;
    std::string database;
    std::unique_ptr<GameServerProcess> server;
};

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param;
}
