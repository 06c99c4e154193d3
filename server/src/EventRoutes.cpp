// The game's analytics batches (/api/events) and push registrations
// (/api/push). Both name the device only by the hash of its identifier,
// which the game computes itself: the raw identifier never travels here.
#include <openssl/rand.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameServer.h"
#include "Records.h"
#include "Sanitize.h"
#include "engine/core/Log.h"

namespace td::server {

namespace {

HttpReply Answer(int status, std::string text) {
    HttpReply r;
    r.status = status;
    r.body = std::move(text);
    return r;
}

// Lower-case digits only: "AB" is refused, so one hash cannot arrive in two spellings.
bool IsHex(const std::string& s, size_t min, size_t max) {
    if (s.size() < min || s.size() > max) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool IsName(const std::string& s, size_t max) {
    if (s.empty() || s.size() > max) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// The limit counts bytes, and an empty text passes. The cast matters where char is signed: without
// it the bytes of UTF-8 letters would be negative and refused as control characters.
bool IsPrintable(const std::string& s, size_t max) {
    if (s.size() > max) return false;
    for (char c : s) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// What the game writes: {"id": hex, "name": word, "time": text, "params":
// {word: number, flag or short text}}; nothing else is taken.
std::optional<EventRow> ReadEvent(const std::string& line) {
    // With exceptions off, broken JSON gives a discarded value, which is not an object and fails
    // the next test.
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    // Returns a pointer into j, or null when the key is missing or holds something other than a
    // string.
    auto text = [&](const char* key) -> const std::string* {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
    };
    const std::string *id = text("id"), *name = text("name"), *time = text("time");
    if (!id || !IsHex(*id, 16, 32) || !name || !IsName(*name, 40) || !time || !IsPrintable(*time, 32))
        return std::nullopt;
    // Built afresh from checked entries. An event without params is stored with "{}", and unknown
    // keys beside the four read here are dropped.
    nlohmann::json params = nlohmann::json::object();
    if (auto p = j.find("params"); p != j.end()) {
        if (!p->is_object() || p->size() > 16) return std::nullopt;
        for (auto& [k, v] : p->items()) {
            if (!IsName(k, 32)) return std::nullopt;
            if (v.is_number_float() && !std::isfinite(v.get<double>())) return std::nullopt;
            // Null, arrays and nested objects fail here. One bad parameter refuses the whole event
            // rather than storing it with a gap.
            const bool ok = v.is_number() || v.is_boolean() || (v.is_string() && IsPrintable(v.get<std::string>(), 64));
            if (!ok) return std::nullopt;
            params[k] = v;
        }
    }
    EventRow e;
    e.eventId = *id;
    e.name = *name;
    e.at = *time;
    e.params = params.dump();
    return e;
}

// Gives 32 hex digits from 16 random bytes, or an empty string when the random source fails, which
// Push() answers with 503.
std::string NewToken() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    static const char* kHex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: the byte 0xA7 becomes "a7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

}  // namespace

bool IsDeviceKeyText(const std::string& text) { return IsHex(text, 64, 64); }

// A malformed line costs only itself and is counted in *skipped, which must not be null; too many
// lines cost the whole batch. The order of the lines is kept.
std::optional<std::vector<EventRow>> ParseEventBatch(const std::string& deviceKey, const std::string& lines,
                                                     int64_t now, int* skipped) {
    std::vector<EventRow> out;
    *skipped = 0;
    std::istringstream in(lines);
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) continue;
        // Counted before parsing, so malformed lines use up the allowance too, while blank ones do
        // not.
        if (++count > protocol::kMaxEventsPerBatch) return std::nullopt;
        std::optional<EventRow> e = ReadEvent(line);
        if (!e) {
            ++*skipped;
            continue;
        }
        e->deviceKey = deviceKey;
        e->received = now;
        out.push_back(std::move(*e));
    }
    return out;
}

// Route() runs this on a work thread, so waiting for the store does not hold up a network thread.
HttpReply GameServer::Events(const HttpRequest& req) {
    HttpReply refused;
    auto form = ReadForm(req, &refused, protocol::kEventTable);
    if (!form) return refused;
    auto device = form->find(protocol::kFieldHashedDevice);
    if (device == form->end() || !IsDeviceKeyText(device->second))
        return Refuse(req, 400, "device must be the 64 hex digits of the hashed device id");
    auto events = form->find(protocol::kFieldEvents);
    if (events == form->end()) return Refuse(req, 400, "events missing");
    int skipped = 0;
    auto rows = ParseEventBatch(device->second, events->second, static_cast<int64_t>(std::floor(clock_())), &skipped);
    if (!rows) return Refuse(req, 400, "at most " + std::to_string(protocol::kMaxEventsPerBatch) + " events a batch");
    // Skipped lines are logged but not reported to the client; the good ones are still stored.
    if (skipped)
        LogLimited("events of device %s: %s", DeviceTag(device->second),
                   std::to_string(skipped) + " malformed lines skipped");
    // When nothing is left after skipping, the store is not called and the answer is "Done 0".
    std::optional<int> added = rows->empty() ? std::optional<int>(0) : store_.StoreEvents(*rows);
    if (!added) return Answer(503, "Error: storage unavailable");
    return Answer(200, "Done " + std::to_string(*added));
}

// The new token is only an offer to the store. The reply carries what RegisterPush() returned, so
// the store has the last word on which token the device is told.
HttpReply GameServer::Push(const HttpRequest& req) {
    HttpReply refused;
    auto form = ReadForm(req, &refused, protocol::kPushTable);
    if (!form) return refused;
    auto device = form->find(protocol::kFieldHashedDevice);
    if (device == form->end() || !IsDeviceKeyText(device->second))
        return Refuse(req, 400, "device must be the 64 hex digits of the hashed device id");
    const std::string token = NewToken();
    if (token.empty()) return Answer(503, "Error: no token");
    auto kept = store_.RegisterPush(device->second, token, static_cast<int64_t>(std::floor(clock_())));
    if (!kept) return Answer(503, "Error: storage unavailable");
    return Answer(200, *kept);
}

}  // namespace td::server
