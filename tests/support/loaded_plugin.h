#pragma once

// A test fixture that drives the built plug-in exactly as the host does: the
// library loaded by path, the effect made by LoadEffect and called through
// its raw slots.

#include <gtest/gtest.h>

#include <memory>

#include "host/host.h"
#include "tests/support/plugin_path.h"

namespace velmora::testing {

class LoadedPlugin : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes (or remakes) the effect with the host's current configuration.
    void CreateEffect();
    void DestroyEffect();

    host::EffectSlots Slots() const { return host::EffectSlots(effect); }

    host::PluginModule module;
    host::Host host;
    void* effect = nullptr;
};

}  // namespace velmora::testing
