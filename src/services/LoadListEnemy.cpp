/*
 * Gathers the rivals for a run. CallStart empties the three rival lists and posts the score,
 * PostScoreWorld checks once a second until that post is settled, and AddRivals fills the lists
 * from the board reply. The lists run in parallel, so one index means the same rival in each.
 */
#include "services/LoadListEnemy.h"

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Services.h"
#include "services/ServerRequests.h"

namespace td {

namespace {
LoadListEnemy* g_main = nullptr;
}  // namespace

LoadListEnemy* LoadListEnemy::Main() { return g_main; }

void LoadListEnemy::OnEnable() {
    if (!g_main) g_main = this;
}

LoadListEnemy::~LoadListEnemy() {
    if (g_main == this) g_main = nullptr;
}

void LoadListEnemy::OnDisable() {
    if (g_main == this) g_main = nullptr;
}

bool LoadListEnemy::ScorePostAccepted(const std::optional<std::string>& reply) {
    if (!reply || *reply != "Done") return false;
    // The counters are cleared only on the exact reply "Done"; after any other outcome they keep
    // their values.
    Modules::winNow = Modules::loseNow = Modules::failNow = 0;
    return true;
}

void LoadListEnemy::CallStart() {
    statusPost = false;
    Modules::fbAvatarEnemy.clear();
    Modules::fbNameEnemy.clear();
    Modules::fbHighScore.clear();
    if (Modules::countryEnemy != 1) return;

    // Without a usable device id nothing is posted, and the board is asked for straight away.
    if (Services::Device().DeviceId() == "Null") {
        statusPost = true;
    } else {
        postSettled = false;
        PostWithRetry(*this, ScorePostRequest, Modules::requestTime, Modules::maxTime, ScorePostAccepted,
                      [this](bool accepted) {
                          statusPost = accepted;
                          postSettled = true;
                      });
    }
    PostScoreWorld();
}

void LoadListEnemy::PostScoreWorld() {
    // Waits only while the post is undecided. A post that was given up on also lets the board
    // request go out.
    if (!statusPost && !postSettled) {
        Invoke("PostScoreWorld", 1, [this] { PostScoreWorld(); });
        return;
    }
    SendAndWait(*this, CountryBoardRequest(), Modules::requestTime, Modules::maxTime,
                [](std::optional<std::string> reply) {
                    if (reply) AddRivals(*reply);
                });
}

void LoadListEnemy::AddRivals(const std::string& reply) {
    for (const BoardLine& line : ParseBoard(reply)) {
        const int score = Modules::IntParseFast(line.score);
        // With a best score of 500, an entry of 499 is skipped and one of 500 is kept.
        if (Modules::totalScore > static_cast<float>(score)) continue;
        Modules::fbNameEnemy.push_back(line.name);
        Modules::fbHighScore.push_back(static_cast<float>(score));
        Modules::fbAvatarEnemy.push_back(line.avatar);
    }
}

void EnsureCountryCode(const std::string& key) {
    const std::string code = SaveLoadData::LoadData(key, true);
    if (code.empty() || code == "Null") SaveLoadData::SaveData(key, "US", true);
}

}  // namespace td
