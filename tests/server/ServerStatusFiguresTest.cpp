// The status page's figures come from counters kept at every insert: they are the figures of
// the stored rows (the highest attempts per device, exact medians across score ranges, an event
// sent twice counted once), and a database stored before the counters existed gets them once.
#include <cstdlib>
#include <ctime>

#include "ServerFixture.h"
#include "engine/net/HttpClient.h"
#include "online/ServerRequests.h"

namespace {

struct StatRow {
    const char* device;
    const char* level;
    const char* attempts;
    const char* wins;
    const char* stars;
    const char* score;
};

// Level 3: attempts 5 (d1's highest, not its later 2) + 1, an even count whose middle scores lie
// in different ranges of 1024 points. Level 9: an odd count, scores on a range's edges.
const StatRow kRows[] = {
    {"d1", "3", "4", "1", "1", "100"},   {"d1", "3", "5", "2", "3", "2000"},
    {"d1", "3", "2", "1", "2", "5000"},  {"d2", "3", "1", "0", "0", "1023"},
    {"d1", "9", "1", "1", "3", "0"},     {"d2", "9", "3", "1", "2", "1024"},
    {"d3", "9", "2", "2", "2", "1023"},  {"d3", "9", "1", "1", "1", "1024"},
    {"d4", "9", "7", "0", "0", "70000"},
};
const char* const kLevelThree =
    "<tr data-level=\"3\"><td>3</td><td>6</td><td>2</td><td>33.3%</td><td>1511.5</td>"
    "<td>25.0%</td><td>25.0%</td><td>25.0%</td><td>25.0%</td></tr>";
const char* const kLevelNine =
    "<tr data-level=\"9\"><td>9</td><td>13</td><td>4</td><td>30.8%</td><td>1024</td>"
    "<td>20.0%</td><td>20.0%</td><td>40.0%</td><td>20.0%</td></tr>";

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

class StatusFigures : public ServerFixture {
protected:
    void upload() const {
        for (const StatRow& row : kRows) {
            ASSERT_TRUE(postData(server->url() + "insert-level-stat.php", {{"attempts", row.attempts},
                                                                           {"device_id", row.device},
                                                                           {"number", row.level},
                                                                           {"score", row.score},
                                                                           {"stars", row.stars},
                                                                           {"time", "60.000000"},
                                                                           {"version", "1"},
                                                                           {"wins", row.wins}}));
        }
        // The second event is the first sent again.
        for (const auto& [type, data] : {std::pair{"level completed", "{}"},
                                         {"level completed", "{}"},
                                         {"level failed", "{}"},
                                         {"level completed", "{\"other\":1}"}}) {
            ASSERT_TRUE(postData(server->url() + "insert-event.php", {{"data", data},
                                                                      {"device_id", "d1"},
                                                                      {"time", "1700000000"},
                                                                      {"type", type},
                                                                      {"version", "1"}}));
        }
    }

    void expectFigures() const {
        const HttpResponse page = HttpClient::perform(HttpRequest::get(server->url()));
        ASSERT_EQ(page.responseCode, 200);
        EXPECT_NE(page.body.find(kLevelThree), std::string::npos) << page.body;
        EXPECT_NE(page.body.find(kLevelNine), std::string::npos) << page.body;
        // Per day: "level completed" twice (one of them sent twice), "level failed" once.
        EXPECT_NE(page.body.find("<tr><td>" + today() + "</td><td>2</td><td>1</td></tr>"), std::string::npos)
            << page.body;
    }
};

TEST_P(StatusFigures, AreTheFiguresOfTheStoredRows) {
    upload();
    expectFigures();
}

TEST_P(StatusFigures, AreCountedOnceFromRowsStoredBeforeTheCountersExisted) {
    upload();
    ASSERT_EQ(server->stop(), 0);
    for (const char* table :
         {"level_device", "level_total", "level_star", "level_score", "level_score_bucket", "event_day"}) {
        rows(std::string("DELETE FROM ") + table);
    }
    rows("DROP TABLE aggregates_built");
    for (int start = 0; start < 2; ++start) {
        server = startServer();
        ASSERT_TRUE(server->ok()) << server->failure();
        expectFigures();
        ASSERT_EQ(server->stop(), 0);
    }
}

// The benchmark's filler stores its rows with their counters, as uploads would.
TEST_P(StatusFigures, DemoRowsAreStoredWithTheirCounters) {
    const std::string command =
        GameServerProcess::binary() + " --db '" + database + "' --fill-demo 3000 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(rows("SELECT COUNT(*), (SELECT SUM(stat_rows) FROM level_total), "
                   "(SELECT SUM(count) FROM level_score) FROM level_stat"),
              std::vector<std::string>{"3000|3000|3000"});
    EXPECT_EQ(rows("SELECT COUNT(*) - (SELECT SUM(count) FROM event_day) FROM event"),
              std::vector<std::string>{"0"});
    EXPECT_GT(std::stoi(rows("SELECT COUNT(*) FROM level_total").at(0)), 20) << "many levels are played";
}

INSTANTIATE_TEST_SUITE_P(Storage, StatusFigures, ::testing::Values("sqlite", "postgresql"), backendName);

}  // namespace
