// What the server offers those who run it as a service: its options from a file, a health check
// and its figures for a metrics collector.
#include <fstream>

#include "ServerFixture.h"
#include "engine/net/HttpClient.h"
#include "online/ServerRequests.h"

namespace {

class ServerService : public ServerFixture {};

/// The value of the sample with this name and labels in a metrics page, or -1 when it is missing.
double sample(const std::string& page, const std::string& nameAndLabels) {
    const size_t at = page.find("\n" + nameAndLabels + " ");
    return at == std::string::npos ? -1 : std::stod(page.substr(at + nameAndLabels.size() + 2));
}

TEST_P(ServerService, MetricsCountEachScriptsRequestsRefusalsAndAnswerTimes) {
    const std::map<std::string, std::string> event = {{"data", "{}"},
                                                      {"device_id", "d"},
                                                      {"time", "1700000000"},
                                                      {"type", "level failed"},
                                                      {"version", "1"}};
    EXPECT_TRUE(postData(server->url() + "insert-event.php", event));
    EXPECT_EQ(postForm(server->url() + "insert-event.php", {{"device_id", "d"}}).status, 400);
    EXPECT_EQ(HttpClient::perform(HttpRequest::get(server->url() + "wp-login.php")).responseCode, 404);
    EXPECT_EQ(HttpClient::perform(HttpRequest::get(server->url() + "healthz")).responseCode, 200);

    const HttpResponse metrics = HttpClient::perform(HttpRequest::get(server->url() + "metrics"));
    ASSERT_EQ(metrics.responseCode, 200);
    const std::string& page = metrics.body;
    const std::string event_ = "{script=\"insert-event.php\"}";
    EXPECT_EQ(sample(page, "vialora_requests_total" + event_), 2) << page;
    EXPECT_EQ(sample(page, "vialora_request_refusals_total" + event_), 1);
    EXPECT_EQ(sample(page, "vialora_request_errors_total" + event_), 0);
    EXPECT_EQ(sample(page, "vialora_request_duration_seconds_count" + event_), 2);
    EXPECT_EQ(
        sample(page, "vialora_request_duration_seconds_bucket{script=\"insert-event.php\",le=\"+Inf\"}"), 2);
    EXPECT_GT(sample(page, "vialora_request_duration_seconds_sum" + event_), 0);
    // Paths that are no script are counted together, so strange requests add no lines.
    EXPECT_EQ(sample(page, "vialora_requests_total{script=\"other\"}"), 1);
    EXPECT_EQ(page.find("wp-login"), std::string::npos);
    EXPECT_EQ(sample(page, "vialora_requests_total{script=\"healthz\"}"), 1);
    EXPECT_NE(page.find("# TYPE vialora_request_duration_seconds histogram\n"), std::string::npos);
}

TEST_P(ServerService, TheHealthCheckFailsWhileTheDatabaseDoesNotAnswer) {
    EXPECT_EQ(HttpClient::perform(HttpRequest::get(server->url() + "healthz")).responseCode, 200);
    if (!postgres) {
        return;  // an open SQLite file always answers
    }
    postgres->refuseConnections();
    const HttpResponse health = HttpClient::perform(HttpRequest::get(server->url() + "healthz"));
    EXPECT_EQ(health.responseCode, 503);
    EXPECT_EQ(health.body, R"({"error":5})");
}

INSTANTIATE_TEST_SUITE_P(Storage, ServerService, ::testing::Values("sqlite", "postgresql"), backendName);

TEST(ServerConfigFile, TheFilesOptionsApplyAndTheCommandLineAfterItWins) {
    TempDir dir;
    const std::string config = dir.path() + "server.conf";
    std::ofstream(config) << "# the service's options\n"
                             "db sqlite:"
                          << dir.path() << "from-file.db\n\n  port   1  \ntime-window 5\n";
    // The test's own --port 0 comes after the file.
    GameServerProcess server({"--config", config});
    ASSERT_TRUE(server.ok()) << server.failure();
    EXPECT_TRUE(postData(server.url() + "insert-test-device.php", {{"device_id", "from the file"}}));
    EXPECT_EQ(sqlRows(dir.path() + "from-file.db", "SELECT device_id FROM test_device"),
              std::vector<std::string>{"from the file"});
}

}  // namespace
