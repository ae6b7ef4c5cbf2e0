// The load tool against a real server: a short bounded run on new and on kept connections
// reports its figures and finds every accepted row stored.
#include <sys/wait.h>

#include <cstdio>

#include "ServerFixture.h"

namespace {

class LoadTool : public ServerFixture {
protected:
    /// The tool's output; status gets its exit status. The tool, a client on the same HTTP
    /// library, runs with the server's ThreadSanitizer suppressions.
    std::string run(const std::string& arguments, int& status) const {
        const std::string command =
            "TSAN_OPTIONS=\"$TSAN_OPTIONS:suppressions=" VIALORA_SERVER_TSAN_SUPPRESSIONS "\" " +
            std::string(VIALORA_SERVER_LOAD_BINARY) + " --url " + server->url() + " --request-key " +
            GameServerProcess::kRequestKey + " --db '" + database + "' " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string output;
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) {
            output += buffer;
        }
        status = pipe ? pclose(pipe) : -1;
        return output;
    }
};

TEST_P(LoadTool, ReportsRequestsPerSecondPercentilesAndNoLostRowOnNewAndKeptConnections) {
    for (const std::string mode : {"", "--keepalive"}) {
        SCOPED_TRACE(mode);
        int status = -1;
        const std::string output = run("--players 6 --connections 3 --rounds 4 --seconds 30 " + mode, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
        EXPECT_NE(output.find("96 requests from 6 players on 3 " +
                              std::string(mode.empty() ? "new" : "kept") + " connections"),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find("requests/s"), std::string::npos) << output;
        EXPECT_NE(output.find("p50"), std::string::npos) << output;
        EXPECT_NE(output.find("p99"), std::string::npos) << output;
        EXPECT_NE(output.find("rows accepted 48, rows stored 48, lost 0"), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Storage, LoadTool, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
