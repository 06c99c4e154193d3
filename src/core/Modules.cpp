// The shared record's storage, reset and dump (all from the field table), and
// the shared operations.
#include "core/Modules.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "engine/core/DumpValue.h"
#include "engine/core/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"

namespace td {

// ---------------------------------------------------------------- storage

#define TD_MODULES_DEFINE(type, name, ...) type Modules::name = type{__VA_ARGS__};
TD_MODULES_FIELDS(TD_MODULES_DEFINE)
#undef TD_MODULES_DEFINE

#define TD_MODULES_COUNT(type, name, ...) +1
const int Modules::kFieldCount = 0 TD_MODULES_FIELDS(TD_MODULES_COUNT);
#undef TD_MODULES_COUNT

void Modules::ResetToDefaults() {
#define TD_MODULES_RESET(type, name, ...) name = type{__VA_ARGS__};
    TD_MODULES_FIELDS(TD_MODULES_RESET)
#undef TD_MODULES_RESET
}

// ---------------------------------------------------------------- dump

using nlohmann::json;

json Modules::DumpJson() {
    json j = json::object();
#define TD_MODULES_DUMP(type, name, ...) j[#name] = DumpValue(Modules::name);
    TD_MODULES_FIELDS(TD_MODULES_DUMP)
#undef TD_MODULES_DUMP
    return j;
}

// ---------------------------------------------------------------- sound

void Modules::PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin) {
    if (!audio || volumeAction <= 0) return;

    float t = 0;
    if (typeCoin) {
        t = Time::time();                        // game time: stands still while paused
        if (t - oldTimePlayCoin < 0.1f) return;  // one coin sound per 0.1 s at most
        if (oldTime != 0 && t - oldTime < 0.5f) {
            oldTime = t;
            pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
        } else {
            oldTime = t;  // a new streak
            pitchCoin = minPitchCoin;
        }
    }

    // First idle source in list order; when all are busy, the first one is
    // cut off. Sources whose objects are gone are passed over.
    AudioSource* first = nullptr;
    AudioSource* chosen = nullptr;
    for (const auto& ref : audioSource) {
        AudioSource* s = ref.Get();
        if (!s) continue;
        if (!first) first = s;
        if (!s->isPlaying()) {
            chosen = s;
            break;
        }
    }
    if (!chosen) chosen = first;
    if (!chosen) return;

    chosen->clip = audio;
    if (typeCoin) {
        chosen->pitch = pitchCoin;
        oldTimePlayCoin = t;
    } else {
        chosen->pitch = 1;
    }
    chosen->Play();
}

void Modules::PlayAudioClipLoop(const AudioClipRef& audio, ObjectHandle tran) {
    GameObject* o = tran.Get();
    if (!o) {
        TD_LOG_WARN("sound", "looping music '%s' has no object to play on", audio ? audio->name.c_str() : "");
        return;
    }
    if (!audio) {
        // Keep whatever plays there rather than silencing it for a missing clip.
        TD_LOG_WARN("sound", "no music clip for '%s'", o->name().c_str());
        return;
    }
    AudioSource* s = o->GetComponent<AudioSource>();
    if (!s) s = o->AddComponent<AudioSource>();
    s->clip = audio;
    // The setting is stored as 1 or 0; anything else read back is held to that range.
    s->volume = static_cast<float>(std::clamp(volumeBackground, 0, 1));
    s->loop = true;
    s->Stop();  // from the top, even when it was already playing
    s->Play();
}

// ---------------------------------------------------------------- helpers

int Modules::SecondsToTimePerFrame(int seconds) {
    const float step = Time::fixedDeltaTime();
    assert(step > 0);
    if (!(step > 0) || seconds <= 0) return 0;
    // The step length is a float (0.02 is really 0.0199999995...), so the
    // exact quotient lies a hair above the whole number it stands for; that
    // hair must not cost a whole extra step. Only a real remainder rounds up.
    const double q = static_cast<double>(seconds) / static_cast<double>(step);
    const double nearest = std::round(q);
    const double steps = std::fabs(q - nearest) <= 1e-6 * std::max(1.0, nearest) ? nearest : std::ceil(q);
    if (steps >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(steps);
}

int Modules::IntParseFast(std::string_view value) {
    // Walks the text as 16-bit units (UTF-8 decoded; a character beyond the
    // basic plane is two units, a broken byte one replacement unit), so any
    // text gives the same number it always gave. Unsigned arithmetic wraps
    // exactly like 32-bit two's complement does.
    uint32_t result = 0;
    auto unit = [&result](uint32_t c) { result = result * 10u + (c - 48u); };
    const auto* p = reinterpret_cast<const unsigned char*>(value.data());
    const auto* end = p + value.size();
    while (p < end) {
        uint32_t c = *p;
        int extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            c &= 0x1F, extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            c &= 0x0F, extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            c &= 0x07, extra = 3;
        } else {
            unit(0xFFFD);
            ++p;
            continue;
        }
        if (end - p <= extra) {
            unit(0xFFFD);
            break;
        }
        bool ok = true;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (p[i] & 0x3F);
        }
        if (!ok) {
            unit(0xFFFD);
            ++p;
            continue;
        }
        p += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            unit(0xD800 + (c >> 10));
            unit(0xDC00 + (c & 0x3FF));
        } else {
            unit(c);
        }
    }
    return static_cast<int>(result);
}

ObjectHandle Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, ObjectHandle parent, float timeDestroy) {
    GameObject* templ = panelEffectAddPoint.Get();
    if (!templ) {
        TD_LOG_WARN("hud", "no \"+N\" label template registered; +%d not shown", pointAdd);
        return {};
    }
    GameObject* holder = parent.Get();
    if (!holder) {
        TD_LOG_WARN("hud", "no holder for the \"+%d\" label", pointAdd);
        return {};
    }
    World& world = templ->world();
    GameObject* clone = world.Instantiate(templ, location, Quat::Identity());
    if (!clone) return {};
    // Local placement is kept: `location` ends up relative to the holder.
    clone->transform().SetParent(&holder->transform(), false);

    Transform* textChild = clone->transform().Find("TextXPoint");
    if (!textChild) textChild = clone->transform().FindDeep("TextXPoint");
    Label* label = textChild ? textChild->gameObject()->GetComponent<Label>() : nullptr;
    if (label)
        label->SetText("+" + std::to_string(pointAdd));
    else
        TD_LOG_WARN("hud", "\"+N\" label template '%s' has no TextXPoint label", templ->name().c_str());

    world.Destroy(clone, timeDestroy);
    return clone->handle();
}

}  // namespace td
