// The house ads over HTTP on both backends: the seeded creatives by format,
// their pictures, and what an operator's rows may and may not put on screen.
#include <gtest/gtest.h>

#include <string>

#include "ServerTestSupport.h"
#include "platform/ImageDecode.h"

namespace td::test {
namespace {

// Runs each test once on sqlite and once on postgresql, and judges the server by what it answers
// over HTTP. SetUp makes a test database and calls Start, which opens a store on it and puts a
// running server on top; without a database the test is skipped before either exists. Tests may
// change rows directly with ExecSql or call Start again, since the database outlives both store
// and server.
class ServerAds : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        log_ = std::make_unique<ThreadSafeLog>();
        db_ = std::make_unique<TestDatabase>(GetParam());
        if (!db_->Available()) GTEST_SKIP() << "TD_PG_URL is not set";
        Start();
    }
    void Start() {
        // The server was built on *store_, so it has to be gone before the store is.
        server_.reset();
        store_.reset();
        std::string error;
        store_ = server::OpenStore(db_->Url(), QuietTestOptions().dbConnections, &error);
        ASSERT_TRUE(store_) << error;
        server_ = std::make_unique<RunningServer>(*store_, QuietTestOptions());
        ASSERT_GT(server_->Port(), 0);
    }
    httplib::Result Picture(const std::string& id) {
        httplib::Client c("127.0.0.1", server_->Port());
        return c.Get(("/api/ads/picture/" + id).c_str());
    }

    // Declaration order matters: members are destroyed backwards, so the server goes first, then
    // the store, the database and the log.
    std::unique_ptr<ThreadSafeLog> log_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<RunningServer> server_;
};

TEST_P(ServerAds, SeededCreativesAreServedByFormatWithTheirPictures) {
    const struct {
        const char* format;
        // One line per ad, its fields split by semicolons in the order id, seconds, title, link.
        const char* reply;
    } cases[] = {
        {"interstitial",
         "1;5;New boards in the shop: ride the rails in style!;\n2;5;Spin the lucky wheel every day for free coins;"},
        {"rewarded", "3;6;Tarvelo Dash: outrun the chaser on the seaside line;"},
        {"banner", "4;5;Tarvelo Dash: your daily gift is waiting;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(server_->Text("/api/ads", {{"format", c.format}, {"unit", "any"}}), c.reply) << c.format;
    for (const char* id : {"1", "2", "3", "4"}) {
        httplib::Result r = Picture(id);
        // A result is false when no reply came at all, and r-> may not be used then.
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->status, 200) << id;
        EXPECT_EQ(r->get_header_value("Content-Type"), "image/png");
        std::optional<DecodedImage> image = DecodeImage(r->body);
        ASSERT_TRUE(image) << "picture " << id << " decodes";
        EXPECT_EQ(image->width, 384);
        EXPECT_EQ(image->height, 288);
    }
    // Started again on the same database: seeded once, not twice.
    Start();
    EXPECT_EQ(server_->Text("/api/ads", {{"format", "rewarded"}}),
              "3;6;Tarvelo Dash: outrun the chaser on the seaside line;");
}

TEST_P(ServerAds, RowsTheGameCannotShowAreLeftOutAndBadRequestsRefused) {
    // Each bad row has its own defect: row 10 has no display time, the semicolon in row 11 would
    // split its title into two fields, and the link of row 12 runs script. Row 13 passes.
    ASSERT_TRUE(ExecSql(db_->Url(),
                        "INSERT INTO td_ads (id, format, seconds, title, link) VALUES "
                        "(10, 'rewarded', 0, 'no time', ''),"
                        "(11, 'rewarded', 8, 'a;b', ''),"
                        "(12, 'rewarded', 8, 'script link', 'javascript:alert(1)'),"
                        "(13, 'rewarded', 8, 'good', 'https://example.com/x'),"
                        "(14, 'rewarded', 8, '', '')"));
    EXPECT_EQ(server_->Text("/api/ads", {{"format", "rewarded"}}),
              "3;6;Tarvelo Dash: outrun the chaser on the seaside line;\n13;8;good;https://example.com/x");
    EXPECT_TRUE(log_->Contains("ad 10 is not served"));
    // Unknown formats and wrong methods are refused; a row without a picture,
    // a missing row and a malformed id have none.
    EXPECT_EQ(server_->Text("/api/ads", {{"format", "popup"}}), "<status 400>");
    EXPECT_EQ(server_->Text("/api/ads", {}), "<status 400>");
    // The id 1x starts with the number of an ad that has a picture, so reading only the leading
    // digits would answer 200.
    for (const char* id : {"13", "999", "1x", "", "-1"}) {
        httplib::Result r = Picture(id);
        ASSERT_TRUE(r) << id;
        EXPECT_EQ(r->status, 404) << id;
    }
    // A picture that is neither PNG nor JPEG is never served.
    ASSERT_TRUE(ExecSql(db_->Url(), GetParam() == "sqlite"
                                        ? "UPDATE td_ads SET picture = X'3c7376673e' WHERE id = 13"
                                        : "UPDATE td_ads SET picture = '\\x3c7376673e'::bytea WHERE id = 13"));
    // Row 13 gave 404 above for want of a picture. Now it has bytes, so this 404 comes from their
    // content.
    httplib::Result r = Picture("13");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

// The backend's name becomes the test's suffix, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, ServerAds, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace td::test
