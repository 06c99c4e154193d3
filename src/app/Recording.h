// Recordings of headless sessions: the touches the game read, frame by
// frame from the first frame, with everything the session depends on (the
// options that shaped it, the profile it started from, the data files'
// version). The game is deterministic, so playing the same touches from the
// same start gives the same runs, bit for bit: a recording proves its runs.
//
// The file is small and binary: a header, the profile's values, one entry
// per run (what it started with and what it banked), then the input as
// frame gaps and events, positions delta-encoded in eighths of a pixel, and
// a checksum of all of it at the end, so a cut or damaged file is refused
// instead of replaying into something else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/input/Input.h"
#include "platform/DeviceInfo.h"

namespace td {

class PreferenceStore;

// Refuse anything bigger outright (a 5-minute run is a few KiB).
inline constexpr size_t kMaxRecordingBytes = 1 << 20;
// Version 2 added the game server's replies, the window's focus and the
// device's language; version 1 files still replay.
inline constexpr uint32_t kRecordingVersion = 2;

// One input event of a frame, queued before that frame ran. A reply of the
// game server is input too: what it said, and the frame it arrived before,
// so a session that talked to a server replays without one.
struct RecordedEvent {
    enum class Kind : uint8_t { Pointer, Key, Clock, Reply, Focus };
    Kind kind = Kind::Pointer;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{};
    Key key = Key::Back;
    double clockSeconds = 0;  // Clock: how far the device's clock moved
    // Reply: the request it answers (its path on the game server, or the
    // whole address elsewhere, and how many such requests came before it),
    // and the answer. Pictures keep only their status.
    std::string request;
    long long ordinal = 0;
    int status = 0;
    std::string body, error;
    bool focusLost = false;  // Focus: the window lost the player's attention, or got it back
};

struct InputFrame {
    long long frame = 0;
    std::vector<RecordedEvent> events;
};

// One profile value as the game reads it (enciphered values in plain; they
// are enciphered again for the replaying device).
struct RecordedValue {
    std::string key;
    std::variant<int, std::string> value;
    bool enciphered = false;
};

// What one run started with and what it banked.
struct RecordedRun {
    long long startFrame = 0;  // the frame the run left the menu
    long long endFrame = 0;    // the frame it was banked (its final score and coins)
    long long score = 0;       // the banked score, rounded
    uint32_t scoreBits = 0;    // the exact score
    long long coins = 0;
    std::string hero, board, pet;
    // Upgrade levels: rocket, power, magnet, multiplier, cable, board.
    int upgrades[6] = {};
    // Stock at the start: coins, keys, hoverboards, head starts, score boosters.
    long long stock[5] = {};
};

struct Recording {
    uint32_t version = kRecordingVersion;
    uint64_t contentVersion = 0;
    int fps = 60;
    uint64_t seed = 1;
    int width = 480, height = 800;
    bool fullStart = false;
    LocalDateTime clock;
    std::string language = "English";  // the device's language
    std::string server;                // the game server's address ("" for none)
    long long frames = 0;              // frames the session ran
    // The device's profile was written on this device (else it reads as
    // another device's, as it did when recorded).
    bool sameDevice = true;
    std::vector<RecordedValue> profile;
    std::vector<RecordedRun> runs;
    std::vector<InputFrame> input;
};

// A hash of the game's data files (tracks, runners, clips, languages): runs
// recorded on other data do not replay.
uint64_t ContentVersion();

std::string EncodeRecording(const Recording& recording);
struct DecodedRecording {
    bool ok = false;
    Recording recording;
    std::string error;  // one line, when !ok
};
DecodedRecording DecodeRecording(std::string_view bytes);

// Reads a file of at most kMaxRecordingBytes.
DecodedRecording LoadRecording(const std::string& path);

// The profile's values as the game would read them on this device (call
// with the session's store and device in place, before the profile loads).
void CaptureProfile(Recording& recording);
// Fills an empty store with the recorded values for the headless device
// (FakeDevice's id), so the start-up reads them as the recorded session did.
void RestoreProfile(const Recording& recording, PreferenceStore& store, const std::string& deviceId);

}  // namespace td
