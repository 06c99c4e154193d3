/*
 * Keeps a list of pending notifications and a list of channels in memory, mirrored as one JSON
 * text in the preference store. Calls that read or change the schedule go through EnsureLoaded
 * first, and those that change it end in Store, which rewrites the whole text. Tick compares the
 * entries with the device clock, hands due ones to the display, then moves repeating ones ahead
 * and removes the rest. What was shown is remembered in a short list that is not stored.
 */
#include "platform/LocalNotifications.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"

namespace td {

namespace {

// Applies to entries and channels separately, both when adding and when loading.
constexpr size_t kMaxEntries = 64;
// Counted in bytes. Scheduling cuts titles, texts and icons to this length, while loading refuses
// anything longer, so a cut text still passes the check when read back.
constexpr size_t kMaxText = 512;
constexpr size_t kMaxShownKept = 32;
// A repeat shorter than a minute or longer than a year is no reminder.
constexpr long long kShortestRepeat = 60, kLongestRepeat = 366LL * 86400;

// The length check alone is not enough, since %2d also takes a single digit. The extra %c catches
// what is left over: "2027-1-5T09:30:00xx" has 19 characters but fills seven fields instead of
// six, so it is refused.
bool ParseTime(const std::string& s, LocalDateTime* t) {
    int y, mo, d, h, mi, se;
    char tail;
    if (s.size() != 19 || std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6)
        return false;
    *t = LocalDateTime{y, mo, d, h, mi, se, 0};
    return t->IsValid();
}

// The key is required: a missing one fails just as a wrong type or an overlong text does, and *out
// is then left as it was. An empty string passes, so callers that need a value check for that
// themselves.
bool ShortText(const nlohmann::json& j, const char* key, std::string* out) {
    auto it = j.find(key);
    if (it == j.end()) return false;
    if (!it->is_string() || it->get_ref<const std::string&>().size() > kMaxText) return false;
    *out = it->get<std::string>();
    return true;
}

// None, Min and Low give 0, Default and High give 1. The critical level is never asked for.
int Urgency(ChannelImportance i) { return i <= ChannelImportance::Low ? 0 : 1; }

// Whole seconds only, because the stored form has no milliseconds and a time must compare the same
// before and after a reload.
LocalDateTime Now() {
    LocalDateTime t = Services::Device().Now();
    t.millisecond = 0;
    return t;
}

}  // namespace

std::string NotificationTimeText(const LocalDateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

// Returns true so that Tick counts the log as a display that worked and does not log the reminder
// a second time.
bool LogNotificationDisplay::Show(const ShownNotification& n) {
    TD_LOG_INFO("notify", "reminder: %s - %s", n.title.c_str(), n.text.c_str());
    return true;
}

// A null display is replaced here, so the other methods use display_ without checking it.
ScheduledNotifications::ScheduledNotifications(std::unique_ptr<NotificationDisplay> display)
    : display_(display ? std::move(display) : std::make_unique<LogNotificationDisplay>()) {}

ScheduledNotifications::~ScheduledNotifications() = default;

// The reference is to the live list: scheduling, cancelling, Tick or a switch to another store
// changes what it shows and can invalidate references to its elements.
const std::vector<ScheduledNotifications::Entry>& ScheduledNotifications::entries() const {
    EnsureLoaded();
    return entries_;
}

// The schedule as the profile holds it. Every entry is checked: one that is
// not what this game writes is dropped with a log line; a schedule that
// cannot be read at all is kept aside, never written over.
void ScheduledNotifications::EnsureLoaded() const {
    PreferenceStore& store = Services::Preferences();
    // The store's address tells whether the lists still belong to the current profile; another
    // store makes them be read afresh. Changes made to the same store's text from elsewhere are
    // not noticed. The address is recorded before parsing, so a schedule that cannot be read is
    // handled once and not on every call.
    if (loadedFrom_ == &store) return;
    loadedFrom_ = &store;
    entries_.clear();
    channels_.clear();
    const std::string text = store.GetString(kNotificationScheduleKey, "");
    if (text.empty()) return;
    // With exceptions turned off, broken text yields a discarded value, which is not an object and
    // so falls into the branch below.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    auto version = j.is_object() ? j.find("version") : j.end();
    if (!j.is_object() || version == j.end() || !version->is_number_integer() ||
        version->get<int>() != kNotificationScheduleVersion) {
        TD_LOG_WARN("notify", "the stored reminder schedule cannot be read; it is kept aside as %s",
                    kNotificationUnreadKey);
        // The copy and the deletion go into the same Save, so a commit holds both or neither.
        store.SetString(kNotificationUnreadKey, text);
        store.DeleteKey(kNotificationScheduleKey);
        if (!store.Save()) TD_LOG_WARN("notify", "could not store the reminder schedule");
        return;
    }
    int dropped = 0;
    if (auto c = j.find("channels"); c != j.end() && c->is_array())
        for (const nlohmann::json& e : *c) {
            // The importance is checked to lie in 0 to 4 before the cast, so the enum only gets
            // values it declares. Channels beyond the limit count as dropped too.
            NotificationChannel ch;
            auto imp = e.is_object() ? e.find("importance") : e.end();
            if (!e.is_object() || !ShortText(e, "id", &ch.id) || ch.id.empty() || !ShortText(e, "name", &ch.name) ||
                !ShortText(e, "description", &ch.description) || imp == e.end() || !imp->is_number_integer() ||
                imp->get<int>() < 0 || imp->get<int>() > 4 || channels_.size() >= kMaxEntries) {
                ++dropped;
                continue;
            }
            ch.importance = static_cast<ChannelImportance>(imp->get<int>());
            channels_.push_back(ch);
        }
    if (auto list = j.find("entries"); list != j.end() && list->is_array())
        for (const nlohmann::json& e : *list) {
            Entry n;
            std::string kind, at;
            // The checks stop at the first failure, so later fields may still hold their defaults;
            // n is used further only while ok holds.
            bool ok = e.is_object() && ShortText(e, "kind", &kind) && (kind == "reminder" || kind == "channel") &&
                      ShortText(e, "fireAt", &at) && ParseTime(at, &n.fireAt) && ShortText(e, "title", &n.title) &&
                      ShortText(e, "text", &n.text) && ShortText(e, "icon", &n.icon) && entries_.size() < kMaxEntries;
            n.reminder = kind == "reminder";
            if (ok && n.reminder) {
                auto id = e.find("id");
                auto repeat = e.find("repeat");
                auto color = e.find("color");
                ok = id != e.end() && id->is_number_integer() && repeat != e.end() && repeat->is_number_integer() &&
                     color != e.end() && color->is_array() && color->size() == 4;
                if (ok) {
                    n.id = id->get<int>();
                    n.repeatSeconds = repeat->get<long long>();
                    // Zero means once. Anything else must lie within the repeat limits, which also
                    // keeps out negative values that would break the step forward in Tick.
                    ok = n.repeatSeconds == 0 ||
                         (n.repeatSeconds >= kShortestRepeat && n.repeatSeconds <= kLongestRepeat);
                    // Each part is checked before it is narrowed to a byte, since 256 would
                    // otherwise turn into 0. The loop ends at the first bad part.
                    uint8_t* parts[] = {&n.color.r, &n.color.g, &n.color.b, &n.color.a};
                    for (size_t i = 0; ok && i < 4; ++i) {
                        ok = (*color)[i].is_number_integer() && (*color)[i].get<int>() >= 0 &&
                             (*color)[i].get<int>() <= 255;
                        if (ok) *parts[i] = static_cast<uint8_t>((*color)[i].get<int>());
                    }
                }
                // Unlike the fields above, these are optional: a missing or non-boolean flag keeps
                // its default of true and the entry stays.
                for (auto [key, flag] :
                     {std::pair{"sound", &n.sound}, {"vibrate", &n.vibrate}, {"lights", &n.lights}}) {
                    auto f = e.find(key);
                    if (ok && f != e.end() && f->is_boolean()) *flag = f->get<bool>();
                }
            } else if (ok) {
                ok = ShortText(e, "channel", &n.channel) && !n.channel.empty();
            }
            // Dropping affects only the list in memory; the stored text keeps the entry until the
            // next Store.
            if (!ok) {
                ++dropped;
                continue;
            }
            entries_.push_back(std::move(n));
        }
    if (dropped) TD_LOG_WARN("notify", "%d unreadable entries of the reminder schedule dropped", dropped);
}

// Writes the current lists over the stored schedule, so EnsureLoaded must have run first or
// entries already in the store would be lost. The keys and types here must match what EnsureLoaded
// demands, because an entry lacking a required field is dropped at the next start.
void ScheduledNotifications::Store() {
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries_) {
        nlohmann::json j = {{"kind", e.reminder ? "reminder" : "channel"},
                            {"fireAt", NotificationTimeText(e.fireAt)},
                            {"title", e.title},
                            {"text", e.text},
                            {"icon", e.icon}};
        if (e.reminder) {
            j["id"] = e.id;
            j["repeat"] = e.repeatSeconds;
            j["color"] = {e.color.r, e.color.g, e.color.b, e.color.a};
            j["sound"] = e.sound;
            j["vibrate"] = e.vibrate;
            j["lights"] = e.lights;
        } else {
            j["channel"] = e.channel;
        }
        list.push_back(std::move(j));
    }
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : channels_)
        channels.push_back({{"id", c.id},
                            {"name", c.name},
                            {"description", c.description},
                            {"importance", static_cast<int>(c.importance)}});
    const nlohmann::json all = {
        {"version", kNotificationScheduleVersion}, {"entries", std::move(list)}, {"channels", std::move(channels)}};
    PreferenceStore& store = Services::Preferences();
    store.SetString(kNotificationScheduleKey, all.dump());
    // A refused commit stays pending; the store's next Save tries again.
    if (!store.Save()) TD_LOG_WARN("notify", "could not store the reminder schedule");
}

// The reminder flag matters as well as the id: channel notifications all carry id 0, and
// cancelling reminder 0 would otherwise remove them. The store is written only when something was
// removed.
void ScheduledNotifications::CancelNotification(int id) {
    EnsureLoaded();
    const size_t before = entries_.size();
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.reminder && e.id == id; }),
        entries_.end());
    if (entries_.size() != before) Store();
}

void ScheduledNotifications::ScheduleNotification(const ReminderRequest& r) {
    EnsureLoaded();
    // Both range checks come before the old entry is erased, so a refused request leaves an
    // existing reminder with the same id in place. The interval is looked at only when repeat is
    // set.
    if (r.repeat && (r.intervalSeconds < kShortestRepeat || r.intervalSeconds > kLongestRepeat)) {
        TD_LOG_WARN("notify", "reminder %d not scheduled: it would repeat every %lld s", r.id, r.intervalSeconds);
        return;
    }
    // A delay of 0 is allowed and falls due at the next Tick.
    if (r.delaySeconds < 0 || r.delaySeconds > kLongestRepeat) {
        TD_LOG_WARN("notify", "reminder %d not scheduled: %lld s ahead", r.id, r.delaySeconds);
        return;
    }
    // One reminder per id: a new one takes the old one's place.
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.reminder && e.id == r.id; }),
        entries_.end());
    // When full, the entry at the front gives way: the one added longest ago, not the one due
    // soonest. As the same id was erased just before, replacing one of 64 reminders leaves 63 and
    // pushes out no other.
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    Entry e;
    e.reminder = true;
    e.id = r.id;
    // The delay sets only the first showing; later ones are counted from this time in steps of
    // repeatSeconds.
    e.fireAt = Now().AddSeconds(r.delaySeconds);
    e.repeatSeconds = r.repeat ? r.intervalSeconds : 0;
    e.title = r.title.substr(0, kMaxText);
    e.text = r.message.substr(0, kMaxText);
    e.icon = r.icon.substr(0, kMaxText);
    e.color = r.color;
    e.sound = r.sound, e.vibrate = r.vibrate, e.lights = r.lights;
    entries_.push_back(std::move(e));
    TD_LOG_INFO("notify", "reminder %d at %s%s", r.id, NotificationTimeText(entries_.back().fireAt).c_str(),
                r.repeat ? " (repeating)" : "");
    Store();
    display_->Prepare();
}

// Registering an unchanged channel writes nothing, so it can be repeated at each start at little
// cost. A changed one is replaced in place, and waiting notifications follow it because they hold
// only the channel's id. A new channel beyond the limit is ignored.
void ScheduledNotifications::RegisterChannel(const NotificationChannel& c) {
    EnsureLoaded();
    if (c.id.empty()) return;
    for (NotificationChannel& have : channels_)
        if (have.id == c.id) {
            if (have.name == c.name && have.description == c.description && have.importance == c.importance) return;
            have = c;
            Store();
            return;
        }
    if (channels_.size() >= kMaxEntries) return;
    channels_.push_back(c);
    Store();
}

// The channel must have been registered before, or the notification is dropped. A time already
// past is accepted and shown at the next Tick. There is no replacement by id, so sending the same
// one twice queues two.
void ScheduledNotifications::SendNotification(const ChannelNotification& n) {
    EnsureLoaded();
    const bool known = std::any_of(channels_.begin(), channels_.end(),
                                   [&](const NotificationChannel& c) { return c.id == n.channel; });
    if (!known || !n.fireTime.IsValid()) {
        TD_LOG_WARN("notify", "notification on channel '%s' dropped: %s", n.channel.c_str(),
                    known ? "its time is not a date" : "no such channel");
        return;
    }
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin());
    Entry e;
    e.reminder = false;
    e.channel = n.channel;
    e.fireAt = n.fireTime;
    e.fireAt.millisecond = 0;
    e.title = n.title.substr(0, kMaxText);
    e.text = n.text.substr(0, kMaxText);
    e.icon = n.smallIcon.substr(0, kMaxText);
    entries_.push_back(std::move(e));
    TD_LOG_INFO("notify", "notification on '%s' at %s", n.channel.c_str(),
                NotificationTimeText(entries_.back().fireAt).c_str());
    Store();
    display_->Prepare();
}

// Walks by index because entries are erased on the way: i moves on only when the entry stays,
// since an erase brings the next one to the same position.
void ScheduledNotifications::Tick() {
    EnsureLoaded();
    if (entries_.empty()) return;
    const LocalDateTime now = Now();
    bool changed = false;
    for (size_t i = 0; i < entries_.size();) {
        Entry& e = entries_[i];
        if (e.fireAt > now) {
            ++i;
            continue;
        }
        // Starts at normal urgency, which reminders keep, as does a notification whose channel is
        // no longer in the list.
        ShownNotification shown{e.title, e.text, e.icon, 1};
        if (!e.reminder)
            for (const NotificationChannel& c : channels_)
                if (c.id == e.channel) shown.urgency = Urgency(c.importance);
        // A failed display is not tried again: the text goes to the log and the entry is then
        // treated as shown.
        const bool ok = display_->Show(shown);
        if (!ok) TD_LOG_INFO("notify", "reminder (no notification service): %s - %s", e.title.c_str(), e.text.c_str());
        shown_.push_back({e.title, e.text, NotificationTimeText(now), ok ? display_->Name() : "log"});
        if (shown_.size() > kMaxShownKept) shown_.erase(shown_.begin());
        changed = true;
        if (e.repeatSeconds > 0) {
            // Shown once however many times it fell due while the game was
            // closed; the next one is the first still ahead.
            const long long behind = now.TotalSeconds() - e.fireAt.TotalSeconds();
            // Whole intervals are added, so the time of day the repeats are counted from does not
            // drift. Due at 09:00:00 every 3600 s and seen at 11:30:00, it is 9000 s behind: 9000
            // / 3600 gives 2, plus 1 is 3, so the next is 12:00:00. The plus 1 keeps it ahead of
            // now even when nothing is overdue.
            e.fireAt = e.fireAt.AddSeconds((behind / e.repeatSeconds + 1) * e.repeatSeconds);
            ++i;
        } else {
            entries_.erase(entries_.begin() + static_cast<long>(i));
        }
    }
    // One write covers all entries shown in this pass. It follows the showing, so a game that ends
    // in between shows them again at the next start.
    if (changed) Store();
}

// Although const, this may load the schedule and even set an unreadable one aside, which is why
// the lists are mutable. The "shown" part holds at most the last 32 and survives a change of
// store.
nlohmann::json ScheduledNotifications::DumpJson() const {
    EnsureLoaded();
    nlohmann::json scheduled = nlohmann::json::array();
    for (const Entry& e : entries_) {
        nlohmann::json j = {{"fireAt", NotificationTimeText(e.fireAt)}, {"title", e.title}, {"text", e.text}};
        if (e.reminder) {
            j["id"] = e.id;
            j["repeat"] = e.repeatSeconds;
        } else {
            j["channel"] = e.channel;
        }
        scheduled.push_back(std::move(j));
    }
    nlohmann::json channels = nlohmann::json::array();
    for (const NotificationChannel& c : channels_) channels.push_back(c.id);
    nlohmann::json shown = nlohmann::json::array();
    for (const Shown& s : shown_) shown.push_back({{"title", s.title}, {"text", s.text}, {"at", s.at}, {"via", s.via}});
    return {{"scheduled", scheduled}, {"channels", channels}, {"shown", shown}, {"display", display_->Name()}};
}

}  // namespace td
