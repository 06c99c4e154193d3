/*
 * Serves ranked score lists as ready-made text and keeps that text in step with posts as they are
 * stored. Readers look a board up under the shared lock; on a miss Text() reads the store with no
 * lock held, then takes the exclusive lock, replays the rows applied meanwhile and keeps the
 * result if it is complete. Apply() and Verified() change what is held under the exclusive lock
 * and format the touched boards again before letting go. With BoardProof::Verified the held boards
 * are bypassed and the store is asked each time.
 */
#include "BoardCache.h"

#include <algorithm>
#include <mutex>

namespace td::server {

namespace {
// Rows remembered for bringing a freshly read board up to date.
constexpr size_t kRecentRows = 8192;
}  // namespace

// Ties end at the device key, so two devices never rank equal and the binary search in Place()
// finds one definite spot. On the multiplayer board 5 wins with 100 points come before 4 wins with
// 900; elsewhere wins are ignored.
bool RanksBefore(BoardKind kind, const ScoreRow& a, const ScoreRow& b) {
    if (kind == BoardKind::Multiplayer && a.wins != b.wins) return a.wins > b.wins;
    if (a.score != b.score) return a.score > b.score;
    if (a.scoreAt != b.scoreAt) return a.scoreAt < b.scoreAt;
    return a.deviceKey < b.deviceKey;
}

BoardCache::BoardCache(ServerStore& store, double staleSeconds, BoardProof proof)
    : store_(store),
      stale_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(staleSeconds))),
      proof_(proof) {}

std::string BoardCache::Key(BoardKind kind, const std::string& country) {
    switch (kind) {
        case BoardKind::World:
            return "w";
        case BoardKind::Multiplayer:
            return "m";
        case BoardKind::Country:
            break;
    }
    // The prefix keeps country boards apart from "w" and "m": US becomes "cUS".
    return "c" + country;
}

// Reads verified_, so the caller holds mutex_. An entry of ends leaves out the line break: a first
// line "Ann;x;12" ends at 8 and the second starts at 9, which lets Cut() take whole lines with one
// substr.
void BoardCache::Format(Board& b) const {
    b.text.clear();
    b.ends.clear();
    for (const ScoreRow& r : b.rows) {
        if (!b.text.empty()) b.text += '\n';
        b.text += r.name;
        b.text += ';';
        b.text += r.avatar;
        b.text += ';';
        b.text += std::to_string(r.score);
        if (proof_ == BoardProof::Mark) {
            auto v = verified_.find(r.deviceKey);
            b.text += v != verified_.end() && v->second >= r.score ? ";1" : ";0";
        }
        b.ends.push_back(b.text.size());
    }
}

std::string BoardCache::Cut(const Board& b, int limit) const {
    if (b.rows.empty() || limit < 1) return "";
    size_t n = std::min(static_cast<size_t>(limit), b.rows.size());
    return b.text.substr(0, b.ends[n - 1]);
}

// Takes the device's old row out before placing the new one, so a device is never listed twice.
// Rows must already be sorted for b.kind. Returns true when the caller has to format the board
// again.
bool BoardCache::Place(Board& b, const ScoreRow& row, bool belongs) {
    const bool wasFull = b.rows.size() >= static_cast<size_t>(kBoardMaxLines);
    auto old =
        std::find_if(b.rows.begin(), b.rows.end(), [&](const ScoreRow& r) { return r.deviceKey == row.deviceKey; });
    const bool found = old != b.rows.end();
    if (found) b.rows.erase(old);
    if (!belongs) {
        // The row below the last one shown is not known here.
        if (found && wasFull) b.complete = false;
        return found;
    }
    auto at = std::lower_bound(b.rows.begin(), b.rows.end(), row,
                               [&](const ScoreRow& x, const ScoreRow& y) { return RanksBefore(b.kind, x, y); });
    if (b.rows.size() < static_cast<size_t>(kBoardMaxLines) && (!wasFull || found || at != b.rows.end())) {
        b.rows.insert(at, row);
        return true;
    }
    // Full board, device not on it: a row that outranks someone pushes the last one out, so the
    // size stays at kBoardMaxLines.
    if (at != b.rows.end()) {
        b.rows.insert(at, row);
        b.rows.pop_back();
        return true;
    }
    if (found) b.complete = false;
    return found;
}

void BoardCache::ApplyLocked(const ScoreRow& row) {
    // Numbers start at 1 and have no gaps, which is what lets Text() tell from the front entry
    // whether a row it needs has already been dropped.
    recent_.emplace_back(++applied_, row);
    if (recent_.size() > kRecentRows) recent_.pop_front();
    for (BoardKind kind : {BoardKind::World, BoardKind::Multiplayer}) {
        auto it = boards_.find(Key(kind, ""));
        if (it != boards_.end() && Place(it->second, row, true)) Format(it->second);
    }
    auto was = countryOf_.find(row.deviceKey);
    // A device that moved from US to CA must leave the US board as well; its new row names only
    // CA.
    if (was != countryOf_.end() && was->second != row.country) {
        auto old = boards_.find(Key(BoardKind::Country, was->second));
        if (old != boards_.end() && Place(old->second, row, false)) Format(old->second);
        countryOf_.erase(was);
    }
    auto it = boards_.find(Key(BoardKind::Country, row.country));
    if (it == boards_.end()) return;
    Board& b = it->second;
    if (Place(b, row, true)) Format(b);
    // Place() may have left the row off a full board, so look before recording the device as being
    // on it.
    bool on =
        std::any_of(b.rows.begin(), b.rows.end(), [&](const ScoreRow& r) { return r.deviceKey == row.deviceKey; });
    if (on)
        countryOf_[row.deviceKey] = row.country;
    else
        countryOf_.erase(row.deviceKey);
}

void BoardCache::Apply(const std::vector<ScoreRow>& rows) {
    // One lock for the whole batch: a reader sees the boards before it or after it, not halfway.
    std::unique_lock lock(mutex_);
    for (const ScoreRow& r : rows) ApplyLocked(r);
}

void BoardCache::Verified(const std::string& deviceKey, int64_t score) {
    if (proof_ != BoardProof::Mark) return;  // the proved board is read from the store each time
    std::unique_lock lock(mutex_);
    int64_t& v = verified_.try_emplace(deviceKey, score).first->second;
    // Proofs can arrive out of order; a lower score does not replace a higher one.
    v = std::max(v, score);
    for (auto& [key, b] : boards_)
        if (std::any_of(b.rows.begin(), b.rows.end(), [&](const ScoreRow& r) { return r.deviceKey == deviceKey; }))
            Format(b);
}

bool BoardCache::Fresh(const Board& b) const {
    // A staleness of zero switches off ageing only; an incomplete board is read again either way.
    return b.complete && (stale_ == Clock::duration::zero() || Clock::now() - b.loaded < stale_);
}

std::optional<std::string> BoardCache::Held(BoardKind kind, const std::string& country, int limit) const {
    if (proof_ == BoardProof::Verified) return std::nullopt;  // read from the store each time
    std::shared_lock lock(mutex_);
    auto it = boards_.find(Key(kind, country));
    if (it == boards_.end() || !Fresh(it->second)) return std::nullopt;
    return Cut(it->second, limit);
}

std::optional<std::string> BoardCache::Text(BoardKind kind, const std::string& country, int limit) {
    if (proof_ == BoardProof::Verified) {
        // Only proved scores: a row leaves the board when its device posts a
        // higher score it has not proved yet, which the rows kept here
        // cannot tell; the store can.
        auto rows = store_.VerifiedBoard(kind, country, std::min(limit, kBoardMaxLines));
        if (!rows) return std::nullopt;
        std::string text;
        for (const ScoreRow& r : *rows) {
            if (!text.empty()) text += '\n';
            text += r.name + ';' + r.avatar + ';' + std::to_string(r.score) + ";1";
        }
        return text;
    }
    const std::string key = Key(kind, country);
    long seen;
    {
        std::shared_lock lock(mutex_);
        auto it = boards_.find(key);
        if (it != boards_.end() && Fresh(it->second)) return Cut(it->second, limit);
        // Noted before the store is read, so that any row applied from here on is replayed below.
        seen = applied_;
    }
    auto rows = store_.Board(kind, country, kBoardMaxLines);
    if (!rows) return std::nullopt;
    ++loads_;
    // Their proved scores, read with the board (another process may have
    // proved one since the last read).
    std::unordered_map<std::string, int64_t> proved;
    if (proof_ == BoardProof::Mark)
        for (const ScoreRow& r : *rows)
            if (auto v = store_.VerifiedScore(r.deviceKey)) proved[r.deviceKey] = *v;
    Board b;
    b.kind = kind;
    b.rows = std::move(*rows);
    b.loaded = Clock::now();

    std::unique_lock lock(mutex_);
    for (const auto& [device, score] : proved) {
        int64_t& v = verified_.try_emplace(device, score).first->second;
        v = std::max(v, score);
    }
    // Posts committed while the board was being read may or may not be in
    // it; applying them again puts each device where its latest row says.
    bool caughtUp = applied_ == seen || (!recent_.empty() && recent_.front().first <= seen + 1);
    // With seen at 10, a front entry numbered 11 or less means rows 11 onwards are all still here;
    // a front of 12 means row 11 is lost and the board cannot be brought up to date.
    if (caughtUp)
        for (const auto& [n, row] : recent_)
            if (n > seen) Place(b, row, kind != BoardKind::Country || row.country == country);
    Format(b);
    std::string text = Cut(b, limit);
    if (!caughtUp || !b.complete) return text;  // right for now, not worth keeping
    // Forget the devices of the board being replaced before recording the new ones, but spare
    // those that countryOf_ already places in another country.
    if (kind == BoardKind::Country) {
        auto old = boards_.find(key);
        if (old != boards_.end())
            for (const ScoreRow& r : old->second.rows) {
                auto c = countryOf_.find(r.deviceKey);
                if (c != countryOf_.end() && c->second == country) countryOf_.erase(c);
            }
        for (const ScoreRow& r : b.rows) countryOf_[r.deviceKey] = country;
    }
    boards_[key] = std::move(b);
    return text;
}

}  // namespace td::server
