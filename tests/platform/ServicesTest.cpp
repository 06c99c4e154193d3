// The service slots: usable with no setup, replaceable, and reset to clean
// stand-ins.
#include <gtest/gtest.h>

#include "platform/Services.h"

namespace td {
namespace {

// Checks the global service slots by filling them, reading them back through Services and
// resetting them. The slots are shared by the whole process, so the reset after each test keeps a
// provided store or device from reaching the next one.
class ServicesTest : public ::testing::Test {
protected:
    void TearDown() override { Services::Reset(); }
};

TEST_F(ServicesTest, StandInsWorkWithoutSetup) {
    Services::Reset();
    PreferenceStore& prefs = Services::Preferences();
    prefs.SetInt("k", 2);
    EXPECT_TRUE(prefs.Save());
    EXPECT_EQ(Services::Preferences().GetInt("k"), 2);
    EXPECT_FALSE(Services::Device().DeviceId().empty());
    EXPECT_TRUE(Services::Device().Now().IsValid());
    // Headless runs repeat: the stand-in device answers the same every time.
    EXPECT_EQ(Services::Device().Now(), Services::Device().Now());
}

TEST_F(ServicesTest, ProvidedServicesAreTheOnesHandedOut) {
    auto store = std::make_unique<MemoryPreferenceStore>();
    // The address is taken before ownership moves into Services, because the unique_ptr is null
    // afterwards. It is used only to compare identity.
    MemoryPreferenceStore* raw = store.get();
    Services::ProvidePreferences(std::move(store));
    EXPECT_EQ(&Services::Preferences(), raw);

    auto device = std::make_unique<FakeDevice>("zz9", "Korean", LocalDateTime{2030, 1, 2, 3, 4, 5, 0});
    Services::ProvideDevice(std::move(device));
    EXPECT_EQ(Services::Device().DeviceId(), "zz9");
    EXPECT_EQ(Services::Device().SystemLanguage(), "Korean");
}

TEST_F(ServicesTest, NullAndResetBringBackEmptyStandIns) {
    Services::Preferences().SetInt("left over", 1);
    // Passing null must swap in a new empty store; the key written just before shows whether the
    // old one was kept.
    Services::ProvidePreferences(nullptr);
    EXPECT_FALSE(Services::Preferences().HasKey("left over"));

    Services::ProvideDevice(std::make_unique<FakeDevice>("other", "Arabic", LocalDateTime{}));
    Services::Preferences().SetInt("again", 1);
    Services::Reset();
    EXPECT_FALSE(Services::Preferences().HasKey("again"));
    EXPECT_NE(Services::Device().DeviceId(), "other");
}

}  // namespace
}  // namespace td
