// What the game and tarvelo-server say to each other, typed once.
//
// Every request is a form post (application/x-www-form-urlencoded) of the
// fields below to one of the paths; the remote configuration is a GET. The
// "table" field only tells what a post is about: it never reaches SQL.
//
// Replies are plain text. "null" means nothing here (an empty board, no
// offer); a board is lines "name;avatar;score", best first; an offer is one
// line of ";"-separated fields whose count is fixed per kind; the remote
// configuration is "key=value" lines.
#pragma once

#include <cstddef>

namespace td::protocol {

// ---- paths under the server's base address
inline constexpr const char* kScorePath = "/api/score";
inline constexpr const char* kWorldBoardPath = "/api/board/world";
inline constexpr const char* kCountryBoardPath = "/api/board/country";
inline constexpr const char* kMultiplayerBoardPath = "/api/board/multiplayer";
inline constexpr const char* kMissionPath = "/api/mission";
inline constexpr const char* kChallengePath = "/api/challenge";
inline constexpr const char* kConfigPath = "/api/config";
// The house ads: a post of the format and the unit; a GET of a picture by id.
inline constexpr const char* kAdsPath = "/api/ads";
inline constexpr const char* kAdPicturePath = "/api/ads/picture/";
// After a score post: the recording of the session that made it, to prove it.
inline constexpr const char* kReplayPath = "/api/replay";
// Analytics batches and push registrations.
inline constexpr const char* kEventsPath = "/api/events";
inline constexpr const char* kPushPath = "/api/push";
// Everything under this prefix is the game's; other paths may be static files.
inline constexpr const char* kApiPrefix = "/api/";

// ---- the "table" field
inline constexpr const char* kScoreTable = "useKrandel";
inline constexpr const char* kMissionTable = "MissionsZolt";
inline constexpr const char* kChallengeTable = "ChallengeZolt";
inline constexpr const char* kEventTable = "EventsZolt";
inline constexpr const char* kPushTable = "PushZolt";

// ---- form fields
inline constexpr const char* kFieldTable = "table";
// The score post, in the order the game sends them.
inline constexpr const char* kFieldDevice = "idUser";
inline constexpr const char* kFieldName = "name";
inline constexpr const char* kFieldAvatar = "avatar";
inline constexpr const char* kFieldScore = "score";
inline constexpr const char* kFieldCountry = "country";
inline constexpr const char* kFieldWin = "win";
inline constexpr const char* kFieldLose = "lose";
inline constexpr const char* kFieldFail = "fail";
// Ad requests: "banner", "interstitial" or "rewarded", and the ad unit.
inline constexpr const char* kFieldFormat = "format";
inline constexpr const char* kFieldUnit = "unit";
// The replay post: the run's number in the recording (from 1) and the
// recording itself, base64 (idUser and score as in the score post).
inline constexpr const char* kFieldRun = "run";
inline constexpr const char* kFieldReplay = "replay";
// Board reads: how many lines are wanted (and the country, for its board).
inline constexpr const char* kFieldLimit = "limit";
// Analytics and push: the device by the SHA-256 of its identifier (64
// lower-case hex digits), never the identifier; the events one JSON object
// a line ({"id", "name", "time", "params"}), at most kMaxEventsPerBatch.
inline constexpr const char* kFieldHashedDevice = "device";
inline constexpr const char* kFieldEvents = "events";
inline constexpr int kMaxEventsPerBatch = 100;

// ---- values
// The game's word for "none" in a field: no avatar, no country, no name, no
// device identifier.
inline constexpr const char* kNone = "Null";
// A reply that holds nothing.
inline constexpr const char* kNothing = "null";

// ---- reply formats
inline constexpr char kFieldSeparator = ';';
inline constexpr char kLineSeparator = '\n';
inline constexpr char kConfigSeparator = '=';
// The most lines a board has.
inline constexpr int kBoardLines = 30;
inline constexpr const char* kBoardLimit = "30";
// Fields of a board line: name, avatar, score.
inline constexpr size_t kBoardFields = 3;
inline constexpr size_t kMissionFields = 6;
inline constexpr size_t kChallengeFields = 5;

}  // namespace td::protocol
