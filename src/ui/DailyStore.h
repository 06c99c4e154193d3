// What the daily gift, the wheel and their notice share: the store their
// times are kept in, the numbers read from those times, the coin total shown.
#pragma once

#include "core/Modules.h"
#include "engine/core/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Services.h"
#include "ui/RunSupport.h"

namespace td::daily_store {

inline PreferenceStore& Store() { return Services::Preferences(); }

inline void SaveStore() {
    if (!Store().Save()) TD_LOG_WARN("prefs", "could not store the daily reward state");
}

inline void ClickSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

inline bool ReadNumber(std::string_view s, size_t at, size_t len, int& out) {
    if (at + len > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + len; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// Whole seconds from `from` to `to` (negative when the clock went back).
inline long long SecondsBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return to.TotalSeconds() - from.TotalSeconds();
}

inline void ShowCoinTotal() { run::SetText(Modules::textCoinPlay, std::to_string(Modules::totalCoin)); }

}  // namespace td::daily_store
