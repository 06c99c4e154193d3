// The links' storage, and the shared record's operations that only pass a
// request up to the layer that owns it.
#include "core/Links.h"

#include "core/Modules.h"
#include "engine/core/Log.h"

namespace td {

// Each std::function starts out empty, and that is what the checks before a call test for.
#define TD_LINK_DEFINE(signature, name, connectedBy, calledBy) std::function<signature> Links::name;
TD_LINKS(TD_LINK_DEFINE)
#undef TD_LINK_DEFINE

void Links::Clear() {
#define TD_LINK_CLEAR(signature, name, connectedBy, calledBy) name = nullptr;
    TD_LINKS(TD_LINK_CLEAR)
#undef TD_LINK_CLEAR
}

// `connected` is read at the time of the call, so a link set or cleared later needs a new table.
std::vector<Links::Row> Links::Table() {
    return {
#define TD_LINK_ROW(signature, name, connectedBy, calledBy) {#name, connectedBy, calledBy, static_cast<bool>(name)},
        TD_LINKS(TD_LINK_ROW)
#undef TD_LINK_ROW
    };
}

// A connected link takes over the whole request; the flag is then not written here.
void Modules::SetAllowHoverbike(bool valueSet) {
    if (Links::setAllowHoverbike)
        Links::setAllowHoverbike(valueSet);
    else
        allowUseHoverbike = valueSet;
}

void Modules::UpdateIndexRunTerrain() {
    if (Links::updateIndexRunTerrain)
        Links::updateIndexRunTerrain();
    else
        TD_LOG_WARN("world", "no track controller; the resume point is left as it was");
}

// Calling an empty std::function throws, so the link is tested first.
void Modules::SetPanelShowItem(TypeItems codeItem, const ImageRef& icon) {
    if (Links::setPanelShowItem) Links::setPanelShowItem(codeItem, icon);
}

}  // namespace td
