/*
 * Opens the built library before each test and makes and destroys the effect through the host, so
 * that the fixture holds at most one effect at a time.
 */
#include "tests/support/loaded_plugin.h"

namespace velmora::testing {

void LoadedPlugin::SetUp()
{
    std::string error;
    ASSERT_TRUE(module.Open(PluginPath(), &error)) << error;
}

void LoadedPlugin::TearDown()
{
    DestroyEffect();
}

void LoadedPlugin::CreateEffect()
{
    DestroyEffect();
    host.ClearLog();
    effect = host.CreateEffect(module);
    ASSERT_NE(effect, nullptr);
}

void LoadedPlugin::DestroyEffect()
{
    if (effect != nullptr) {
        EXPECT_EQ(host.DestroyEffect(module, effect), 1);
    }
    // Cleared so that the call from TearDown does nothing after an explicit destroy.
    effect = nullptr;
}

}  // namespace velmora::testing
