// The offers of the day: the mission items and challenge letters (their
// icons and track models), the reward icons, the mission and challenge
// dialogs of the menu and the HUD panels that follow a run's progress.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "content/MeshKit.h"
#include "content/SceneParts.h"
#include "core/Modules.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "services/ChallengeController.h"
#include "services/MissionsController.h"
#include "ui/PageMainGame.h"

namespace td {

namespace {

// ---------------------------------------------------------------- icons

// An icon: 64 pixels square, 4 x 4 samples a pixel.
std::shared_ptr<const Sprite> PaintIcon(Color (*shape)(float x, float y)) { return PaintSprite(64, 4, shape); }

// What a shape function returns for a sample outside its drawing. The functions work on a unit
// square with y growing upward: the rocket's nose is near y = 0.92 and its flame near the bottom.
constexpr Color kNone{0, 0, 0, 0};

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// Inside a five-pointed star centred at (0.5, 0.5).
bool InStar(float x, float y, float outer, float inner) {
    // The outline alternates between tips (outer) and notches (inner) every 36 degrees. The
    // sample's angle picks the sector, and the allowed radius is blended linearly between the
    // sector's two ends. With outer 0.46 and inner 0.2, a sample straight to the right (90
    // degrees) falls in sector 2 at t = 0.5, so the limit there is 0.33.
    const float dx = x - 0.5f, dy = y - 0.5f;
    const float r = Len(dx, dy);
    float a = std::atan2(dx, dy);  // 0 straight up
    constexpr float kSector = 2 * 3.14159265f / 10;
    // atan2 gives -pi to pi; the left half is moved to pi to 2 pi so that the sector number cannot
    // be negative. Should rounding yield sector 10, it is even with t near 0 and so still means
    // the top tip.
    if (a < 0) a += 2 * 3.14159265f;
    const int k = static_cast<int>(a / kSector);
    const float t = (a - k * kSector) / kSector;
    // Even sectors start at a tip and run down to a notch, odd ones the other way round.
    const float r0 = k % 2 == 0 ? outer : inner, r1 = k % 2 == 0 ? inner : outer;
    return r <= r0 + (r1 - r0) * t;
}

// The small light star is tested before the larger dark one, which contains it; the other way
// round the light centre would never show.
Color StarIcon(float x, float y) {
    if (InStar(x, y, 0.34f, 0.15f)) return Color::Hex(0xfff176);
    if (InStar(x, y, 0.46f, 0.2f)) return Color::Hex(0xf9a825);
    return kNone;
}

// Mirrored left to right through dx. The crown's half width shrinks from 0.42 at the girdle to
// 0.28 at its flat top, with a lighter facet in the middle.
Color GemIcon(float x, float y) {
    const float dx = std::abs(x - 0.5f), dy = y - 0.5f;
    // A cut stone: a flat crown over a pointed base.
    if (dy > 0 && dy < 0.2f && dx < 0.42f - dy * 0.7f) return dx < 0.12f ? Color::Hex(0xb2ebf2) : Color::Hex(0x4dd0e1);
    // The base narrows to a point where 0.42 + dy * 0.95 reaches 0, at dy = -0.44 or y = 0.06.
    // Left and right halves take different shades to read as two facets.
    if (dy <= 0 && dx < 0.42f + dy * 0.95f) return x < 0.5f ? Color::Hex(0x00acc1) : Color::Hex(0x00838f);
    return kNone;
}

Color HeartIcon(float x, float y) {
    const float dx = x - 0.5f, dy = y - 0.42f;
    // The classic implicit heart, scaled to the square.
    const float u = dx * 2.6f, v = dy * 2.6f;
    // Zero or less means inside: the centre (u = v = 0) gives -1. On the middle line the heart
    // runs from v = -1 to 1, that is from y = 0.035 at the tip to 0.805 at the notch. The base of
    // pow may be negative, which works because the exponent is a whole number; a fractional one
    // would give NaN.
    const float f = std::pow(u * u + v * v - 1, 3.0f) - u * u * v * v * v;
    // Inside the heart, a small disc at the upper left is painted pale as a highlight.
    if (f <= 0) return Len(dx + 0.14f, dy - 0.16f) < 0.07f ? Color::Hex(0xffcdd2) : Color::Hex(0xe53935);
    return kNone;
}

// A disc minus a second one shifted to the upper right leaves a crescent that is thickest at the
// lower left.
Color MoonIcon(float x, float y) {
    const bool outer = Len(x - 0.5f, y - 0.5f) < 0.42f;
    const bool bite = Len(x - 0.68f, y - 0.6f) < 0.34f;
    if (outer && !bite) return Color::Hex(0xffe082);
    return kNone;
}

Color BellIcon(float x, float y) {
    const float dx = std::abs(x - 0.5f);
    // The half width grows faster the lower the sample is, which gives the flare: 0.14 at the top
    // (y = 0.8) and about 0.36 at the rim (y = 0.16).
    if (y > 0.16f && y < 0.8f && dx < 0.14f + (0.8f - y) * 0.42f * (0.5f + 0.5f * (0.8f - y)))
        return Color::Hex(0xffb300);
    if (y > 0.78f && y < 0.88f && dx < 0.07f) return Color::Hex(0xffb300);
    // The clapper reaches up to y = 0.21, but the body is tested first, so what shows is the part
    // below the rim.
    if (Len(x - 0.5f, y - 0.13f) < 0.08f) return Color::Hex(0x8d6e63);
    return kNone;
}

Color CupIcon(float x, float y) {
    const float dx = std::abs(x - 0.5f);
    // The bowl tapers from a half width of 0.3 at the top to 0.19 at the bottom, with a light
    // stripe down its middle.
    if (y > 0.45f && y < 0.88f && dx < 0.3f - (0.88f - y) * 0.25f)
        return dx < 0.07f ? Color::Hex(0xfff59d) : Color::Hex(0xfbc02d);
    // The handles are plain bars from 0.3 to 0.4. The bowl is narrower than 0.3 at these heights,
    // so a thin gap stays open between bowl and handle.
    if (y > 0.52f && y < 0.8f && dx < 0.4f && dx > 0.3f) return Color::Hex(0xf9a825);
    // Stem and foot include their upper limit (y <= 0.45 and y <= 0.26), so no empty row is left
    // where two parts meet.
    if (y > 0.26f && y <= 0.45f && dx < 0.06f) return Color::Hex(0xf9a825);
    if (y > 0.12f && y <= 0.26f && dx < 0.2f) return Color::Hex(0x8d6e63);
    return kNone;
}

// The inner disc must be tested first, as the outer radius covers it too.
Color CoinRewardIcon(float x, float y) {
    const float r = Len(x - 0.5f, y - 0.5f);
    if (r < 0.3f) return Color::Hex(0xffd54a);
    if (r < 0.44f) return Color::Hex(0xf2a900);
    return kNone;
}

Color KeyRewardIcon(float x, float y) {
    const float r = Len(x - 0.5f, y - 0.72f);
    if (r < 0.2f && r > 0.09f) return Color::Hex(0x4cc9f0);
    // The shaft ends at y = 0.55, inside the ring whose lowest point is 0.52, so the two join. The
    // line after it adds two teeth on the right side.
    if (std::abs(x - 0.5f) < 0.06f && y > 0.1f && y < 0.55f) return Color::Hex(0x4cc9f0);
    if (x > 0.5f && x < 0.68f && ((y > 0.12f && y < 0.2f) || (y > 0.26f && y < 0.33f))) return Color::Hex(0x4cc9f0);
    return kNone;
}

Color BoardRewardIcon(float x, float y) {
    // A board seen from above, turned a little.
    const float u = (x - 0.5f) * 0.94f + (y - 0.5f) * 0.34f, v = -(x - 0.5f) * 0.34f + (y - 0.5f) * 0.94f;
    // Below 1 is inside an ellipse with half axes 0.16 and 0.44. The 0.45 limit on the stripe
    // stops it at about 0.3 from the centre, short of the board's ends.
    const float e = (u * u) / (0.16f * 0.16f) + (v * v) / (0.44f * 0.44f);
    if (e < 0.45f && std::abs(u) < 0.05f) return Color::Hex(0xffeb3b);
    if (e < 1) return Color::Hex(0xff006e);
    return kNone;
}

Color HeadStartIcon(float x, float y) {
    const float dx = std::abs(x - 0.5f);
    // A rocket pointing up with its flame.
    if (y > 0.3f && y < 0.75f && dx < 0.13f)
        return Len(x - 0.5f, y - 0.58f) < 0.06f ? Color::Hex(0x90caf9) : Color::Hex(0xeceff1);
    // The nose narrows from the hull's half width of 0.13 at y = 0.75 to nothing at 0.92.
    if (y >= 0.75f && y < 0.92f && dx < 0.13f * (0.92f - y) / 0.17f) return Color::Hex(0xe53935);
    // The fins start where the hull ends (dx = 0.13) and widen downward, to about 0.3 at their
    // lowest.
    if (y > 0.24f && y < 0.45f && dx >= 0.13f && dx < 0.13f + (0.45f - y) * 0.8f) return Color::Hex(0xe53935);
    // The flame is the other way up from the nose: widest under the hull (0.11) and tapering to
    // 0.02 at its lower end.
    if (y > 0.06f && y <= 0.3f && dx < 0.09f * (y - 0.06f) / 0.24f + 0.02f) return Color::Hex(0xffa000);
    return kNone;
}

Color ScoreBoosterIcon(float x, float y) {
    const float r = Len(x - 0.5f, y - 0.5f);
    // Axes turned by 45 degrees: the two crossed bars tested next would make a plus in u and v,
    // and so appear as an x on the disc.
    const float u = (x - 0.5f) * 0.7071f + (y - 0.5f) * 0.7071f, v = -(x - 0.5f) * 0.7071f + (y - 0.5f) * 0.7071f;
    if (r < 0.42f && ((std::abs(u) < 0.07f && std::abs(v) < 0.25f) || (std::abs(v) < 0.07f && std::abs(u) < 0.25f)))
        return Color::Hex(0xffffff);
    if (r < 0.44f) return Color::Hex(0x9b5de5);
    return kNone;
}

// ---------------------------------------------------------------- letters

// The letters a challenge word may use, each drawn 5 x 7 (rows from the
// top, bit 4 the left column).
struct Glyph {
    char letter;
    std::array<uint8_t, 7> rows;
};
// BuildOfferCatalogues makes one model for each entry, in this order. A letter without an entry
// here gets no model.
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
};

// A letter of blocks, 1.2 high, standing on its centre, facing the runner
// (toward -z), with a back plate so it reads against any scenery.
void BuildLetterModel(const Glyph& g, PropBuilder& b) {
    // Seven rows of 0.17 give the height of 1.19, five columns a width of 0.85.
    constexpr float kCell = 0.17f;
    const Color face = Color::Hex(0xffd54a), plate = Color::Hex(0x3a86ff);
    // Row 0 is the top (y = 0.51) and column 0 the left (x = -0.34); the mask starts at bit 4 and
    // moves right with the column. Each set bit becomes one block, and neighbouring blocks touch
    // without a gap.
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
            if (g.rows[static_cast<size_t>(row)] & (0x10 >> col))
                b.Box({(col - 2) * kCell, (3 - row) * kCell, -0.06f}, {kCell, kCell, 0.16f}, face);
    // Turned by 90 degrees about x, the cylinder lies along z from 0.06 to 0.16, behind the
    // blocks, which end at 0.02. Its radius of 0.78 covers the letter's corners, 0.73 from the
    // centre.
    b.Cylinder({0, 0, 0.06f}, 0.78f, 0.1f, 16, plate, {90, 0, 0});
}

// kind is the index in the shapes and names lists of BuildOfferCatalogues, so the three have to
// stay in step. The case numbers count, not their order here: the cup (5) stands before the bell
// (4). An unknown kind adds no pieces.
void BuildMissionModel(int kind, PropBuilder& b) {
    switch (kind) {
        // The arms are 72 degrees apart, 1.2566 in radians. Sine for x and cosine for y go
        // clockwise from the top, while a positive turn about z goes the other way, hence the
        // minus sign that makes each arm point outward.
        case 0: {  // star: five arms
            const Color c = Color::Hex(0xf9a825);
            for (int i = 0; i < 5; ++i)
                b.Box({std::sin(i * 1.2566f) * 0.3f, std::cos(i * 1.2566f) * 0.3f, 0}, {0.26f, 0.62f, 0.22f}, c,
                      {0, 0, -i * 72.0f});
            // The disc spans z -0.12 to 0.12 and the arms -0.11 to 0.11, so it stands slightly
            // proud on both sides instead of sharing a plane with them, which would flicker.
            b.Cylinder({0, 0, -0.12f}, 0.26f, 0.24f, 10, Color::Hex(0xfff176), {90, 0, 0});
            break;
        }
        case 1:  // gem: a turned cube on its point
            b.Box({0, 0, 0}, {0.66f, 0.66f, 0.66f}, Color::Hex(0x26c6da), {45, 0, 45});
            break;
        case 2:  // heart: two lobes over a turned square
            // Turned by 45 degrees, the square puts a corner at the bottom, y = -0.5. The lobes
            // sit near the middle of its two upper edges with a radius of half its side, so that
            // they round those edges off.
            b.Box({0, -0.08f, 0}, {0.6f, 0.6f, 0.3f}, Color::Hex(0xe53935), {0, 0, 45});
            for (float x : {-0.21f, 0.21f})
                b.Cylinder({x, 0.18f, -0.15f}, 0.3f, 0.3f, 12, Color::Hex(0xe53935), {90, 0, 0});
            break;
        case 3:  // moon: a ring with its bite taken out by a dark disc
            b.Cylinder({0, 0, -0.12f}, 0.6f, 0.24f, 16, Color::Hex(0xffe082), {90, 0, 0});
            // Nothing is really cut out: the dark disc is thicker than the moon and stands 0.04
            // out of either face, hiding it from front and back. It also reaches past the moon's
            // edge, which leaves a crescent visible.
            b.Cylinder({0.26f, 0.16f, -0.16f}, 0.46f, 0.32f, 16, Color::Hex(0x1a237e), {90, 0, 0});
            break;
        case 5:  // cup: a bowl on a stem and a base
            b.Cylinder({0, -0.05f, 0}, 0.36f, 0.5f, 12, Color::Hex(0xfbc02d));
            b.Cylinder({0, -0.35f, 0}, 0.08f, 0.3f, 8, Color::Hex(0xf9a825));
            b.Box({0, -0.42f, 0}, {0.5f, 0.1f, 0.5f}, Color::Hex(0x8d6e63));
            for (float x : {-0.42f, 0.42f}) b.Box({x, 0.18f, 0}, {0.12f, 0.3f, 0.12f}, Color::Hex(0xf9a825));
            break;
        case 4:  // bell
            // Rim, body and crown are stacked, each starting at the height where the one below
            // ends: -0.5, -0.3, 0.2. The clapper hangs below and reaches 0.02 into the rim.
            b.Cylinder({0, -0.5f, 0}, 0.55f, 0.2f, 12, Color::Hex(0xffb300));
            b.Cylinder({0, -0.3f, 0}, 0.42f, 0.5f, 12, Color::Hex(0xffb300));
            b.Cylinder({0, 0.2f, 0}, 0.26f, 0.25f, 10, Color::Hex(0xffb300));
            b.Cylinder({0, -0.62f, 0}, 0.14f, 0.14f, 8, Color::Hex(0x8d6e63));
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- dialogs

// What both dialogs share: title, info, note, the no-offer text, the offer
// area and the Apply/Cancel button. Returns the offer area.
template <class T>
GameObject* OfferFrame(Ui& ui, GameObject* box, GameObject* card, T& c) {
    // The handle points to the controller's object and not to the dialog box, because the click
    // methods belong to T. T has to offer the field and method names used here; both controllers
    // do.
    const ObjectHandle self = c.gameObject();
    c.messageBox = box;
    c.textTitle =
        ui.Text(ui.Element("TextTitle", card, {0.5f, 1}, {300, 50}, {0, -16}, {0.5f, 1}), "", 36, ink::kTitle);
    c.textInfo = ui.Text(ui.Element("TextInfo", card, {0.5f, 1}, {340, 50}, {0, -68}, {0.5f, 1}), "", 20, ink::kText,
                         FontRole::B);
    c.textInfo.Get()->wrap = true;
    GameObject* content = ui.Element("ParentContent", card, {0.5f, 0.5f}, {340, 120}, {0, 6});
    ui.Panel(content, {0, 0, 0, 0.22f}, 18, false);
    c.parentContent = content;
    // Lies in the same place as the offer area and, being added later, draws over it.
    c.textNoContent =
        ui.Text(ui.Element("TextNoContent", card, {0.5f, 0.5f}, {320, 110}, {0, 6}), "", 24, ink::kText, FontRole::B);
    c.textNoContent.Get()->wrap = true;
    c.textNote = ui.Text(ui.Element("TextNote", card, {0.5f, 0}, {340, 44}, {0, 92}, {0.5f, 0}), "", 17, ink::kText,
                         FontRole::B);
    c.textNote.Get()->wrap = true;
    Button* apply = ui.TextButton("ButtonApplyCancel", card, {0, -140}, {200, 62}, ink::kBuy, "menuApply",
                                  On(self, &T::ButtonApplyCancelClick));
    // The button's picture and caption are stored so the controller can change them when the
    // button switches between Apply and Cancel.
    c.imageButApplyCancel = apply->gameObject()->template GetComponent<Image>();
    // Depends on TextButton naming its label child "Caption"; the result of Find is used directly,
    // so that name must stay.
    c.textApplyCancel = apply->gameObject()->transform().Find("Caption")->gameObject()->template GetComponent<Label>();
    ui.CloseCross(card, On(self, &T::ButtonCloseClick));
    return content;
}

ImageRef IconOf(const char* name, std::shared_ptr<const Sprite> s) { return ImageRef(name, std::move(s)); }

}  // namespace

// Fills the three lists in Modules: reward icons, mission items and challenge letters. Each
// mission or letter model is built from pieces under its own object, merged, marked as a prefab
// and then stored through a handle next to its icon or letter.
void BuildOfferCatalogues(World& w) {
    // One material shared by every mission and letter model.
    auto glow = std::make_shared<Material>();
    glow->name = "OfferGlow";
    glow->SetFloat(kMaterialGlow, 0.55f);
    GameObject* root = w.CreateObject("OfferTemplates");
    // Switching the root off hides all the models at once while their own active flag stays on, so
    // a copy placed under an active parent shows without further steps.
    root->SetActive(false);
    root->MarkPrefab(true);

    // Coin, key, hoverboard, head start, score booster: the order in which the mystery-box page
    // numbers its rewards.
    Modules::listIconBonus = {
        IconOf("IconCoin", PaintIcon(CoinRewardIcon)), IconOf("IconKey", PaintIcon(KeyRewardIcon)),
        IconOf("IconHoverboard", PaintIcon(BoardRewardIcon)), IconOf("IconHeadStart", PaintIcon(HeadStartIcon)),
        IconOf("IconScoreBooster", PaintIcon(ScoreBoosterIcon))};

    // Position k here, in names and in BuildMissionModel means the same item; a new mission needs
    // an entry in all three and a higher loop limit.
    Color (*const shapes[])(float, float) = {StarIcon, GemIcon, HeartIcon, MoonIcon, BellIcon, CupIcon};
    const char* names[] = {"Star", "Gem", "Heart", "Moon", "Bell", "Cup"};
    // Emptied first, so building the catalogues again does not append every item a second time.
    Modules::listMissions.clear();
    for (int k = 0; k < 6; ++k) {
        GameObject* model = w.CreateObject(std::string("Mission") + names[k], &root->transform());
        PropBuilder b(w, &model->transform(), glow);
        BuildMissionModel(k, b);
        // Has to come after the last piece is added, since it merges what is there at that moment
        // and removes the pieces that did nothing but draw.
        BatchAndPrune(model);
        model->MarkPrefab(true);
        Modules::listMissions.emplace_back(IconOf(names[k], PaintIcon(shapes[k])), ObjectHandle(model));
    }

    Modules::listChallenge.clear();
    for (const Glyph& g : kGlyphs) {
        GameObject* model = w.CreateObject(std::string("Letter") + g.letter, &root->transform());
        PropBuilder b(w, &model->transform(), glow);
        BuildLetterModel(g, b);
        BatchAndPrune(model);
        model->MarkPrefab(true);
        // The letter is kept as a one-character string beside its model, so a challenge word can
        // be matched letter by letter.
        Modules::listChallenge.emplace_back(std::string(1, g.letter), ObjectHandle(model));
    }
}

// Builds the two offer dialogs. OfferFrame fills the fields both controllers share, then each
// block adds what its own kind of offer shows inside the returned area.
void BuildOfferDialogs(Ui& ui, GameObject* canvas, PageMainGame& page) {
    {
        GameObject* card = nullptr;
        GameObject* box = Dialog(ui, "MissionsBox", canvas, {400, 400}, card);
        // The controller stays active while its dialog is closed: the fetch
        // of a menu reset waits on its clock.
        auto* m = ui.w.CreateObject("MissionsController", &canvas->transform())->AddComponent<MissionsController>();
        // Must be called before the pieces below, which are placed inside the area it returns.
        GameObject* content = OfferFrame(ui, box, card, *m);
        GameObject* need = ui.Element("IconRequire", content, {0.5f, 0.5f}, {76, 76}, {-110, 8});
        m->iconRequire = need->AddComponent<Image>();
        m->numRequire = ui.Text(ui.Element("NumRequire", content, {0.5f, 0.5f}, {90, 36}, {-110, -40}), "", 26);
        // The arrow from the task to its reward.
        ui.Bar("ArrowShaft", content, {-6, 0}, {60, 12}, ink::kText);
        // The two head bars meet at the tip: from (18, 9), half the length of 15 turned down by 40
        // degrees ends near (29.5, -0.6), and the other bar mirrors it.
        ui.Bar("ArrowHead1", content, {18, 9}, {30, 12}, ink::kText, -40);
        ui.Bar("ArrowHead2", content, {18, -9}, {30, 12}, ink::kText, 40);
        GameObject* reward = ui.Element("IconResult", content, {0.5f, 0.5f}, {76, 76}, {104, 8});
        m->iconResult = reward->AddComponent<Image>();
        m->numResult =
            ui.Text(ui.Element("NumResult", content, {0.5f, 0.5f}, {90, 36}, {104, -40}), "", 26, ink::kGold);
        page.missionsBox = box;
    }
    {
        GameObject* card = nullptr;
        GameObject* box = Dialog(ui, "ChallengeBox", canvas, {400, 400}, card);
        // This controller too hangs under the canvas and not under its box, so hiding the box does
        // not switch it off.
        auto* c = ui.w.CreateObject("ChallengeController", &canvas->transform())->AddComponent<ChallengeController>();
        GameObject* content = OfferFrame(ui, box, card, *c);
        c->textValueText = ui.Text(ui.Element("TextValueText", content, {0.5f, 0.5f}, {320, 90}), "", 56, ink::kTitle,
                                   FontRole::A, TextAnchor::MiddleCenter, 4);
        page.challengeBox = box;
    }
}

// The mission counter of the HUD, returned switched off with an empty icon and "0/0"; the caller
// has to keep the panel and show it when a mission runs.
GameObject* BuildMissionsPanel(Ui& ui, GameObject* play) {
    GameObject* panel = ui.Element("PanelMissions", play, {1, 1}, {170, 58}, {-12, -126}, {1, 1});
    ui.Panel(panel, ink::kPanel, 16);
    GameObject* icon = ui.Element("IconMissions", panel, {0, 0.5f}, {48, 48}, {32, 0});
    icon->AddComponent<Image>();
    // Holder and label carry the same name: the first "TextMissions" under the panel is the
    // holder, and the label is its child.
    GameObject* holder = ui.Element("TextMissions", panel, {1, 0.5f}, {104, 44}, {-8, 0}, {1, 0.5f});
    ui.Text(ui.Element("TextMissions", holder, {0.5f, 0.5f}, {104, 44}), "0/0", 28, ink::kTitle, FontRole::A,
            TextAnchor::MiddleRight, 2);
    panel->SetActive(false);
    return panel;
}

GameObject* BuildChallengePanel(Ui& ui, GameObject* play) {
    // Starts at y = -190, 6 units below the missions panel, which spans -126 to -184. Change the
    // two together.
    GameObject* panel = ui.Element("PanelChallenge", play, {1, 1}, {230, 58}, {-12, -190}, {1, 1});
    ui.Panel(panel, Color::Hex(0xe3f2fd), 16);
    GameObject* content = ui.Element("Content", panel, {0.5f, 0.5f}, {284, 54});
    // The letters stand in a row, centred on the panel as it grows.
    auto* row = content->AddComponent<LayoutGroup>();
    row->axis = LayoutAxis::Horizontal;
    row->crossAlign = 0.5f;
    row->spacing = 1;
    // The fitter overrides the starting width of 284 with that of the letters. Eight elements 26
    // wide with a spacing of 1 take 215 of the panel's 230 units.
    content->AddComponent<ContentSizeFitter>()->fitWidth = true;
    ui.Text(ui.Element("Text", content, {0, 0.5f}, {26, 48}, {0, 0}, {0, 0.5f}), "", 32, ink::kText, FontRole::A,
            TextAnchor::MiddleCenter, 3);
    panel->SetActive(false);
    return panel;
}

}  // namespace td
