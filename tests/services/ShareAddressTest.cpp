// The post the share button composes and the feed-dialog address that
// publishes it, in every language of the game's own tables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/Modules.h"
#include "services/ShareFacebook.h"
#include "ui/AllLanguages.h"

namespace td {
namespace {

// Percent-decoding, written independently of the encoder.
std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// The query's parts in order, keys and decoded values; the part before the
// first "app_id=" is the base.
std::vector<std::pair<std::string, std::string>> Query(const std::string& address, std::string& base) {
    const size_t q = address.find("?app_id=");
    base = address.substr(0, q + 1);
    std::vector<std::pair<std::string, std::string>> parts;
    std::string rest = address.substr(q + 1);
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find('&', start);
        if (end == std::string::npos) end = rest.size();
        const std::string part = rest.substr(start, end - start);
        const size_t eq = part.find('=');
        parts.emplace_back(part.substr(0, eq), eq == std::string::npos ? "" : Decode(part.substr(eq + 1)));
        start = end + 1;
    }
    return parts;
}

class ShareAddress : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        AllLanguages::EnsureLoaded();
        saved_ = {ShareLinks::feedDialog, ShareLinks::appId, ShareLinks::redirectUri};
        ShareLinks::feedDialog = "https://feed.test/dialog/feed?app_id=";
        ShareLinks::appId = "4242";
        ShareLinks::redirectUri = "https://game.test/back";
        Modules::linkChange = "https://store.test/app";
        Modules::linkIconGame = "https://game.test/icon.png";
    }
    void TearDown() override {
        ShareLinks::feedDialog = saved_[0];
        ShareLinks::appId = saved_[1];
        ShareLinks::redirectUri = saved_[2];
        Modules::ResetToDefaults();
    }
    std::vector<std::string> saved_;
};

TEST(ShareEncodeTest, BlanksAndEveryByteThatCouldBreakTheAddressAreEncoded) {
    const std::pair<const char*, const char*> cases[] = {
        {"I scored 10 points", "I%20scored%2010%20points"},
        {"?index=0", "?index=0"},  // a store link's own query reads the same
        {"https://store.test/app?index=0", "https://store.test/app?index=0"},
        {"a&picture=evil", "a%26picture=evil"},
        {"a#b+c%d", "a%23b%2Bc%25d"},
        {"\"<x>\"", "%22%3Cx%3E%22"},
        {"line\nbreak", "line%0Abreak"},
        {"Tôi", "T%C3%B4i"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(EncodeQueryValue(in), out) << in;
}

// The address exactly as the network expects it, for an English player
// with 1234 points: the base with the application id, then link, picture,
// name, caption, description and redirect_uri in that order, blanks as %20.
TEST_F(ShareAddress, TheEnglishPostIsComposedPartByPart) {
    Modules::indexLanguage = AllLanguages::IndexOfCode("EN");
    ASSERT_GE(Modules::indexLanguage, 0);
    Modules::totalScore = 1234;
    const SharePost post = ComposeSharePost();
    EXPECT_EQ(post.name, "I scored 1234 points, in Tarvelo Dash, what about you?");
    EXPECT_EQ(post.description,
              "Tarvelo Dash is a fun, addicting, endless running game.. I scored 1234 points, in Tarvelo Dash, what "
              "about you?");
    EXPECT_EQ(FeedDialogAddress(post),
              "https://feed.test/dialog/feed?app_id=4242"
              "&link=https://store.test/app?index=0"
              "&picture=https://game.test/icon.png"
              "&name=I%20scored%201234%20points,%20in%20Tarvelo%20Dash,%20what%20about%20you?"
              "&caption=Tarvelo%20Dash"
              "&description=Tarvelo%20Dash%20is%20a%20fun,%20addicting,%20endless%20running%20game..%20I%20scored%20"
              "1234%20points,%20in%20Tarvelo%20Dash,%20what%20about%20you?"
              "&redirect_uri=https://game.test/back");
}

// In every language (Arabic, the CJK scripts, Vietnamese...) the address
// keeps its seven parts in order and each reads back as the text composed.
TEST_F(ShareAddress, EveryLanguageReadsBackPartByPart) {
    const float scores[] = {0, 7.5f, 8.5f, 1234567};
    const char* shown[] = {"0", "8", "8", "1234567"};  // halves to the even neighbour
    for (int lang = 0; lang < AllLanguages::kCount; ++lang) {
        for (size_t s = 0; s < std::size(scores); ++s) {
            SCOPED_TRACE(::testing::Message() << "language " << lang << " score " << scores[s]);
            Modules::indexLanguage = lang;
            Modules::totalScore = scores[s];
            const SharePost post = ComposeSharePost();
            const std::string start = AllLanguages::Text("menuInforStart", lang);
            EXPECT_EQ(post.name, start + " " + shown[s] + " " + AllLanguages::Text("menuInforEnd", lang));
            EXPECT_EQ(post.description, AllLanguages::Text("menuInforDetail", lang) + ". " + post.name);
            const std::string address = FeedDialogAddress(post);
            EXPECT_EQ(address.find(' '), std::string::npos);
            std::string base;
            const auto parts = Query(address, base);
            EXPECT_EQ(base, "https://feed.test/dialog/feed?");
            const std::vector<std::pair<std::string, std::string>> want = {
                {"app_id", "4242"},
                {"link", "https://store.test/app?index=0"},
                {"picture", "https://game.test/icon.png"},
                {"name", post.name},
                {"caption", "Tarvelo Dash"},
                {"description", post.description},
                {"redirect_uri", "https://game.test/back"},
            };
            EXPECT_EQ(parts, want);
        }
    }
}

// A setting or text holding '&' or '#' cannot add a part or cut the address.
TEST_F(ShareAddress, AnAmpersandInASettingStaysInsideItsPart) {
    Modules::linkChange = "https://store.test/app?x=1&picture=evil#top";
    Modules::indexLanguage = 0;
    std::string base;
    const auto parts = Query(FeedDialogAddress(ComposeSharePost()), base);
    ASSERT_EQ(parts.size(), 7u);
    EXPECT_EQ(parts[1].second, "https://store.test/app?x=1&picture=evil#top?index=0");
    EXPECT_EQ(parts[2].first, "picture");
}

TEST(ShareReceivedTest, TheRewardCharacterAlreadyUnlockedIsReceived) {
    Modules::ResetToDefaults();
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"001"}, false}, {{"001", "002"}, true}, {{"002"}, true}, {{"0021", "02"}, false}, {{}, false}};
    for (const auto& [unlocked, received] : cases) {
        Modules::listHeroUnlock = unlocked;
        EXPECT_EQ(CheckReceivedFB(), received) << ::testing::PrintToString(unlocked);
    }
    Modules::ResetToDefaults();
}

}  // namespace
}  // namespace td
