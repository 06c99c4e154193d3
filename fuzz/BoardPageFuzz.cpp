// Board replies as the rankings page builds them, in the real scene: the
// first byte picks the country or the multiplayer tab, the rest is the
// reply. Whatever it holds, the board has at most the protocol's thirty
// rows and the scene goes on drawing frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "core/Modules.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/loop/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"
#include "services/PageAchievement.h"
#include "services/ServerRequests.h"

namespace {

struct Scene {
    std::unique_ptr<td::Engine> engine;
    std::unique_ptr<td::UISystem> ui;
    td::PageAchievement* page = nullptr;
};

Scene& TheScene() {
    static Scene s = [] {
        Scene out;
        td::Modules::ResetToDefaults();
        out.engine = std::make_unique<td::Engine>();
        out.engine->input().SetScreenSize(480, 800);
        td::AudioSystem::Install(*out.engine);
        out.ui = std::make_unique<td::UISystem>(*out.engine);
        td::RegisterGameScene(*out.engine);
        out.engine->LoadScene(td::kMainGameScene, true);
        out.engine->Frame(1.0 / 60);
        td::GameObject* root = td::Modules::containAchievement.Get();
        if (!root) __builtin_trap();
        root->SetActive(true);
        out.page = root->GetComponent<td::PageAchievement>();
        if (!out.page) __builtin_trap();
        out.engine->Frame(1.0 / 60);
        return out;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (td::SetLogLevel(td::LogLevel::Off), true);
    (void)quiet;
    if (size < 1) return 0;
    Scene& s = TheScene();
    const bool country = data[0] & 1;
    s.page->BuildBoard(country, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    s.engine->Frame(1.0 / 60);
    td::GameObject* board = (country ? s.page->panelTopCountry : s.page->panelTopMultiplayer).Get();
    if (board)
        if (td::Transform* content = board->transform().FindDeep("Content"))
            if (content->childCount() > td::protocol::kBoardLines) __builtin_trap();
    return 0;
}
