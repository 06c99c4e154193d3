// The game's shared enumerations and the small records several systems pass
// around (mission collectibles, challenge letters, scenery code lists, the
// reminder weekdays).
//
// Every enumeration is stored and compared as an int (saves, data files and
// the server all speak ints), so each one is a scoped enum over int with a
// fixed value per member. Each member list is an X-macro so that the names
// exist once and ToString / FromString come for free, e.g. for the data files
// that name pick-up kinds ("coin", "magnet").
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace td {

// ---------------------------------------------------------------- member lists
// X(member, value)

#define TD_STATUS_GAME(X) \
    X(menu, 0)            \
    X(start, 1)           \
    X(play, 2)            \
    X(pause, 3)           \
    X(flyScene, 4)        \
    X(over, 5)            \
    X(bonusEffect, 6)     \
    X(stop, 7)

#define TD_STATUS_HERO(X) \
    X(idle, 0)            \
    X(run, 1)             \
    X(jump, 2)            \
    X(down, 3)            \
    X(left, 4)            \
    X(right, 5)           \
    X(fall, 6)            \
    X(fallA, 7)           \
    X(fallB, 8)           \
    X(fallC, 9)

#define TD_TYPE_ITEMS(X) \
    X(coin, 0)           \
    X(key, 1)            \
    X(sneaker, 2)        \
    X(magnet, 3)         \
    X(jetpack, 4)        \
    X(trampoline, 5)     \
    X(xpoint, 6)         \
    X(hoverboard, 7)     \
    X(scoreBooster, 8)   \
    X(headStart, 9)      \
    X(mysteryBox, 10)    \
    X(hoverbike, 11)     \
    X(balloon, 12)       \
    X(missions, 13)      \
    X(challenge, 14)     \
    X(nextGate, 15)      \
    X(roadBonus, 16)     \
    X(boxBonus, 17)      \
    X(startTunner, 18)   \
    X(endTunner, 19)

#define TD_TYPE_COLLIDER(X) \
    X(top, 0)               \
    X(bottom, 1)            \
    X(right, 2)             \
    X(left, 3)              \
    X(front, 4)             \
    X(slower, 5)

#define TD_TYPE_FALLING(X) \
    X(front, 0)            \
    X(back, 1)             \
    X(backScene, 2)        \
    X(policeCatch, 3)

#define TD_TYPE_BARRIER(X) \
    X(normal, 0)           \
    X(alwaysFall, 1)       \
    X(neverFall, 2)        \
    X(slowSpeed, 3)

#define TD_TYPE_MAGNET(X) \
    X(magnet, 0)          \
    X(sneaker, 1)         \
    X(hoverboard, 2)

#define TD_TYPE_REWARD_VIDEO(X) \
    X(NONE, 0)                  \
    X(SKIS, 1)                  \
    X(KEY, 2)                   \
    X(DOUBLE_COIN, 3)

#define TD_ADS_STATE(X) \
    X(None, 0)          \
    X(Created, 1)       \
    X(Loading, 2)       \
    X(Loaded, 3)        \
    X(Error, 4)

#define TD_TYPE_ANI_RUN(X)       \
    X(none, 0)                   \
    X(idleMenu, 1)               \
    X(runNormal, 2)              \
    X(runMagnet, 3)              \
    X(runSkis, 4)                \
    X(runSkisMagnet, 5)          \
    X(runRocket, 6)              \
    X(runRocketMagnet, 7)        \
    X(runCable, 8)               \
    X(runCableMagnet, 9)         \
    X(runJumper, 10)             \
    X(runBonus, 11)              \
    X(jumpNormal, 12)            \
    X(jumpPower, 13)             \
    X(jumpMagnet, 14)            \
    X(jumpMagnetPower, 15)       \
    X(jumpSkis, 16)              \
    X(jumpSkisPower, 17)         \
    X(jumpSkisMagnet, 18)        \
    X(jumpSkisMagnetPower, 19)   \
    X(fallNormal, 20)            \
    X(fallMagnet, 21)            \
    X(fallSkis, 22)              \
    X(fallSkisMagnet, 23)        \
    X(fallRocket, 24)            \
    X(fallCable, 25)             \
    X(fallJumper, 26)            \
    X(moveNormalLeft, 27)        \
    X(moveMagnetLeft, 28)        \
    X(moveSkisLeft, 29)          \
    X(moveSkisMagnetLeft, 30)    \
    X(moveRocketLeft, 31)        \
    X(moveRocketMagnetLeft, 32)  \
    X(moveCableLeft, 33)         \
    X(moveCableMagnetLeft, 34)   \
    X(moveNormalRight, 35)       \
    X(moveMagnetRight, 36)       \
    X(moveSkisRight, 37)         \
    X(moveSkisMagnetRight, 38)   \
    X(moveRocketRight, 39)       \
    X(moveRocketMagnetRight, 40) \
    X(moveCableRight, 41)        \
    X(moveCableMagnetRight, 42)  \
    X(downNormal, 43)            \
    X(downMagnet, 44)            \
    X(downSkis, 45)              \
    X(downSkisMagnet, 46)        \
    X(callSkis, 47)              \
    X(balloonUp, 48)             \
    X(balloonDown, 49)           \
    X(balloonDriver, 50)         \
    X(seeSideLeft, 51)           \
    X(seeSideRight, 52)          \
    X(wallLeftSkis, 53)          \
    X(wallRightSkis, 54)         \
    X(wallLeftSkisMagnet, 55)    \
    X(wallRightSkisMagnet, 56)   \
    X(dieFront, 57)              \
    X(dieBack, 58)               \
    X(dieBackScene, 59)          \
    X(dieCatch, 60)

// Every enumeration: X(Type, MEMBER_LIST)
#define TD_GAME_ENUMS(X)                       \
    X(StatusGame, TD_STATUS_GAME)              \
    X(StatusHero, TD_STATUS_HERO)              \
    X(TypeItems, TD_TYPE_ITEMS)                \
    X(TypeCollider, TD_TYPE_COLLIDER)          \
    X(TypeFalling, TD_TYPE_FALLING)            \
    X(TypeBarrier, TD_TYPE_BARRIER)            \
    X(TypeMagnet, TD_TYPE_MAGNET)              \
    X(TYPE_REWARD_VIDEO, TD_TYPE_REWARD_VIDEO) \
    X(AdsState, TD_ADS_STATE)                  \
    X(TypeAniRun, TD_TYPE_ANI_RUN)

// ---------------------------------------------------------------- the enums

#define TD_ENUM_MEMBER(member, value) member = value,
#define TD_DECLARE_ENUM(Type, LIST)                                    \
    enum class Type : int { LIST(TD_ENUM_MEMBER) };                    \
    const char* ToString(Type v);                                      \
    /* The member of that name, if there is one (exact case). */       \
    bool FromString(std::string_view name, Type& out);                 \
    /* The member with that value, if there is one (saves, server). */ \
    bool FromInt(int value, Type& out);
TD_GAME_ENUMS(TD_DECLARE_ENUM)
#undef TD_DECLARE_ENUM
#undef TD_ENUM_MEMBER

// The stored and compared form of any of the enumerations above.
template <class E>
constexpr int ToInt(E v) {
    return static_cast<int>(v);
}

// ---------------------------------------------------------------- asset refs

struct Sprite;  // engine/ui/Image.h

// A picture (icon, avatar, flag): the sprite the interface draws, and the
// name it was registered under, which is what logs and state dumps show.
// Absent when it has neither.
struct ImageRef {
    std::string name;
    std::shared_ptr<const Sprite> sprite;

    ImageRef() = default;
    explicit ImageRef(std::string n, std::shared_ptr<const Sprite> s = nullptr)
        : name(std::move(n)), sprite(std::move(s)) {}
    explicit operator bool() const { return sprite != nullptr || !name.empty(); }
    bool operator==(const ImageRef&) const = default;
};

// ---------------------------------------------------------------- small records

// One collectible kind of the item missions: its icon in the mission panel
// and the model placed on the track.
struct ListMissionsClass {
    ImageRef icon;
    ObjectHandle model;  // template

    ListMissionsClass() = default;
    ListMissionsClass(ImageRef icon_, ObjectHandle model_) : icon(std::move(icon_)), model(model_) {}
};

// One letter of the challenge word and its model on the track.
struct ListChallengeClass {
    std::string value;
    ObjectHandle model;  // template

    ListChallengeClass() = default;
    ListChallengeClass(std::string value_, ObjectHandle model_) : value(std::move(value_)), model(model_) {}
};

// The state dump's form of these records (see engine/core/DumpValue.h).
nlohmann::json DumpValue(const ImageRef& image);
nlohmann::json DumpValue(const ListMissionsClass& m);
nlohmann::json DumpValue(const ListChallengeClass& c);

// The segment codes of one scenery set, in order.
struct ListCodeTerrain {
    std::vector<std::string> listTerrain;

    ListCodeTerrain() = default;
    explicit ListCodeTerrain(std::vector<std::string> list) : listTerrain(std::move(list)) {}
};

// The pooled segment instances built for one ListCodeTerrain.
struct ListUseTerrain {
    std::vector<ObjectHandle> listTerrain;

    ListUseTerrain() = default;
    explicit ListUseTerrain(std::vector<ObjectHandle> list) : listTerrain(std::move(list)) {}
};

// One weekday of the reminder schedule.
struct DayOfWeek {
    std::string dayName;
    bool alowRemind = false;
    std::string time;  // clock time of the reminder, as text
};

}  // namespace td
