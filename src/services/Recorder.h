// The game's side of the screen recording: whether recording is possible
// (the platform's recorder reports it once, as its ready callback), whether
// a recorded video is there to share, and the glue that keeps the last
// seconds of every run while the menu's record button is on. The frames
// themselves are read and kept by the platform's recorder
// (platform/ScreenRecorder.h); the share-video buttons write them into the
// player's folder and offer the file.
#pragma once

#include <string>

#include "core/GameEnums.h"
#include "engine/scene/Component.h"

namespace td {

class Recorder : public Component {
    TD_COMPONENT(Recorder)
public:
    static Recorder* Instance;  // the one recorder, set at its creation

    bool isEnable = false;          // recording is possible
    bool isAvailableVideo = false;  // a recorded video is there to share
    std::string lastVideo;          // the last file written, for the dump and the player
    int videosSaved = 0;

    void Awake() override;
    void OnDestroy() override;
    // Each frame: keeps frames while a recorded run plays (not while the
    // clock stands still), and picks up a finished save.
    void Update() override;

    // A new recording: false while recording is not possible.
    bool StartRecord();
    // The recording service's two callbacks.
    void OnReadyForRecording(bool enabled);
    void OnUploadCompleted(const std::string& videoId);
    // The frames follow the run by themselves (kept while it plays, not
    // while it is paused or over), so pausing and stopping need nothing.
    bool PauseRecord() { return false; }
    bool ResumeRecord() { return false; }
    bool StopRecord() { return false; }
    // Writes the kept seconds into the player's folder; the file is offered
    // when it is written (OnUploadCompleted). False when there is nothing
    // to write or a write is still running.
    bool ShareRecord();

private:
    StatusGame lastStatus_ = StatusGame::menu;
    bool recordingRun_ = false;
};

}  // namespace td
