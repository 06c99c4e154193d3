// POST /api/replay: a score proved by playing its run again.
//
// The game posts its score, then the recording of the session that made it
// (base64 in the form field "replay", with the run's number). The recording
// is checked here (size, checksum, version, the run's claim); the replay
// itself runs in the worker pool. The score is marked verified only when the
// replayed run banked exactly the claimed score and the recorded coins.
#include <cmath>

#include "GameServer.h"
#include "Sanitize.h"
#include "app/Recording.h"
#include "engine/core/Log.h"
#include "protocol/Base64.h"
#include "protocol/GameProtocol.h"

namespace td::server {

namespace {

// Builds a reply that no cache may keep, since the same score can be unverified now and verified a
// moment later.
HttpReply Text(int status, std::string text) {
    HttpReply r;
    r.status = status;
    r.body = std::move(text);
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
}

}  // namespace

// Checks run from cheap to costly: form fields, encoded size, decoding, the recording's own claim,
// and only then a place in the replay queue. Each path calls respond once, either here or later
// from the callback given to Submit, by which time this call has usually returned.
void GameServer::Replay(const HttpRequest& req, HttpRespond respond) {
    HttpReply refused;
    auto form = ReadForm(req, &refused, protocol::kScoreTable);
    if (!form) return respond(std::move(refused));
    // Null when the field was not sent; otherwise a pointer into form, usable only while form
    // lives.
    auto field = [&](const char* name) -> const std::string* {
        auto it = form->find(name);
        return it == form->end() ? nullptr : &it->second;
    };
    const std::string* id = field(protocol::kFieldDevice);
    if (!id || !IsValidDeviceId(*id)) return respond(Refuse(req, 400, "missing or malformed idUser"));
    const std::string deviceKey = DeviceKey(*id);
    const std::string tag = DeviceTag(deviceKey);
    const std::string* scoreText = field(protocol::kFieldScore);
    // ParseCount takes digits only, so an empty text, "-5" and "+5" are refused just like a number
    // above maxScore.
    const auto claimed = scoreText ? ParseCount(*scoreText, options_.maxScore) : std::nullopt;
    if (!claimed)
        return respond(Refuse(req, 400, "score must be a whole number from 0 to " + std::to_string(options_.maxScore)));
    const std::string* runText = field(protocol::kFieldRun);
    const auto run = runText ? ParseCount(*runText, 100000) : std::nullopt;
    if (!run || *run < 1) return respond(Refuse(req, 400, "run must be the run's number in the recording, from 1"));
    const std::string* encoded = field(protocol::kFieldReplay);
    if (!encoded || encoded->empty()) return respond(Refuse(req, 400, "replay missing (the recording, base64)"));
    // Base64 turns each 3 bytes, or a last part of them, into 4 characters. With maxReplay 10 the
    // limit is (10 + 2) / 3 * 4 = 16 characters, and a longer text is refused before it is
    // decoded. Sixteen characters can still hold 12 bytes, so the decoded size is checked again
    // below.
    if (encoded->size() > (options_.maxReplay + 2) / 3 * 4)
        return respond(
            Refuse(req, 413, "the recording is larger than " + std::to_string(options_.maxReplay) + " bytes"));
    auto bytes = protocol::DecodeBase64(*encoded);
    if (!bytes) return respond(Refuse(req, 400, "replay is not base64"));
    if (bytes->size() > options_.maxReplay)
        return respond(
            Refuse(req, 413, "the recording is larger than " + std::to_string(options_.maxReplay) + " bytes"));
    DecodedRecording decoded = DecodeRecording(*bytes);
    if (!decoded.ok) return respond(Refuse(req, 400, "unusable recording: " + decoded.error + " (device " + tag + ")"));
    const Recording& rec = decoded.recording;
    // The form counts runs from 1 and the vector from 0: with 3 runs, run 3 is the last one
    // accepted and reads runs[2].
    if (static_cast<size_t>(*run) > rec.runs.size())
        return respond(Refuse(
            req, 400,
            "the recording holds " + std::to_string(rec.runs.size()) + " runs, not run " + std::to_string(*run)));
    const RecordedRun& claim = rec.runs[static_cast<size_t>(*run - 1)];

    // What cannot be proved is answered at once, and stays unverified.
    const auto unverified = [tag](const std::string& why) {
        // Answers 200 because the request itself was well formed; only the proof failed. The tag
        // is held by value, as the pool callback keeps a copy of this lambda.
        TD_LOG_WARN("replay", "device %s: score not verified: %s", tag.c_str(), why.c_str());
        return Text(200, "Unverified: " + why);
    };
    if (rec.contentVersion != ContentVersion())
        return respond(unverified("recorded on other game data (another version of the game)"));
    if (claim.score != *claimed)
        return respond(unverified("the recording's run banked " + std::to_string(claim.score) + ", not the claimed " +
                                  std::to_string(*claimed)));
    // The limit in frames: at 60 fps and 600 seconds it is 36000, and a run ending on frame 36000
    // still passes.
    if (claim.endFrame > static_cast<long long>(rec.fps) * static_cast<long long>(options_.maxReplaySeconds))
        return respond(unverified("the session is longer than " + std::to_string(options_.maxReplaySeconds) +
                                  " s to its run's end"));

    // Copied out for the callback, because claim points into decoded, which ends with this call.
    const int64_t score = *claimed, coins = claim.coins;
    const bool accepted = replays_->Submit(
        std::move(*bytes), static_cast<size_t>(*run - 1),
        [this, respond, unverified, deviceKey, tag, score, coins](ReplayOutcome got) {
            // A job still queued at shutdown also arrives here with replayed false, so it is
            // answered before store_ or boards_ is used.
            if (!got.replayed) return respond(unverified("the run could not be replayed: " + got.error));
            if (got.score != score || got.coins != coins)
                return respond(unverified("the replay banked score " + std::to_string(got.score) + " and " +
                                          std::to_string(got.coins) + " coins, not the claimed " +
                                          std::to_string(score) + " and " + std::to_string(coins)));
            // Storage comes first: if it fails, the boards are not told of a verification that was
            // not saved.
            if (!store_.MarkVerified(deviceKey, score, static_cast<int64_t>(clock_())))
                return respond(Text(503, "Error: storage unavailable"));
            boards_->Verified(deviceKey, score);
            TD_LOG_INFO("replay", "device %s: score %lld verified", tag.c_str(), static_cast<long long>(score));
            respond(Text(200, "Verified"));
        });
    // A refused Submit never calls the callback, so the answer has to be given here.
    if (!accepted) {
        HttpReply busy = Refuse(req, 503, "too many replays waiting, try again later");
        busy.headers.emplace_back("Retry-After", "5");
        respond(std::move(busy));
    }
}

}  // namespace td::server
