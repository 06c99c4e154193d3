#include "app/SessionRecorder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <set>
#include <thread>

#include "core/Modules.h"
#include "engine/core/BitCast.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "platform/Services.h"
#include "protocol/Base64.h"
#include "protocol/GameProtocol.h"

namespace td {

namespace {

bool IsPicture(const std::string& body) { return body.rfind("\x89PNG", 0) == 0 || body.rfind("\xFF\xD8\xFF", 0) == 0; }

const std::string* FormField(const HttpRequest& request, const char* name) {
    for (const auto& [key, value] : request.form)
        if (key == name) return &value;
    return nullptr;
}

// The runs of a session as it plays: one starts when the runner leaves the
// menu and ends when the game goes back to the menu (after the results, or
// by the pause dialog's way home). Its result is the score and coins of
// its last frame.
class RunTracker {
public:
    void AfterFrame(long long framesRun, std::vector<RecordedRun>& runs) {
        if (open_ && Modules::statusGame == StatusGame::menu && wasStatus_ != StatusGame::menu) {
            // The menu reset has cleared the counters: the frame before has them.
            Close(runs.back(), framesRun - 1, lastScore_, lastCoins_);
            open_ = false;
        }
        if (!open_ && wasStatus_ == StatusGame::menu && Modules::statusGame == StatusGame::start) {
            RecordedRun run;
            run.startFrame = framesRun - 1;
            run.endFrame = framesRun;
            run.hero = Modules::codeHeroUse;
            run.board = Modules::codeSkisUse;
            run.pet = Modules::codePetUse;
            const int upgrades[6] = {Modules::levelUpgradeRocket, Modules::levelUpgradePower,
                                     Modules::levelUpgradeMagnet, Modules::levelUpgradeXPoint,
                                     Modules::levelUpgradeCable,  Modules::levelUpgradeSkis};
            std::copy(std::begin(upgrades), std::end(upgrades), run.upgrades);
            const long long stock[5] = {Modules::totalCoin, Modules::totalKey, Modules::totalSkis,
                                        Modules::totalHeadStart, Modules::totalScoreBooster};
            std::copy(std::begin(stock), std::end(stock), run.stock);
            runs.push_back(std::move(run));
            open_ = true;
        }
        wasStatus_ = Modules::statusGame;
        lastScore_ = Modules::scorePlayer;
        lastCoins_ = Modules::coinPlayer;
    }

    // The runs as they stand after `framesRun` frames: a run already banked
    // (the game has left the main page for the results) counts as it
    // stands; one still going, or still offered a second chance, banked
    // nothing and is left out.
    std::vector<RecordedRun> Banked(long long framesRun, const std::vector<RecordedRun>& runs) const {
        std::vector<RecordedRun> banked = runs;
        if (!open_) return banked;
        GameObject* main = Modules::containMainGame.Get();
        const bool onResults = Modules::statusGame == StatusGame::over && main && !main->activeInHierarchy();
        if (onResults)
            Close(banked.back(), framesRun, Modules::scorePlayer, Modules::coinPlayer);
        else
            banked.pop_back();
        return banked;
    }

private:
    static void Close(RecordedRun& run, long long endFrame, float score, long long coins) {
        run.endFrame = endFrame;
        run.scoreBits = BitCast<uint32_t>(score);
        run.score = std::llround(score);
        run.coins = coins;
    }

    bool open_ = false;
    StatusGame wasStatus_ = StatusGame::menu;
    float lastScore_ = 0;
    long long lastCoins_ = 0;
};

}  // namespace

std::string RequestKey(const std::string& url, const std::string& server) {
    if (!server.empty() && url.size() > server.size() && url.compare(0, server.size(), server) == 0 &&
        url[server.size()] == '/')
        return url.substr(server.size());
    return url;
}

struct SessionRecorder::State {
    Recording recording;
    RunTracker tracker;
    long long frame = 0;               // the frame about to run
    std::vector<RecordedEvent> extra;  // this frame's clock moves, focus and replies so far
    std::map<std::string, long long> sent;
    std::set<long long> proved;   // the runs sent for proof, by their start frame
    HttpClient* inner = nullptr;  // the real client, inside the wrapper
    int inFlight = 0, proofsSent = 0, proofsVerified = 0;
    long long provableBefore = -1;  // the frame the screen changed size, or -1

    // The server took a score post: the run of this session that banked
    // that score goes to the server to prove it.
    void ScoreTaken(const std::string& device, const std::string& scoreText) {
        if (!inner || scoreText.empty() || scoreText.size() > 12) return;
        const long long score = std::atoll(scoreText.c_str());
        Recording proof;
        proof.version = recording.version;
        proof.contentVersion = recording.contentVersion;
        proof.fps = recording.fps;
        proof.seed = recording.seed;
        proof.width = recording.width;
        proof.height = recording.height;
        proof.fullStart = recording.fullStart;
        proof.clock = recording.clock;
        proof.language = recording.language;
        proof.server = recording.server;
        proof.sameDevice = recording.sameDevice;
        proof.profile = recording.profile;
        proof.frames = frame;
        proof.runs = tracker.Banked(frame, recording.runs);
        size_t run = proof.runs.size();
        for (size_t i = proof.runs.size(); i-- > 0;)
            if (proof.runs[i].score == score && !proved.count(proof.runs[i].startFrame) &&
                (provableBefore < 0 || proof.runs[i].endFrame < provableBefore)) {
                run = i;
                break;
            }
        if (run == proof.runs.size()) return;  // the best came from an earlier session, or is proved
        // The session up to now; this frame has not run yet.
        for (const InputFrame& f : recording.input)
            if (f.frame < frame) proof.input.push_back(f);
        const std::string bytes = EncodeRecording(proof);
        if (bytes.size() > kMaxProofBytes) {
            TD_LOG_INFO("replay", "score %lld not sent for proof: its recording is %zu bytes", score, bytes.size());
            return;
        }
        proved.insert(proof.runs[run].startFrame);
        HttpRequest request;
        request.url = recording.server + protocol::kReplayPath;
        request.method = "POST";
        request.form = {{protocol::kFieldTable, protocol::kScoreTable},
                        {protocol::kFieldDevice, device},
                        {protocol::kFieldScore, std::to_string(score)},
                        {protocol::kFieldRun, std::to_string(run + 1)},
                        {protocol::kFieldReplay, protocol::EncodeBase64(bytes)}};
        // The server replays the run before it answers.
        request.timeoutSeconds = 90;
        request.maxReplyBytes = 1024;
        ++inFlight;
        ++proofsSent;
        TD_LOG_INFO("replay", "score %lld sent for proof (run %zu, %zu bytes)", score, run + 1, bytes.size());
        std::weak_ptr<bool> alive = alive_;
        inner->Send(std::move(request), [this, alive, score](HttpResponse r) {
            if (alive.expired()) return;
            --inFlight;
            if (r.Ok() && r.body == "Verified") {
                ++proofsVerified;
                TD_LOG_INFO("replay", "score %lld verified by the server", score);
            } else {
                TD_LOG_INFO("replay", "score %lld not verified: %s", score,
                            r.status ? r.body.substr(0, 200).c_str() : r.error.c_str());
            }
        });
    }

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

namespace {

// Around the session's real client: every reply is kept in the recording
// before the game sees it, and a score post the server took is followed
// by its proof.
class RecordingHttpClient final : public HttpClient {
public:
    RecordingHttpClient(std::unique_ptr<HttpClient> inner, std::weak_ptr<SessionRecorder::State> state)
        : inner_(std::move(inner)), state_(std::move(state)) {
        if (auto s = state_.lock()) s->inner = inner_.get();
    }
    ~RecordingHttpClient() override {
        if (auto s = state_.lock()) s->inner = nullptr;
    }
    void Send(HttpRequest request, HttpCallback done) override {
        auto s = state_.lock();
        if (!s) return inner_->Send(std::move(request), std::move(done));
        const std::string key = RequestKey(request.url, s->recording.server);
        const long long ordinal = s->sent[key]++;
        std::string device, score;
        const bool scorePost = request.method == "POST" && key == protocol::kScorePath;
        if (scorePost) {
            if (const std::string* d = FormField(request, protocol::kFieldDevice)) device = *d;
            if (const std::string* v = FormField(request, protocol::kFieldScore)) score = *v;
        }
        std::weak_ptr<SessionRecorder::State> weak = state_;
        inner_->Send(std::move(request),
                     [weak, key, ordinal, scorePost, device, score, done = std::move(done)](HttpResponse r) {
                         if (auto st = weak.lock()) {
                             RecordedEvent e;
                             e.kind = RecordedEvent::Kind::Reply;
                             e.request = key;
                             e.ordinal = ordinal;
                             e.status = std::clamp(r.status, 0, 999);
                             e.error = r.error.substr(0, 1024);
                             // Pictures are shown, never played: only their status is
                             // kept. A push token is the device's own and never leaves
                             // it; a stand-in of the same form takes its place.
                             if (IsPicture(r.body))
                                 e.body.clear();
                             else if (key == protocol::kPushPath && r.Ok() && !r.body.empty())
                                 e.body = std::string(32, '0');
                             else
                                 e.body = r.body.substr(0, kMaxRecordingBytes / 4);
                             st->extra.push_back(std::move(e));
                             if (scorePost && r.Ok() && r.body == "Done") st->ScoreTaken(device, score);
                         }
                         if (done) done(std::move(r));
                     });
    }
    void Poll() override { inner_->Poll(); }
    int Pending() const override { return inner_->Pending(); }

private:
    std::unique_ptr<HttpClient> inner_;
    std::weak_ptr<SessionRecorder::State> state_;
};

}  // namespace

SessionRecorder::SessionRecorder(const Start& start) : state_(std::make_shared<State>()) {
    Recording& r = state_->recording;
    r.contentVersion = ContentVersion();
    r.fps = start.fps;
    r.seed = start.seed;
    r.width = start.width;
    r.height = start.height;
    r.fullStart = start.fullStart;
    r.clock = start.clock;
    r.language = Services::Device().SystemLanguage();
    r.server = start.server;
    CaptureProfile(r);
    if (!start.server.empty())
        Services::ProvideHttp(std::make_unique<RecordingHttpClient>(Services::TakeHttp(), state_));
}

SessionRecorder::~SessionRecorder() { *state_->alive_ = false; }

void SessionRecorder::BeginFrame(long long frame) { state_->frame = frame; }

void SessionRecorder::AddClockMove(double seconds) {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Clock;
    e.clockSeconds = seconds;
    state_->extra.push_back(e);
}

void SessionRecorder::AddFocus(bool lost) {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Focus;
    e.focusLost = lost;
    state_->extra.push_back(e);
}

void SessionRecorder::ScreenChanged() {
    if (state_->provableBefore >= 0) return;
    state_->provableBefore = state_->frame;
    TD_LOG_INFO("replay", "the screen changed size: runs from here on are not sent for proof");
}

void SessionRecorder::CaptureInput(const Input& input) {
    State& s = *state_;
    InputFrame f;
    f.frame = s.frame;
    for (const PointerEvent& e : input.queuedPointers()) {
        RecordedEvent r;
        r.finger = e.finger;
        r.phase = e.phase;
        r.position = e.position;
        f.events.push_back(r);
    }
    for (Key k : input.queuedKeys()) {
        RecordedEvent r;
        r.kind = RecordedEvent::Kind::Key;
        r.key = k;
        f.events.push_back(r);
    }
    for (RecordedEvent& e : s.extra) f.events.push_back(std::move(e));
    s.extra.clear();
    if (f.events.empty()) return;
    if (!s.recording.input.empty() && s.recording.input.back().frame == f.frame) {
        auto& events = s.recording.input.back().events;
        events.insert(events.end(), std::make_move_iterator(f.events.begin()), std::make_move_iterator(f.events.end()));
    } else {
        s.recording.input.push_back(std::move(f));
    }
}

void SessionRecorder::EndFrame() {
    State& s = *state_;
    s.tracker.AfterFrame(s.frame + 1, s.recording.runs);
    s.frame += 1;
}

Recording SessionRecorder::Finish() {
    State& s = *state_;
    Recording out = s.recording;
    out.frames = s.frame;
    out.runs = s.tracker.Banked(s.frame, s.recording.runs);
    // Anything that came after the last frame ran is not the session's.
    while (!out.input.empty() && out.input.back().frame >= out.frames) out.input.pop_back();
    return out;
}

void SessionRecorder::WaitForProofs(double seconds) {
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    while (state_->inFlight > 0 && std::chrono::steady_clock::now() < until) {
        Services::Http().Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int SessionRecorder::proofsSent() const { return state_->proofsSent; }
int SessionRecorder::proofsVerified() const { return state_->proofsVerified; }

ReplayHttpClient::ReplayHttpClient(const Recording& recording) : server_(recording.server) {
    long long order = 0;
    for (const InputFrame& f : recording.input)
        for (const RecordedEvent& e : f.events) {
            if (e.kind != RecordedEvent::Kind::Reply) continue;
            Kept k;
            k.frame = f.frame;
            k.order = order++;
            k.response.status = e.status;
            k.response.body = e.body;
            k.response.error = e.error;
            kept_.emplace(std::make_pair(e.request, e.ordinal), std::move(k));
        }
}

void ReplayHttpClient::Send(HttpRequest request, HttpCallback done) {
    const std::string key = RequestKey(request.url, server_);
    const long long ordinal = sent_[key]++;
    auto it = kept_.find({key, ordinal});
    if (it == kept_.end()) {
        ++unanswered_;
        return;
    }
    waiting_.push_back({std::move(it->second), std::move(done)});
    kept_.erase(it);
}

void ReplayHttpClient::Poll() {
    // In the order they arrived; an answer may send a request whose reply
    // came before the same frame, and that one is answered here too.
    for (;;) {
        auto next = waiting_.end();
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it)
            if (it->reply.frame <= frame_ && (next == waiting_.end() || it->reply.order < next->reply.order)) next = it;
        if (next == waiting_.end()) return;
        Waiting w = std::move(*next);
        waiting_.erase(next);
        if (w.done) w.done(std::move(w.reply.response));
    }
}

}  // namespace td
