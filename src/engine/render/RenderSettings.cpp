/*
 * Builds the shared settings on first use and returns that same object every time.
 */
#include "engine/render/RenderSettings.h"

namespace td {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

}  // namespace td
