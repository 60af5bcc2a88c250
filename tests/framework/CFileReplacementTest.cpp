#include "framework/CFileReplacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/CTempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A writer that stops short without a word (a PDF engine on a full disk) leaves the file as it
// was and its temporary gone, the file and the reason named; a whole one replaces the file.
TEST(CFileReplacementTest, OnlyAWholeFileReplacesTheEarlierOne)
{
    const CTempFolder folder("wevra-file-replacement");
    const fs::path file = folder.Path() / "board.pdf";
    std::ofstream(file, std::ios::binary) << "%PDF earlier\n%%EOF\n";
    for (const std::string written : {"", "%PDF cut sh", "%PDF whole\n%%EOF\r\n"}) {
        SCOPED_TRACE(written);
        CFileReplacement replacement;
        ASSERT_TRUE(replacement.Begin(file));
        std::ofstream(replacement.GetTemporary(), std::ios::binary) << written;
        const bool whole = written.ends_with("%%EOF\r\n");
        EXPECT_EQ(replacement.Commit("%%EOF"), whole);
        EXPECT_EQ(Read(file), whole ? written : "%PDF earlier\n%%EOF\n");
        EXPECT_EQ(replacement.GetFailure(),
                  whole ? ""
                        : file.string() + (written.empty() ? " (nothing was written to it)"
                                                           : " (it was not written to its end)"));
        EXPECT_FALSE(fs::exists(file.string() + ".tmp~"));
    }
}

} // namespace
