// The committed pictures are exactly what the drawing program draws now.
#include "resources/catalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace velmora::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, not an error, so callers must check for
// that.
std::vector<char> ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Joins the id and an extension chosen by type, so id 12 as a Png is 12.png.
std::string FileName(const resources::CatalogEntry& entry)
{
    const char* extension = entry.type == resources::ResourceType::Bitmap ? ".bmp"
                            : entry.type == resources::ResourceType::Png  ? ".png"
                                                                          : ".ico";
    return std::to_string(entry.id) + extension;
}

class ArtUpToDate : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/velmora-art-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        drawn_ = pattern;
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp has failed, and then there is no folder to remove.
        if (!drawn_.empty())
            fs::remove_all(drawn_);
    }

    fs::path drawn_;
};

TEST_F(ArtUpToDate, DrawingProgramReproducesTheCommittedFiles)
{
    const std::string command =
        std::string("\"") + VELMORA_DRAW_ART + "\" \"" + drawn_.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    const fs::path committed = VELMORA_ART_DIR;
    std::set<std::string> expected;
    for (const resources::CatalogEntry& entry : resources::kCatalog)
        expected.insert(FileName(entry));
    // Comparing whole sets catches surplus files as well as missing ones, in the fresh and the
    // committed folder alike.
    EXPECT_EQ(Names(drawn_), expected);
    EXPECT_EQ(Names(committed), expected);

    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        const std::vector<char> fresh = ReadAll(drawn_ / name);
        // Without this check, two unreadable files would both read as empty and pass as equal.
        ASSERT_FALSE(fresh.empty());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both files.
        EXPECT_TRUE(fresh == ReadAll(committed / name))
            << "resources/art/" << name << " is stale: run resources/draw/regenerate.sh";
    }
}

}  // namespace
}  // namespace velmora::testing
