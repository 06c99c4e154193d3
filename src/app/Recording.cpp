/*
 * Packs a recorded session into a compact, checksummed byte string and unpacks it again, and
 * carries the player's profile from the preference store into a recording and back.
 * EncodeRecording and DecodeRecording must walk the same fields in the same order, because the
 * bytes hold no field names. Writer and Reader supply the matching number and text formats.
 * CaptureProfile reads the profile with this device's key, and RestoreProfile enciphers it again
 * for the device that will play it.
 */
#include "app/Recording.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "core/Profile.h"
#include "core/SaveLoadData.h"
#include "core/StoreSettings.h"
#include "engine/core/BitCast.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/ProfileLoad.h"

namespace td {

namespace {

constexpr char kMagic[4] = {'T', 'D', 'R', 'P'};
// Positions are kept in eighths of a pixel when they are exactly that; any
// other value is kept whole (a flag in the event's first byte).
constexpr float kPositionSteps = 8;
// The top bit of a pointer event's first byte. Bits 0 to 2 hold the phase and bits 3 to 6 the
// finger, so it is the one bit left.
constexpr uint8_t kRawPosition = 0x80;
constexpr long long kMaxCount = 1 << 22;

// Passing an earlier result as h continues that hash, as if the two texts were joined. Existing
// recordings are checked with these exact constants, so changing either would make them read as
// damaged.
uint64_t Fnv1a(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Builds the bytes with shifts, not memory copies, so the result does not depend on the machine's
// byte order.
class Writer {
public:
    void Byte(uint8_t b) { out_.push_back(static_cast<char>(b)); }
    // Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
    // 0x02. Values below 128 take one byte, and the largest 64-bit value takes ten.
    void Unsigned(uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<uint8_t>(v));
    }
    // Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
    // become 0, 1, 2, 3. A plain cast would make -1 ten bytes long.
    void Signed(long long v) { Unsigned((static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63)); }
    void Fixed32(uint32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Fixed64(uint64_t v) {
        for (int i = 0; i < 8; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Text(std::string_view s) {
        Unsigned(s.size());
        out_.append(s);
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

// Every read checks the bounds; the first failure sticks and names itself.
class Reader {
public:
    // Keeps only a view, so the bytes must outlive the Reader.
    explicit Reader(std::string_view in) : in_(in) {}
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool AtEnd() const { return pos_ >= in_.size(); }
    // Later failures are mostly consequences of the first, so only the first message is kept.
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
    }
    // Past the end it returns 0 and does not move, so callers may read several fields and test
    // ok() afterwards.
    uint8_t Byte() {
        if (pos_ >= in_.size()) {
            Fail("the recording ends too early");
            return 0;
        }
        return static_cast<uint8_t>(in_[pos_++]);
    }
    // Stops at the first byte without the high bit. The shift reaches 63 on the tenth byte, and if
    // that one still asks for more, the number is refused. After an earlier failure the result is
    // 0.
    uint64_t Unsigned() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = Byte();
            if (!ok()) return 0;
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail("a number in the recording is too long");
        return 0;
    }
    // Undoes Writer::Signed: 3 gives 1 ^ -1, which is -2.
    long long Signed() {
        const uint64_t u = Unsigned();
        return static_cast<long long>(u >> 1) ^ -static_cast<long long>(u & 1);
    }
    // A count or index that must lie in [0, max].
    long long Count(long long max, const char* what) {
        // Compared while still unsigned; converted first, a huge value could turn negative and
        // pass the limit. After an earlier failure this returns 0, so a loop bounded by it does
        // not run.
        const uint64_t v = Unsigned();
        if (v > static_cast<uint64_t>(max)) {
            Fail(std::string("the recording's ") + what + " is out of range");
            return 0;
        }
        return static_cast<long long>(v);
    }
    uint32_t Fixed32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
        return v;
    }
    uint64_t Fixed64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    std::string Text(size_t max) {
        const size_t n = static_cast<size_t>(Count(static_cast<long long>(max), "text length"));
        if (!ok()) return {};
        // Comparing with the bytes that remain avoids the overflow pos_ + n could have, and it
        // happens before the string is allocated.
        if (in_.size() - pos_ < n) {
            Fail("the recording ends too early");
            return {};
        }
        std::string s(in_.substr(pos_, n));
        pos_ += n;
        return s;
    }

private:
    std::string_view in_;
    size_t pos_ = 0;
    std::string error_;
};

// A position in eighths of a pixel, when it is exactly that.
std::optional<long long> Steps(float v) {
    // 12.375 gives 99 steps, while 12.3 is not a whole number of eighths and gives nothing. The
    // product is taken in double, where a float times 8 is exact.
    const double scaled = static_cast<double>(v) * kPositionSteps;
    if (!std::isfinite(scaled) || std::fabs(scaled) > 1e9) return std::nullopt;
    const double whole = std::round(scaled);
    if (whole != scaled) return std::nullopt;
    // DecodeRecording divides by the same step, so this check makes sure the reader gets back
    // exactly the float that was recorded.
    if (static_cast<float>(whole / kPositionSteps) != v) return std::nullopt;
    if (v == 0 && std::signbit(v)) return std::nullopt;  // -0 is kept whole
    return static_cast<long long>(whole);
}

}  // namespace

uint64_t ContentVersion() {
    // Computed on the first call and kept for the life of the process, so assets changed later do
    // not alter it.
    static const uint64_t version = [] {
        namespace fs = std::filesystem;
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(TD_ASSETS_DIR, ec); !ec && it != fs::end(it); it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path());
        // Directory iteration has no fixed order; unsorted, the same assets could hash differently
        // on two machines.
        std::sort(files.begin(), files.end());
        uint64_t h = Fnv1a("tarvelo-content");
        for (const fs::path& file : files) {
            // The path is taken relative to the assets folder and with forward slashes, so where
            // the folder lies does not matter. Renaming a file changes the version even when its
            // bytes stay the same.
            h = Fnv1a(fs::relative(file, TD_ASSETS_DIR, ec).generic_string(), h);
            std::ifstream in(file, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // The size goes in before the contents, because a chained hash does not otherwise show
            // where one file ends and the next path begins.
            h = Fnv1a(bytes, Fnv1a(std::to_string(bytes.size()), h));
        }
        return h;
    }();
    return version;
}

// Nothing is checked here: the limits are those DecodeRecording applies, and a value outside them
// yields bytes it will refuse. Input frames must be in rising order, each number once and below
// r.frames.
std::string EncodeRecording(const Recording& r) {
    Writer w;
    for (char c : kMagic) w.Byte(static_cast<uint8_t>(c));
    w.Unsigned(r.version);
    w.Fixed64(r.contentVersion);
    w.Unsigned(static_cast<uint64_t>(r.fps));
    w.Fixed64(r.seed);
    w.Unsigned(static_cast<uint64_t>(r.width));
    w.Unsigned(static_cast<uint64_t>(r.height));
    // Bit 0 is fullStart and bit 1 is sameDevice; the decoder tests the same two bits.
    w.Byte(static_cast<uint8_t>((r.fullStart ? 1 : 0) | (r.sameDevice ? 2 : 0)));
    // A negative part cast to unsigned would become an enormous number, so it is written as 0.
    for (int v :
         {r.clock.year, r.clock.month, r.clock.day, r.clock.hour, r.clock.minute, r.clock.second, r.clock.millisecond})
        w.Unsigned(static_cast<uint64_t>(std::max(v, 0)));
    w.Unsigned(static_cast<uint64_t>(r.frames));
    // The language and the server came with version 2; an older recording
    // written again keeps its own layout, as its reader expects.
    if (r.version >= 2) {
        w.Text(r.language);
        w.Text(r.server);
    }

    w.Unsigned(r.profile.size());
    for (const RecordedValue& v : r.profile) {
        w.Text(v.key);
        // The byte after the key names the value's kind: 0 a number, 1 a text, 2 a text whose
        // enciphered copy RestoreProfile must make again.
        if (const int* i = std::get_if<int>(&v.value)) {
            w.Byte(0);
            w.Signed(*i);
        } else {
            w.Byte(v.enciphered ? 2 : 1);
            w.Text(std::get<std::string>(v.value));
        }
    }

    w.Unsigned(r.runs.size());
    for (const RecordedRun& run : r.runs) {
        w.Unsigned(static_cast<uint64_t>(run.startFrame));
        // The end is stored as a length: a run from frame 100 to 460 is written as 100 and 360.
        // endFrame must not lie before startFrame.
        w.Unsigned(static_cast<uint64_t>(run.endFrame - run.startFrame));
        w.Signed(run.score);
        w.Fixed32(run.scoreBits);
        w.Signed(run.coins);
        w.Text(run.hero);
        w.Text(run.board);
        w.Text(run.pet);
        // No count is written for upgrades or stock, so the number of elements in each is part of
        // the format. Changing it would shift everything that follows.
        for (int u : run.upgrades) w.Signed(u);
        for (long long s : run.stock) w.Signed(s);
    }

    // The input: the gap since the last frame with events, then the events,
    // each position as the change from the one before.
    w.Unsigned(r.input.size());
    long long lastFrame = 0;
    // The last position carries over from frame to frame and is shared by all fingers. The decoder
    // has to update its own pair at exactly the same events.
    long long lastX = 0, lastY = 0;
    for (const InputFrame& f : r.input) {
        // Events on frames 10 and 12 are written with gaps 10 and 2.
        w.Unsigned(static_cast<uint64_t>(f.frame - lastFrame));
        lastFrame = f.frame;
        w.Unsigned(f.events.size());
        for (const RecordedEvent& e : f.events) {
            switch (e.kind) {
                case RecordedEvent::Kind::Pointer: {
                    const auto x = Steps(e.position.x), y = Steps(e.position.y);
                    // Finger 2 in phase 1 gives 1 | 2 << 3, which is 0x11. The low three bits tell
                    // events apart, with 5, 6 and 7 used for the other kinds, so a phase has to
                    // stay below 5.
                    const uint8_t head = static_cast<uint8_t>(static_cast<int>(e.phase) | ((e.finger & 0xf) << 3));
                    if (x && y && e.finger >= 0 && e.finger < 16) {
                        w.Byte(head);
                        // Moving from x = 100 to 101.5 is a step from 800 to 812, so the change of
                        // 12 fits in one byte.
                        w.Signed(*x - lastX);
                        w.Signed(*y - lastY);
                        lastX = *x;
                        lastY = *y;
                    } else {
                        // The finger follows in full here, because the four bits in the head
                        // cannot hold one outside 0 to 15. lastX and lastY stay as they were, and
                        // the decoder leaves its own alone too.
                        w.Byte(head | kRawPosition);
                        w.Signed(e.finger);
                        w.Fixed32(BitCast<uint32_t>(e.position.x));
                        w.Fixed32(BitCast<uint32_t>(e.position.y));
                    }
                    break;
                }
                case RecordedEvent::Kind::Key:
                    // The key sits in bits 3 to 6, which leaves room for indexes 0 to 15.
                    w.Byte(static_cast<uint8_t>(5 | (static_cast<int>(e.key) << 3)));
                    break;
                case RecordedEvent::Kind::Clock:
                    w.Byte(6);
                    w.Fixed64(BitCast<uint64_t>(e.clockSeconds));
                    break;
                case RecordedEvent::Kind::Reply:
                    w.Byte(7);
                    w.Text(e.request);
                    w.Unsigned(static_cast<uint64_t>(e.ordinal));
                    w.Signed(e.status);
                    w.Text(e.body);
                    w.Text(e.error);
                    break;
                case RecordedEvent::Kind::Focus:
                    // All eight values of the low three bits are taken, so a focus change shares 7
                    // with a reply and differs in the bits above: 0x0f for focus gained, 0x17 for
                    // focus lost, against a plain 0x07.
                    w.Byte(static_cast<uint8_t>(7 | (e.focusLost ? 0x10 : 0x08)));
                    break;
            }
        }
    }
    // The sum covers everything before it, the magic included, and takes the last eight bytes.
    const uint64_t sum = Fnv1a(w.bytes());
    w.Fixed64(sum);
    return std::move(w.bytes());
}

// Sets ok only at the very end. On failure the recording may be partly filled, so callers must
// test ok before using it.
DecodedRecording DecodeRecording(std::string_view bytes) {
    DecodedRecording d;
    if (bytes.size() > kMaxRecordingBytes) {
        d.error = "the recording is larger than " + std::to_string(kMaxRecordingBytes) + " bytes";
        return d;
    }
    // The length is tested first: with at least 12 bytes, neither the comparison nor cutting off
    // the eight checksum bytes can run outside the data.
    if (bytes.size() < sizeof kMagic + 8 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin())) {
        d.error = "not a recording";
        return d;
    }
    // The checksum first: a cut or changed file says so instead of
    // failing somewhere in the middle.
    const std::string_view body = bytes.substr(0, bytes.size() - 8);
    Reader tail(bytes.substr(bytes.size() - 8));
    if (tail.Fixed64() != Fnv1a(body)) {
        d.error = "the recording is damaged or cut short (its checksum does not match)";
        return d;
    }
    Reader in(body.substr(sizeof kMagic));
    Recording& r = d.recording;
    r.version = static_cast<uint32_t>(in.Unsigned());
    // The version decides the layout of what follows, so an unknown one stops here. If the number
    // itself could not be read, the Reader holds the error and it is reported at the end.
    if (in.ok() && (r.version < 1 || r.version > kRecordingVersion)) {
        d.error = "recording version " + std::to_string(r.version) + " is not known (this game reads version " +
                  std::to_string(kRecordingVersion) + ")";
        return d;
    }
    r.contentVersion = in.Fixed64();
    r.fps = static_cast<int>(in.Count(1000, "frame rate"));
    // Count accepts 0, so fields that must be at least 1 need a second check.
    if (in.ok() && r.fps < 1) in.Fail("the recording's frame rate is out of range");
    r.seed = in.Fixed64();
    r.width = static_cast<int>(in.Count(16384, "screen width"));
    r.height = static_cast<int>(in.Count(16384, "screen height"));
    if (in.ok() && (r.width < 1 || r.height < 1)) in.Fail("the recording's screen size is out of range");
    const uint8_t flags = in.Byte();
    r.fullStart = flags & 1;
    r.sameDevice = flags & 2;
    r.clock.year = static_cast<int>(in.Count(9999, "clock"));
    r.clock.month = static_cast<int>(in.Count(12, "clock"));
    r.clock.day = static_cast<int>(in.Count(31, "clock"));
    r.clock.hour = static_cast<int>(in.Count(23, "clock"));
    r.clock.minute = static_cast<int>(in.Count(59, "clock"));
    r.clock.second = static_cast<int>(in.Count(60, "clock"));
    r.clock.millisecond = static_cast<int>(in.Count(999, "clock"));
    if (in.ok() && (r.clock.year < 1 || r.clock.month < 1 || r.clock.day < 1))
        in.Fail("the recording's clock is out of range");
    // Run starts, run lengths and frame gaps are limited by this number in turn. At 2^40 or less,
    // the sums below stay far from the limit of long long.
    r.frames = in.Count(1ll << 40, "frame count");
    // A version 1 file has neither field, and both keep their defaults.
    if (r.version >= 2) {
        r.language = in.Text(64);
        r.server = in.Text(1024);
    }

    const long long values = in.Count(4096, "profile size");
    // Testing in.ok() on each pass ends the loop at the first failure, so a damaged count cannot
    // fill the list with empty entries.
    for (long long i = 0; in.ok() && i < values; ++i) {
        RecordedValue v;
        v.key = in.Text(256);
        const uint8_t kind = in.Byte();
        if (kind == 0)
            v.value = static_cast<int>(std::clamp<long long>(in.Signed(), INT32_MIN, INT32_MAX));
        else if (kind == 1 || kind == 2) {
            v.value = in.Text(64 * 1024);
            v.enciphered = kind == 2;
        } else
            in.Fail("a profile value of an unknown kind");
        r.profile.push_back(std::move(v));
    }

    const long long runs = in.Count(100000, "run count");
    for (long long i = 0; in.ok() && i < runs; ++i) {
        RecordedRun run;
        run.startFrame = in.Count(r.frames, "run start");
        run.endFrame = run.startFrame + in.Count(r.frames, "run length");
        // Start and length can each pass alone and still be wrong together: in 400 frames, start
        // 100 and length 360 would end at 460.
        if (in.ok() && run.endFrame > r.frames) in.Fail("a run ends after the recording does");
        run.score = in.Signed();
        run.scoreBits = in.Fixed32();
        run.coins = in.Signed();
        run.hero = in.Text(64);
        run.board = in.Text(64);
        run.pet = in.Text(64);
        for (int& u : run.upgrades) u = static_cast<int>(std::clamp<long long>(in.Signed(), INT32_MIN, INT32_MAX));
        for (long long& s : run.stock) s = in.Signed();
        r.runs.push_back(std::move(run));
    }

    const long long frames = in.Count(kMaxCount, "input size");
    long long frame = 0, lastX = 0, lastY = 0;
    for (long long i = 0; in.ok() && i < frames; ++i) {
        InputFrame f;
        frame += in.Count(r.frames, "frame gap");
        // Frames must rise strictly. The first gap may be 0, for input on frame 0, but a later gap
        // of 0 would name the same frame twice. Failing here also ends the loop before the sum can
        // grow further.
        if (in.ok() && (frame >= r.frames || (i > 0 && frame == r.input.back().frame)))
            in.Fail("input for a frame outside the recording");
        f.frame = frame;
        const long long events = in.Count(4096, "event count");
        for (long long k = 0; in.ok() && k < events; ++k) {
            RecordedEvent e;
            const uint8_t head = in.Byte();
            const int kind = head & 7;
            if (kind <= static_cast<int>(TouchPhase::Canceled)) {
                e.kind = RecordedEvent::Kind::Pointer;
                e.phase = static_cast<TouchPhase>(kind);
                // These values are absolute, and the running position is not touched, just as in
                // the encoder.
                if (head & kRawPosition) {
                    e.finger = static_cast<int>(std::clamp<long long>(in.Signed(), INT32_MIN, INT32_MAX));
                    e.position.x = BitCast<float>(in.Fixed32());
                    e.position.y = BitCast<float>(in.Fixed32());
                } else {
                    e.finger = (head >> 3) & 0xf;
                    // Steps from the last position; a file that steps past
                    // any screen is damaged (and must not overflow the sum).
                    if (__builtin_add_overflow(lastX, in.Signed(), &lastX) ||
                        __builtin_add_overflow(lastY, in.Signed(), &lastY))
                        in.Fail("a touch position out of range");
                    e.position = {static_cast<float>(static_cast<double>(lastX) / kPositionSteps),
                                  static_cast<float>(static_cast<double>(lastY) / kPositionSteps)};
                }
            } else if (kind == 5) {
                const int key = (head >> 3) & 0xf;
                // Four bits can name more keys than exist, so the index is checked against
                // Key::Count; the failure discards the whole recording.
                if (key >= static_cast<int>(Key::Count)) in.Fail("an unknown key in the recording");
                e.kind = RecordedEvent::Kind::Key;
                e.key = static_cast<Key>(key);
            } else if (kind == 7 && r.version >= 2 && head == 7) {
                // Replies and focus changes are accepted only from version 2 on. In a version 1
                // file the same bytes fall through to the unknown event.
                e.kind = RecordedEvent::Kind::Reply;
                e.request = in.Text(2048);
                e.ordinal = in.Count(kMaxCount, "request count");
                const long long status = in.Signed();
                if (in.ok() && (status < 0 || status > 999)) in.Fail("a reply status out of range");
                e.status = static_cast<int>(status);
                e.body = in.Text(kMaxRecordingBytes);
                e.error = in.Text(1024);
            } else if (kind == 7 && r.version >= 2 && (head == 0x0f || head == 0x17)) {
                e.kind = RecordedEvent::Kind::Focus;
                e.focusLost = head == 0x17;
            } else if (kind == 6) {
                e.kind = RecordedEvent::Kind::Clock;
                e.clockSeconds = BitCast<double>(in.Fixed64());
                // The eight bytes can hold any bit pattern, NaN and infinity included, and the
                // size comparison alone would let NaN through.
                if (!std::isfinite(e.clockSeconds) || std::fabs(e.clockSeconds) > 1e10)
                    in.Fail("a clock move out of range in the recording");
            } else {
                in.Fail("an unknown event in the recording");
            }
            f.events.push_back(e);
        }
        r.input.push_back(std::move(f));
    }
    // Bytes left over mean that the counts and the contents disagree, even though the checksum
    // matched.
    if (in.ok() && !in.AtEnd()) in.Fail("the recording has bytes after its end");
    if (!in.ok()) {
        d.error = in.error();
        return d;
    }
    d.ok = true;
    return d;
}

DecodedRecording LoadRecording(const std::string& path) {
    DecodedRecording d;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        d.error = "cannot read the recording '" + path + "'";
        return d;
    }
    // Tested before reading, so an oversized file is never loaded into memory.
    if (std::filesystem::file_size(path, ec) > kMaxRecordingBytes) {
        d.error = "the recording '" + path + "' is larger than " + std::to_string(kMaxRecordingBytes) + " bytes";
        return d;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Catches a file that could not be opened. An empty one passes and is then refused by
    // DecodeRecording as "not a recording".
    if (!in) {
        d.error = "cannot read the recording '" + path + "'";
        return d;
    }
    d = DecodeRecording(bytes.str());
    if (!d.ok) d.error = path + ": " + d.error;
    return d;
}

// Needs the session's preference store and device to be in Services already. It records the values
// as the start-up will read them.
void CaptureProfile(Recording& recording) {
    PreferenceStore& store = Services::Preferences();
    DeviceInfo& device = Services::Device();
    const std::string idKey(ProfileKeys::SaveDeviceId);
    const std::string copySuffix(StoreSettings::kCopySuffix);
    // The id the start-up will read the values with (a lost id file gets
    // the profile's own id back).
    const std::string id = device.DeviceId();
    const std::string remembered = store.GetString(idKey);
    std::string readWith = id;
    recording.sameDevice = remembered.empty() || remembered == id;
    // A well-formed remembered id beside a newly made device id means the id file was lost, not
    // that the profile came from elsewhere. The old id then supplies the key, and the profile
    // counts as this device's.
    if (!recording.sameDevice && IsDeviceIdText(remembered) && device.IdOrigin() == DeviceIdOrigin::New) {
        readWith = remembered;
        recording.sameDevice = true;
    }
    // LoadData deciphers with this shared key, so it is swapped for the loop and put back at the
    // end. A return added in between would leave the wrong key in place.
    const std::string keep = SaveLoadData::khoaBiMat;
    SaveLoadData::khoaBiMat = KeyFromDeviceId(readWith);
    const std::vector<std::string> keys = store.Keys();
    // The binary search relies on store.Keys() returning the keys in sorted order.
    const auto has = [&](const std::string& k) { return std::binary_search(keys.begin(), keys.end(), k); };
    recording.profile.clear();
    // Without a remembered id the start-up writes this device's; with one
    // from another device, it keeps the values unreadable. Which device that
    // was does not matter, and a recording travels: it never carries an id.
    if (!remembered.empty() && !recording.sameDevice)
        recording.profile.push_back({idKey, std::string("another-device"), false});
    // Passed as the default to GetString: getting it back means the key holds no text, and the
    // value is read as a number instead. The leading control byte keeps it apart from ordinary
    // text.
    static const std::string kNotText = std::string("\x01not-text", 9);
    for (const std::string& key : keys) {
        if (key == idKey) continue;
        // Only a key whose base key also exists is skipped as a copy. One that merely ends in the
        // suffix is recorded as a value of its own.
        if (key.size() > copySuffix.size() && key.ends_with(copySuffix) &&
            has(key.substr(0, key.size() - copySuffix.size())))
            continue;  // the enciphered copy of the value before it
        RecordedValue v;
        v.key = key;
        // A value and its copy become one entry marked enciphered, from which RestoreProfile
        // writes both again.
        if (has(key + copySuffix)) {
            v.enciphered = true;
            v.value = SaveLoadData::LoadData(key, true);
        } else if (store.GetString(key, kNotText) == kNotText) {
            v.value = store.GetInt(key);
        } else {
            v.value = store.GetString(key);
        }
        recording.profile.push_back(std::move(v));
    }
    SaveLoadData::khoaBiMat = keep;
}

// deviceId must be the id the replayed session will run with, since the enciphered copies are made
// with its key. Nothing is cleared first, so the store should be empty if it is to match the
// recording.
void RestoreProfile(const Recording& recording, PreferenceStore& store, const std::string& deviceId) {
    const std::string idKey(ProfileKeys::SaveDeviceId);
    const std::string key = KeyFromDeviceId(deviceId);
    bool hasId = false;
    for (const RecordedValue& v : recording.profile) {
        if (const int* i = std::get_if<int>(&v.value)) {
            store.SetInt(v.key, *i);
            continue;
        }
        const std::string& text = std::get<std::string>(v.value);
        // The id key is in the list only when CaptureProfile found another device's profile. Its
        // placeholder must stay, so that the start-up again treats the values as foreign.
        hasId |= v.key == idKey;
        store.SetString(v.key, text);
        if (v.enciphered)
            store.SetString(v.key + std::string(StoreSettings::kCopySuffix), SaveLoadData::MaHoaVigenere(text, key));
    }
    // A profile of this device remembers its id; a new one remembers none.
    if (!hasId && recording.sameDevice && !recording.profile.empty()) store.SetString(idKey, deviceId);
    store.Save();
}

}  // namespace td
