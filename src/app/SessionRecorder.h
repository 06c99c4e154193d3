// A session kept as its recording while it plays, and its runs proved to
// the game server.
//
// Every front door keeps one: the touches and keys each frame read, the
// moves of the device's clock, the window's focus, and every reply of the
// game server with the frame it arrived before. When the server takes a
// score post ("Done") whose score a run of this session banked, the
// recording so far goes to /api/replay with that run's number: the server
// plays it again and marks the score verified when it banks the same.
//
// A replayed session talks to no server: ReplayHttpClient answers its
// requests with the replies the recording kept, at the same frames.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Recording.h"
#include "platform/HttpClient.h"

namespace td {

class Input;

// The longest recording sent for a proof (the server's own default limit).
inline constexpr size_t kMaxProofBytes = 256 * 1024;

// How a request is known in a recording: its path on the game server, or
// its whole address elsewhere (avatar pictures).
std::string RequestKey(const std::string& url, const std::string& server);

class SessionRecorder {
public:
    struct Start {
        int fps = 60;
        uint64_t seed = 1;
        int width = 480, height = 800;
        bool fullStart = false;
        LocalDateTime clock;
        std::string server;  // "" for none: nothing is proved
    };
    // Call with the session's store, device and HTTP client in place, before
    // the profile loads: the profile is taken as the start-up will read it,
    // and with a server the client is wrapped so its replies are kept.
    explicit SessionRecorder(const Start& start);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Before the frame's replies are polled.
    void BeginFrame(long long frame);
    // What the frame read besides its touches: the device's clock moved,
    // the window lost or regained the player's attention.
    void AddClockMove(double seconds);
    void AddFocus(bool lost);
    // The screen changed size: the recording keeps one, so no run that
    // ends from here on is proved.
    void ScreenChanged();
    // The frame's queued touches and keys, just before it runs.
    void CaptureInput(const Input& input);
    // After the frame ran: runs start and end.
    void EndFrame();

    // The whole session: a run still going (or offered a second chance)
    // banked nothing and is left out.
    Recording Finish();
    // Waits up to `seconds` of real time for the proofs sent to be answered
    // (a session that ends right after its score post still proves it).
    void WaitForProofs(double seconds);

    int proofsSent() const;
    int proofsVerified() const;

    // What the recorder and the client around the session's HTTP share.
    struct State;

private:
    std::shared_ptr<State> state_;
};

// Answers a replayed session's requests with the replies its recording
// kept, each in the Poll before the frame it arrived before when recorded,
// in the order they arrived. A request the recording holds no reply for is
// never answered, as one still in flight when the session ended.
class ReplayHttpClient final : public HttpClient {
public:
    explicit ReplayHttpClient(const Recording& recording);
    void Send(HttpRequest request, HttpCallback done) override;
    void Poll() override;
    int Pending() const override { return static_cast<int>(waiting_.size()) + unanswered_; }
    // The frame about to run.
    void SetFrame(long long frame) { frame_ = frame; }

private:
    struct Kept {
        long long frame = 0, order = 0;
        HttpResponse response;
    };
    struct Waiting {
        Kept reply;
        HttpCallback done;
    };
    std::string server_;
    std::map<std::pair<std::string, long long>, Kept> kept_;
    std::map<std::string, long long> sent_;
    std::vector<Waiting> waiting_;
    int unanswered_ = 0;
    long long frame_ = 0;
};

}  // namespace td
