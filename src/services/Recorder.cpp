#include "services/Recorder.h"

#include <cstdio>

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/loop/Time.h"
#include "platform/Services.h"
#include "ui/PageMainGame.h"

namespace td {

Recorder* Recorder::Instance = nullptr;

namespace {

// A name for the file from the device's local time: one a second at most,
// which is more than a player shares.
std::string Stamp() {
    const LocalDateTime t = Services::Device().Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return buf;
}

bool PlayingNow() {
    const StatusGame s = Modules::statusGame;
    return (s == StatusGame::play || s == StatusGame::bonusEffect || s == StatusGame::flyScene) &&
           Time::timeScale() > 0;
}

void RegisterDump() {
    static bool done = false;
    if (done) return;
    done = true;
    StateDump::AddSection("recording", [] {
        const ScreenRecorder& r = Services::Recorder();
        const Recorder* rec = Recorder::Instance;
        const PageMainGame* page = PageMainGame::Main();
        return nlohmann::json{{"recording",
                               {{"isEnable", rec && rec->isEnable},
                                {"isAvailableVideo", rec && rec->isAvailableVideo},
                                {"statusRecord", page ? page->statusRecord : 0},
                                {"capturing", r.capturing()},
                                {"frames", r.frameCount()},
                                {"videosSaved", rec ? rec->videosSaved : 0},
                                {"lastVideo", rec ? rec->lastVideo : std::string()}}}};
    });
}

}  // namespace

void Recorder::Awake() {
    Instance = this;
    RegisterDump();
    // The platform's recorder knows at once whether it can record.
    OnReadyForRecording(Services::Recorder().available());
}

void Recorder::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    Services::Recorder().SetCapturing(false);
}

bool Recorder::StartRecord() {
    if (!isEnable) return false;
    Services::Recorder().Begin();
    isAvailableVideo = true;
    return true;
}

void Recorder::OnReadyForRecording(bool enabled) { isEnable = enabled; }

void Recorder::OnUploadCompleted(const std::string& videoId) {
    isAvailableVideo = false;
    lastVideo = videoId;
    ++videosSaved;
    // The file is the player's to post: it opens in the platform's viewer.
    Services::WebBrowser().OpenUrl("file://" + videoId);
    if (PageMainGame* page = PageMainGame::Main()) page->RefreshShareVideoButtons();
}

bool Recorder::ShareRecord() {
    ScreenRecorder& r = Services::Recorder();
    if (!isEnable || r.folder.empty()) return false;
    return r.Save(r.folder, Stamp());
}

void Recorder::Update() {
    ScreenRecorder& r = Services::Recorder();
    const PageMainGame* page = PageMainGame::Main();
    const bool on = page && page->statusRecord == 1;
    // A run begins (the intro hands over): its recording starts afresh. A
    // second chance goes on with the same one, crash included.
    if (Modules::statusGame == StatusGame::play && lastStatus_ == StatusGame::start)
        recordingRun_ = on && StartRecord();
    if (Modules::statusGame == StatusGame::menu) recordingRun_ = false;
    lastStatus_ = Modules::statusGame;
    r.SetCapturing(isEnable && on && recordingRun_ && PlayingNow());
    if (std::optional<RecordingSaved> saved = r.Poll()) {
        if (saved->ok)
            OnUploadCompleted(saved->path);
        else
            TD_LOG_WARN("recording", "the recording could not be written to %s", saved->path.c_str());
    }
}

}  // namespace td
