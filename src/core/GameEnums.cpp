// Names and values of the shared enumerations, from their member lists.
#include "core/GameEnums.h"

#include <type_traits>

#include "engine/core/DumpValue.h"

namespace td {

// The # operator turns the member into its text, so X(coin, 0) becomes case 0 returning "coin".
// Two members with the same value in one list would not compile here.
#define TD_ENUM_NAME_CASE(member, value) \
    case value:                          \
        return #member;
// `out` is a reference, so its type must lose the & before the int can be cast to the enum.
#define TD_ENUM_FROM_NAME(member, value)                                  \
    if (name == #member) {                                                \
        out = static_cast<std::remove_reference_t<decltype(out)>>(value); \
        return true;                                                      \
    }
// Only listed values match: for TypeItems 19 gives endTunner, while 20 matches nothing and `out`
// keeps its old value.
#define TD_ENUM_FROM_INT(member, value)                                   \
    if (v == value) {                                                     \
        out = static_cast<std::remove_reference_t<decltype(out)>>(value); \
        return true;                                                      \
    }

// The parameter names v, name and out must stay as they are, because the per-member macros above
// use them. ToString switches on the plain int, so a value outside the list gives "?" and not a
// null pointer.
#define TD_DEFINE_ENUM(Type, LIST)                               \
    const char* ToString(Type v) {                               \
        switch (static_cast<int>(v)) { LIST(TD_ENUM_NAME_CASE) } \
        return "?";                                              \
    }                                                            \
    bool FromString(std::string_view name, Type& out) {          \
        LIST(TD_ENUM_FROM_NAME)                                  \
        return false;                                            \
    }                                                            \
    bool FromInt(int v, Type& out) {                             \
        LIST(TD_ENUM_FROM_INT)                                   \
        return false;                                            \
    }
TD_GAME_ENUMS(TD_DEFINE_ENUM)
#undef TD_DEFINE_ENUM
#undef TD_ENUM_FROM_INT
#undef TD_ENUM_FROM_NAME
#undef TD_ENUM_NAME_CASE

nlohmann::json DumpValue(const ImageRef& image) { return image ? nlohmann::json(image.name) : nlohmann::json(nullptr); }
nlohmann::json DumpValue(const ListMissionsClass& m) {
    // Each inner pair starts with a string, so nlohmann builds an object with two keys, not an
    // array. An absent icon becomes null.
    return {{"icon", DumpValue(m.icon)}, {"model", DumpValue(m.model)}};
}
nlohmann::json DumpValue(const ListChallengeClass& c) { return {{"value", c.value}, {"model", DumpValue(c.model)}}; }

}  // namespace td
