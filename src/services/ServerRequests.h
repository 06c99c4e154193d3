// The game server's requests and replies, and the wait for an answer.
//
// Every request is a small form post to one of the link settings of Modules
// (linkPost, linkGetCountry, ...); the reply is plain text. A reply counts
// only when it came with a 2xx status and is neither empty nor "null";
// anything else (no server, a refusal, a timeout, an error status) is a
// failed request, and a failed request changes nothing anywhere.
//
// Boards are lines "name;avatar;score", best first; records are one line of
// ";"-separated fields whose count is fixed per kind.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/HttpClient.h"
#include "protocol/GameProtocol.h"

namespace td {

class Component;

// The largest avatar picture taken (a PNG or JPEG of at most 1024 pixels a
// side, as the server checks); a longer reply is no picture.
inline constexpr size_t kMaxAvatarBytes = 512 * 1024;

// Points every link setting of Modules at the server at `base`
// ("http://127.0.0.1:8080"); an empty base empties them, and requests to an
// empty link fail at once without reaching the network.
void SetServerLinks(const std::string& base);
// The base the links were last set from ("" when none).
const std::string& ServerBase();
// The remote configuration's address under the current base ("" when none).
std::string ConfigLink();

// The stored country code, or "Null" when none is stored.
std::string StoredCountryCode();

// ---- the requests, from the shared record as it is now
HttpRequest ScorePostRequest();
HttpRequest CountryBoardRequest();
HttpRequest MultiplayerBoardRequest();
HttpRequest MissionRequest();
HttpRequest ChallengeRequest();
HttpRequest ConfigRequest();
// A plain GET of a picture.
HttpRequest AvatarRequest(const std::string& url);

// ---- replies
// The reply text, or nothing when the request failed.
std::optional<std::string> ReplyText(const HttpResponse& response);

struct BoardLine {
    int index = 0;  // line number in the reply, counting empty lines too
    std::string name;
    std::string avatar;
    std::string score;      // as received
    bool verified = false;  // a fourth field "1": the server proved the score by replaying its run
};
// The non-empty lines of a board with at least three fields, among its first
// protocol::kBoardLines lines; a fourth field "1" marks a proved score, and
// the rest of a line past it is ignored.
std::vector<BoardLine> ParseBoard(const std::string& reply);

// The fields of a one-line record when it has exactly `fields` of them.
std::optional<std::vector<std::string>> ParseRecord(const std::string& reply, size_t fields);

// "key=value" lines of the remote configuration.
std::map<std::string, std::string> ParseConfig(const std::string& reply);

// ---- waiting
// Sends through Services::Http() and, every requestTime seconds of game
// time (delayed calls of `owner`), tests whether the answer is in; gives up
// when maxTime seconds have been added up. `done` gets the reply text, or
// nothing for a failed request or one given up on (a late answer is then
// dropped). Nothing is sent to an empty address: `done` fails on the first
// test. When the owner goes away the wait ends without calling `done`.
void SendAndWait(Component& owner, HttpRequest request, float requestTime, float maxTime,
                 std::function<void(std::optional<std::string>)> done);

// A mission or challenge offer: the request, waited for as above; `done`
// gets the record text when the reply splits into exactly `fields` fields,
// otherwise nothing (no offer).
void RequestOffer(Component& owner, HttpRequest request, size_t fields, float requestTime, float maxTime,
                  std::function<void(std::optional<std::string> record)> done);

// A post the server may refuse (the score post): sent, and while the reply
// is not accepted sent again after kPostRetryFirst seconds, then twice
// that, and so on, kPostAttempts times in all; `done` gets whether one was
// accepted. The request is made afresh for each attempt.
inline constexpr int kPostAttempts = 4;
inline constexpr float kPostRetryFirst = 2;
void PostWithRetry(Component& owner, std::function<HttpRequest()> request, float requestTime, float maxTime,
                   std::function<bool(const std::optional<std::string>&)> accepted, std::function<void(bool)> done);

// The remote configuration (GET, "key=value" lines); `done` gets nothing
// when the request failed.
void RequestConfig(Component& owner, std::function<void(std::optional<std::map<std::string, std::string>>)> done);

// Requests still being waited for through SendAndWait (tests, state dumps).
int WaitsInFlight();

}  // namespace td
