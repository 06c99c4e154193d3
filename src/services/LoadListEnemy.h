// The rivals of the next run: before every run the best score is posted to
// the game server and, once the post is accepted, the country board is
// fetched; every entry at or above the best score becomes a rival. The rival
// panel of the run takes them from the end of the lists (the lowest score
// still above the best first).
#pragma once

#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace td {

class LoadListEnemy : public Component {
    TD_COMPONENT(LoadListEnemy)
public:
    // The best score has been posted since the last run reset. Shared by
    // every waiting step still polling.
    bool statusPost = false;
    bool postSettled = false;  // the score post was accepted or given up on

    // Called by the run reset. Only the "Country" opponent setting loads.
    void CallStart();
    // The waiting step: asks for the country board once the post is in.
    void PostScoreWorld();

    // The one instance (on the resources object), if any.
    static LoadListEnemy* Main();
    // Appends a board reply's entries at or above the best score to the
    // three rival lists.
    static void AddRivals(const std::string& reply);
    // Applies a score post's outcome; answers whether it was accepted.
    static bool ScorePostAccepted(const std::optional<std::string>& reply);

    void OnEnable() override;
    void OnDisable() override;
    // A world torn down calls no OnDisable: the lookup must not outlive us.
    ~LoadListEnemy() override;
};

// Stores "US" under the key when nothing (or "Null") is stored there.
void EnsureCountryCode(const std::string& key = "CodeCountry");

}  // namespace td
