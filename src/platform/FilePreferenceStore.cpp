/*
 * Keeps preferences in a map in memory and commits the whole map to one checksummed file. The
 * constructor loads the file into values_; getters and setters touch only that map, and Save
 * writes it out when it differs from committed_, the last state known to be on disk. A commit goes
 * to a scratch file, is synced and then renamed over the old one, so a reader finds either the old
 * store or the new one. A damaged file is moved aside instead of overwritten, and when the path
 * cannot be used the store works in memory alone.
 */
#include "platform/FilePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace td {

namespace {

constexpr const char* kCat = "prefs";
// "TDPREF", a format version, a newline: a file of another kind (or one
// that went through a text-mode copy) fails at once.
constexpr char kMagic[8] = {'T', 'D', 'P', 'R', 'E', 'F', '1', '\n'};
// These numbers are stored in the file; changing them would make existing files decode wrongly.
constexpr uint8_t kKindInt = 0;
constexpr uint8_t kKindText = 1;
// As the SQLite store: a runaway value is refused when it is set, and a
// file larger than any store we write is not read at all.
constexpr size_t kMaxBytes = size_t(1) << 24;
constexpr size_t kMaxFile = size_t(1) << 26;

// Standard reflected CRC-32 over the first `length` bytes, which must not exceed the string's
// size. The separate length lets Decode leave out the stored checksum at the end.
uint32_t Crc32(const std::string& bytes, size_t length) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight shifts, one per bit. Entry 128 moves down to 1 in seven steps, and the eighth
            // turns it into 0xedb88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < length; ++i) c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Lowest byte first on every machine: 0x01020304 is stored as 04 03 02 01. Reader::U32 is its
// counterpart.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads forward through the file's bytes; every read checks what is left.
struct Reader {
    // Only a reference, so the string must outlive the Reader. pos never passes end; the checks
    // subtract instead of adding, so a huge length from the file cannot wrap around.
    const std::string& bytes;
    size_t pos = 0, end = 0;
    bool U32(uint32_t& v) {
        if (end - pos < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(bytes[pos + i])) << (8 * i);
        pos += 4;
        return true;
    }
    bool U8(uint8_t& v) {
        if (end - pos < 1) return false;
        v = static_cast<uint8_t>(bytes[pos++]);
        return true;
    }
    // A length followed by that many bytes. On failure pos may already stand past the length, so
    // the caller has to give up on the whole read.
    bool Bytes(std::string& s) {
        uint32_t n = 0;
        if (!U32(n) || end - pos < n) return false;
        s.assign(bytes, pos, n);
        pos += n;
        return true;
    }
};

// The constructor treats the two failures differently: a file that is too large is moved aside,
// one that cannot be read stays where it is.
enum class ReadResult { Ok, TooLarge, Failed };

ReadResult ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadResult::Failed;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0) return ReadResult::Failed;
    // Checked before the buffer is allocated.
    if (static_cast<uint64_t>(size) > kMaxFile) return ReadResult::TooLarge;
    in.seekg(0);
    out.assign(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(out.data(), size)) return ReadResult::Failed;
    return ReadResult::Ok;
}

// Writes bytes to path and makes sure they reached the disk before it
// returns true.
// On failure `problem` says whether the disk was full or refused the write.
bool WriteDurably(const std::string& path, const std::string& bytes, StoreProblem& problem) {
    // Cleared so that an ENOSPC from some earlier call is not mistaken for the reason of this
    // failure.
    errno = 0;
    FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f != nullptr;
    if (f) {
        // From here on each step runs even if the one before failed, because `ok` stands last in
        // the condition; the file is therefore closed in every case.
        ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        ok = std::fflush(f) == 0 && ok;
        ok = fsync(fileno(f)) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    // Any cause other than a full disk or quota is reported as ReadOnly. On success `problem`
    // keeps its old value.
    if (!ok) problem = errno == ENOSPC || errno == EDQUOT ? StoreProblem::Full : StoreProblem::ReadOnly;
    return ok;
}

// The rename itself is only durable once the folder is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const std::string dir = folder.empty() ? std::string(".") : folder.string();
    int fd = open(dir.c_str(), O_RDONLY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

// Layout: magic, entry count, the entries, checksum. An entry is key length, key, kind byte, then
// the int or a length and text. A single key "ab" with an int takes 4 + 2 + 1 + 4 = 11 bytes, and
// the file 8 + 4 + 11 + 4 = 27. The map is sorted, so equal stores give equal bytes.
std::string FilePreferenceStore::Encode(const std::map<std::string, PreferenceValue>& values) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, static_cast<uint32_t>(values.size()));
    for (const auto& [key, value] : values) {
        PutU32(out, static_cast<uint32_t>(key.size()));
        out += key;
        if (const int* i = std::get_if<int>(&value)) {
            out.push_back(static_cast<char>(kKindInt));
            PutU32(out, static_cast<uint32_t>(*i));
        } else {
            const std::string& s = std::get<std::string>(value);
            out.push_back(static_cast<char>(kKindText));
            PutU32(out, static_cast<uint32_t>(s.size()));
            out += s;
        }
    }
    // The checksum is computed before it is appended, so it covers everything in front of it, the
    // magic included.
    PutU32(out, Crc32(out, out.size()));
    return out;
}

// All or nothing: `out` is emptied first and filled only once every check has passed; otherwise
// `why` names the reason. Zero bytes are refused here, so the constructor deals with an empty file
// itself.
bool FilePreferenceStore::Decode(const std::string& bytes, std::map<std::string, PreferenceValue>& out,
                                 std::string& why) {
    out.clear();
    // The smallest store is 16 bytes: 8 of magic, 4 of count, 4 of checksum. Past this check the
    // reads of the checksum and the count cannot fail.
    if (bytes.size() < sizeof kMagic + 8 || bytes.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0) {
        why = "not a preferences file";
        return false;
    }
    Reader crc{bytes, bytes.size() - 4, bytes.size()};
    uint32_t stored = 0;
    crc.U32(stored);
    if (stored != Crc32(bytes, bytes.size() - 4)) {
        why = "checksum mismatch";
        return false;
    }
    // Ends before the checksum, so no entry can run into it.
    Reader r{bytes, sizeof kMagic, bytes.size() - 4};
    uint32_t count = 0;
    r.U32(count);
    std::map<std::string, PreferenceValue> values;
    // The count is not used to reserve memory; one that is too high ends at the first entry cut
    // short.
    for (uint32_t i = 0; i < count; ++i) {
        std::string key;
        uint8_t kind = 0;
        if (!r.Bytes(key) || !r.U8(kind)) {
            why = "entry " + std::to_string(i) + " is cut short";
            return false;
        }
        PreferenceValue value;
        if (kind == kKindInt) {
            uint32_t v = 0;
            if (!r.U32(v)) {
                why = "entry " + std::to_string(i) + " is cut short";
                return false;
            }
            // Undoes the cast in Encode: -1 is stored as 0xffffffff and comes back as -1.
            value = static_cast<int>(v);
        } else if (kind == kKindText) {
            std::string s;
            if (!r.Bytes(s)) {
                why = "entry " + std::to_string(i) + " is cut short";
                return false;
            }
            value = std::move(s);
        } else {
            why = "entry " + std::to_string(i) + " has an unknown kind";
            return false;
        }
        // Encode writes from a map, so a repeated key cannot come from it.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            why = "a key appears twice";
            return false;
        }
    }
    if (r.pos != r.end) {
        why = "bytes after the last entry";
        return false;
    }
    out = std::move(values);
    return true;
}

// Decides whether this run may write the file at all. Conditions are tested from the path itself
// to its folder and then its content, and the first that fails supplies the logged reason.
FilePreferenceStore::FilePreferenceStore(std::string path) : path_(std::move(path)) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    std::string why;
    if (path_.empty() || fs::is_directory(path_, ec)) {
        why = "the path is a directory";
    } else if (!parent.empty() && !fs::is_directory(parent, ec)) {
        why = "its folder cannot be made";
    } else if (access(parent.empty() ? "." : parent.c_str(), W_OK) != 0) {
        why = "its folder is not writable";
    } else if (!fs::exists(path_, ec)) {
        persistent_ = true;  // a first start
    } else {
        std::string bytes;
        const ReadResult read = ReadWholeFile(path_, bytes);
        // The file may be intact, so it is neither moved nor replaced; persistent_ keeps Save away
        // from it.
        if (read == ReadResult::Failed) {
            why = "it cannot be read";
        } else {
            // Stands when ReadWholeFile says TooLarge, as Decode is not called then. A failed
            // Decode replaces it with its own reason.
            std::string damage = "larger than any store";
            // An empty file is an empty store (a first save that never ran).
            if (read == ReadResult::Ok && (bytes.empty() || Decode(bytes, values_, damage))) {
                persistent_ = true;
            } else {
                why = damage;
                TD_LOG_WARN(kCat, "%s cannot be read (%s); moving it aside and starting afresh", path_.c_str(),
                            why.c_str());
                values_.clear();
                // Saving is allowed only once the damaged file is out of the way; otherwise the
                // next commit would overwrite it.
                persistent_ = MoveAside();
                if (!persistent_) why = "it cannot be moved aside";
            }
        }
    }
    // What was loaded counts as committed, so Save does nothing until a value changes.
    committed_ = values_;
    // A save that died between writing and renaming leaves its scratch file.
    if (persistent_) fs::remove(path_ + ".tmp", ec);
    if (!persistent_)
        TD_LOG_ERROR(kCat, "cannot use %s (%s); preferences stay in memory for this run", path_.c_str(), why.c_str());
}

bool FilePreferenceStore::MoveAside() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string target = path_ + ".unreadable";
    // Earlier set-aside files are kept: the names run .unreadable, .unreadable-2, .unreadable-3
    // and so on.
    for (int n = 2; fs::exists(target, ec); ++n) target = path_ + ".unreadable-" + std::to_string(n);
    fs::rename(path_, target, ec);
    if (ec) {
        TD_LOG_ERROR(kCat, "cannot move %s aside: %s", path_.c_str(), ec.message().c_str());
        return false;
    }
    setAsidePath_ = target;
    TD_LOG_WARN(kCat, "unreadable preferences kept as %s", target.c_str());
    return true;
}

// No conversion between kinds: a key that holds text gives the default, just like an absent one.
int FilePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

// Changes memory only, until Save. It replaces a text under the same key, and a refused key leaves
// the store as it was.
void FilePreferenceStore::SetInt(const std::string& key, int value) {
    if (key.size() > kMaxBytes) {
        TD_LOG_WARN(kCat, "key of %zu bytes refused", key.size());
        return;
    }
    values_[key] = value;
}

std::string FilePreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

// Key and value are each held to kMaxBytes. A refused value leaves the earlier one in place.
void FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (key.size() > kMaxBytes || value.size() > kMaxBytes) {
        TD_LOG_WARN(kCat, "value of %zu bytes refused", key.size() + value.size());
        return;
    }
    values_[key] = value;
}

bool FilePreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void FilePreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

void FilePreferenceStore::DeleteAll() { values_.clear(); }

// In the map's sorted order, with changes not yet saved included.
std::vector<std::string> FilePreferenceStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

bool FilePreferenceStore::Save() {
    // Comes before the test for a usable file, so a store without changes reports success even
    // when it lives in memory only.
    if (values_ == committed_) return true;
    if (!persistent_) {
        if (!warnedNoFile_) TD_LOG_WARN(kCat, "no preferences file; changes are not kept past this run");
        warnedNoFile_ = true;
        problem_ = StoreProblem::Unavailable;
        return false;
    }
    namespace fs = std::filesystem;
    const std::string tmp = path_ + ".tmp";
    std::error_code ec;
    // The old file is untouched up to the rename. On failure committed_ stays behind values_, so
    // the next Save tries again.
    if (!WriteDurably(tmp, Encode(values_), problem_)) {
        TD_LOG_WARN(kCat, "%s: writing the commit failed; changes kept for the next save", path_.c_str());
        fs::remove(tmp, ec);
        return false;
    }
    // Replaces the old file in one step; scratch file and target share a folder, as a rename
    // cannot cross file systems.
    fs::rename(tmp, path_, ec);
    if (ec) {
        problem_ = StoreProblem::ReadOnly;
        TD_LOG_WARN(kCat, "%s: commit failed (%s); changes kept for the next save", path_.c_str(),
                    ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    SyncFolder(fs::path(path_).parent_path());
    problem_ = StoreProblem::None;
    // Only after the rename, since this map must describe what the file holds. The callback comes
    // last and sees the finished state.
    committed_ = values_;
    if (onCommitted) onCommitted();
    return true;
}

// Writes the last committed state, not changes still waiting in values_, to a new file beside the
// store. Returns its path, or an empty string when the store has no usable file or the write
// fails.
std::string FilePreferenceStore::KeepCopy(const std::string& tag) {
    if (!persistent_) return {};
    namespace fs = std::filesystem;
    std::error_code ec;
    std::string safe;
    // Keeps the tag a plain part of a file name: "v1/a b" becomes "v1_a_b".
    for (unsigned char c : tag) safe += std::isalnum(c) || c == '-' ? char(c) : '_';
    std::string target = path_ + "." + safe;
    for (int n = 2; fs::exists(target, ec); ++n) target = path_ + "." + safe + "-" + std::to_string(n);
    // A failed copy says nothing about the store itself, so problem_ is left alone.
    StoreProblem ignored = StoreProblem::None;
    if (!WriteDurably(target, Encode(committed_), ignored)) {
        TD_LOG_WARN(kCat, "cannot copy %s to %s", path_.c_str(), target.c_str());
        fs::remove(target, ec);
        return {};
    }
    SyncFolder(fs::path(path_).parent_path());
    if (onCommitted) onCommitted();
    return target;
}

}  // namespace td
