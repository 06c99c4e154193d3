// A headless engine on the record's defaults, beside one authored content
// set (the world's segments, the characters), for tests that build from it.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/Modules.h"
#include "engine/loop/Engine.h"
#include "engine/scene/World.h"

namespace td::test {

template <class Content>
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::ResetToDefaults();
        engine = std::make_unique<Engine>();
    }
    void TearDown() override { engine.reset(); }
    World& world() { return engine->world(); }

    std::unique_ptr<Engine> engine;
    Content content;
};

}  // namespace td::test
