/*
 * Writes the colours into the materials themselves, so whatever shares one changes too; a null
 * material is skipped.
 */
#include "ui/ColorBGWinLose.h"

namespace td {

void ColorBGWinLose::SetColor(bool winStatus) {
    if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
    if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}

}  // namespace td
