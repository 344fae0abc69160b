#include <gtest/gtest.h>

#ifndef _WIN32
#include <cstdlib>

#include "tests/support/temp_folder.h"
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
#ifndef _WIN32
    // A plug-in with no preset folder beside it keeps its presets in the
    // user's data home; a test program gets one of its own, not the user's.
    velmora::testing::TempFolder dataHome;
    setenv("XDG_DATA_HOME", dataHome.Folder().c_str(), 1);
#endif
    return RUN_ALL_TESTS();
}
