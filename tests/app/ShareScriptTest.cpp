// Sharing and the online dialogs as a player meets them: headless runs of
// the real program that tap the menu's share, invite and online buttons
// where the dump's "ui" section shows them, and read what was opened in the
// browser from the dump's "share" section.
#include <gtest/gtest.h>

#include <string>

#include "ScriptSession.h"
#include "core/Modules.h"

namespace td {
namespace {

using namespace script_session;

bool Shown(const json& state, const std::string& name) { return Session::Find(state, name) != nullptr; }

// The share address as the feed dialog gets it, from the game's own settings.
const char* const kShareAddress =
    "https://www.facebook.com/dialog/feed?app_id=tarvelo-dash"
    "&link=https://tarvelo-dash.example/store?index=0"
    "&picture=https://tarvelo-dash.example/icon.png"
    "&name=I%20scored%204321%20points,%20in%20Tarvelo%20Dash,%20what%20about%20you?"
    "&caption=Tarvelo%20Dash"
    "&description=Tarvelo%20Dash%20is%20a%20fun,%20addicting,%20endless%20running%20game..%20I%20scored%204321%20"
    "points,%20in%20Tarvelo%20Dash,%20what%20about%20you?"
    "&redirect_uri=https://tarvelo-dash.example/shared";

// Without the reward character the share button opens the dialog; its
// button publishes the best score's post and closes it. With the character
// already unlocked the post goes out at once.
TEST(ShareScriptTest, TheShareButtonOpensTheDialogUnlessTheRewardIsAlreadyThere) {
    for (const bool unlocked : {false, true}) {
        SCOPED_TRACE(unlocked ? "002 unlocked" : "002 locked");
        Session s(unlocked ? "share-unlocked" : "share-locked", [unlocked] {
            Modules::totalScore = 4321;
            Modules::SaveScore();
            if (unlocked) {
                Modules::listHeroUnlock = {"001", "002"};
                Modules::SaveListHeroUnlock();
            }
        });
        const json menu = s.Now();
        EXPECT_EQ(Session::Text(menu, "ButtonShareFacebook"), "SHARE");
        ASSERT_TRUE(s.Tap("ButtonShareFacebook"));
        const json after = s.Now(0.6);
        if (unlocked) {
            EXPECT_FALSE(Shown(after, "ButtonAction")) << "no dialog: " << after["ui"].dump();
            EXPECT_EQ(after["share"]["posts"], 1);
            EXPECT_EQ(after["share"]["address"], kShareAddress);
            continue;
        }
        EXPECT_EQ(after["share"]["posts"], 0) << "the dialog only asks";
        EXPECT_EQ(Session::Text(after, "ButtonAction"), "SHARE NOW");
        const json* play = Session::Find(after, "PlayButton");
        ASSERT_NE(play, nullptr);
        EXPECT_FALSE((*play)["interactable"]) << "the dialog covers the menu";
        ASSERT_TRUE(s.Tap("ButtonAction", 0.6));
        const json shared = s.Now(1.0);
        EXPECT_EQ(shared["share"]["posts"], 1);
        EXPECT_EQ(shared["share"]["address"], kShareAddress);
        EXPECT_EQ(shared["share"]["name"], "I scored 4321 points, in Tarvelo Dash, what about you?");
        EXPECT_FALSE(Shown(shared, "ButtonAction")) << "closed after sharing";
        EXPECT_TRUE((*Session::Find(shared, "PlayButton"))["interactable"]);
    }
}

// The invite dialog sends the invitation; its close cross sends nothing.
TEST(ShareScriptTest, TheInviteDialogInvitesOrClosesWithoutPosting) {
    Session s("invite", [] {});
    ASSERT_TRUE(s.Tap("ButtonInviteFacebook"));
    const json open = s.Now(0.6);
    EXPECT_EQ(Session::Text(open, "ButtonAction"), "INVITE NOW");
    {
        Session closing("invite-close", [] {});
        ASSERT_TRUE(closing.Tap("ButtonInviteFacebook"));
        ASSERT_TRUE(closing.Tap("ButtonClose", 0.6));
        const json closed = closing.Now(1.0);
        EXPECT_FALSE(Shown(closed, "ButtonAction"));
        EXPECT_EQ(closed["share"]["posts"], 0);
    }
    ASSERT_TRUE(s.Tap("ButtonAction", 0.6));
    const json sent = s.Now(1.0);
    EXPECT_EQ(sent["share"]["posts"], 1);
    EXPECT_EQ(sent["share"]["name"], "Come play this great game!");
    EXPECT_NE(sent["share"]["address"].get<std::string>().find("&name=Come%20play%20this%20great%20game!&"),
              std::string::npos);
}

// ONLINE opens finding opponents with the player's name; its button lists
// the rooms, and a room opens the room dialog with the player waiting in
// it. The back key closes the dialogs one at a time, topmost first.
TEST(ShareScriptTest, FindingOpponentsLeadsToTheRoomsAndARoom) {
    Session s("online", [] {});
    ASSERT_TRUE(s.Tap("ButtonOnline"));
    const json find = s.Now(0.6);
    EXPECT_EQ(Session::Text(find, "ButtonRooms"), "ONLINE");
    const std::string name = find["namePlayOnline"];
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(s.Tap("ButtonRooms", 0.6));
    const json rooms = s.Now(0.6);
    int shownRooms = 0;
    for (const json& e : rooms["ui"])
        if (e["name"] == "ButtonRoom" && e["interactable"] == true) ++shownRooms;
    EXPECT_EQ(shownRooms, 4) << rooms["ui"].dump();
    EXPECT_FALSE((*Session::Find(rooms, "ButtonRooms"))["interactable"]) << "the rooms are over it";
    // The second room, as the screen shows it.
    std::string tapSecond;
    int seen = 0;
    for (const json& e : rooms["ui"]) {
        if (e["name"] != "ButtonRoom" || ++seen != 2) continue;
        EXPECT_EQ(e["text"], "Room2");
        const json& r = e["rect"];
        tapSecond = "wait 0.5\ntap " + std::to_string(r[0].get<double>() + r[2].get<double>() / 2) + " " +
                    std::to_string(r[1].get<double>() + r[3].get<double>() / 2) + "\n";
    }
    ASSERT_FALSE(tapSecond.empty());
    s.Then(tapSecond);
    const json room = s.Now(0.6);
    EXPECT_TRUE(Shown(room, "ButKick"));
    const json* start = Session::Find(room, "ButStart");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE((*start)["interactable"]) << "no opponent to start against yet";
    // Back: the room, then the rooms, then finding opponents close.
    s.Then("wait 0.3\nkey back\n");
    const json backOnce = s.Now(0.8);
    s.Then("wait 0.8\nkey back\n");
    const json backTwice = s.Now(0.8);
    s.Then("wait 0.8\nkey back\n");
    const json backThrice = s.Now(0.8);
    EXPECT_TRUE(Shown(backOnce, "ButtonRoom")) << "the rooms stay under the room dialog";
    EXPECT_FALSE(Shown(backTwice, "ButtonRoom"));
    EXPECT_TRUE(Shown(backTwice, "ButtonRooms"));
    EXPECT_FALSE(Shown(backThrice, "ButtonRooms"));
    EXPECT_TRUE((*Session::Find(backThrice, "PlayButton"))["interactable"]);
}

// Headless nothing is drawn, so nothing can be recorded: the record button
// does not turn recording on, and every share-video button stays disabled,
// in the menu, in the pause dialog and at the second chance.
TEST(ShareScriptTest, HeadlessTheRecorderIsOffAndShareVideoStaysDisabled) {
    Session s("record-off", [] {
        Modules::totalKey = 5;
        Modules::SaveKey();
    });
    ASSERT_TRUE(s.Tap("ButtonRecord"));
    const json menu = s.Now(0.5);
    EXPECT_EQ(menu["recording"]["isEnable"], false);
    EXPECT_EQ(menu["recording"]["statusRecord"], 0);
    const json* video = Session::Find(menu, "ButShareVideo");
    ASSERT_NE(video, nullptr);
    EXPECT_FALSE((*video)["interactable"]);
    EXPECT_EQ((*video)["text"], "SHARE VIDEO");
    ASSERT_TRUE(s.Tap("PlayButton"));
    s.Then("wait 4\nkey back\n");
    const json paused = s.Now(0.8);
    const json* pauseVideo = Session::Find(paused, "ButShareVideo");
    ASSERT_NE(pauseVideo, nullptr) << paused["ui"].dump();
    EXPECT_FALSE((*pauseVideo)["interactable"]);
    EXPECT_EQ(paused["recording"]["frames"], 0);
}

}  // namespace
}  // namespace td
