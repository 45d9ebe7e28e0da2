#include "document_shelf.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace tilma::tools {
namespace {

namespace fs = std::filesystem;

class DocumentShelfTest : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = test::freshScratchFolder("docshelf");
        fs::create_directories(home_ + "/DOCS/leaflets");
        test::writeBytes(home_ + "/DOCS/Scab.doc", "leaflet");
        test::writeBytes(home_ + "/TILMA.INI", "[Defaults]\n");
    }

    // Runs DOCSHELF with an opener that records what it is asked to open.
    int run(const std::vector<std::string>& arguments, bool openerWorks = true) {
        out_.str("");
        err_.str("");
        opened_.clear();
        return runDocShelf(
            arguments, home_,
            [&](const std::string& path) {
                opened_.push_back(path);
                return openerWorks;
            },
            out_, err_);
    }

    std::string home_;
    std::vector<std::string> opened_;
    std::ostringstream out_, err_;
};

TEST_F(DocumentShelfTest, OpensOnlyPlainNamesOfDocumentsOnTheShelf) {
    struct Case {
        std::string name;
        bool opened;
    };
    const Case cases[] = {
        {"Scab.doc", true},
        {"SCAB.DOC", true}, // links are written as on a file system that ignores case
        {"../TILMA.INI", false},
        {"leaflets/../Scab.doc", false},
        {"..\\TILMA.INI", false},
        {"/etc/passwd", false},
        {"..", false},
        {"leaflets", false}, // a folder is no document
        {"Mildew.doc", false},
        {"Scab.doc\n", false},
    };
    for (const Case& c : cases) {
        const int code = run({"0001", c.name});
        EXPECT_EQ(code, c.opened ? 0 : 1) << c.name;
        if (c.opened) {
            ASSERT_EQ(opened_.size(), 1u) << c.name;
            EXPECT_EQ(opened_[0], home_ + "/DOCS/Scab.doc");
        } else {
            EXPECT_TRUE(opened_.empty()) << c.name;
            EXPECT_NE(err_.str().find("DOCSHELF: "), std::string::npos) << c.name;
        }
    }
}

TEST_F(DocumentShelfTest, TakesTheLinksReferenceAsItComesAndReportsAnOpenerThatFails) {
    // The viewer passes whatever the link holds before the name, also a reference starting with '-'.
    EXPECT_EQ(run({"-001", "Scab.doc"}), 0);
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_EQ(run({"0001", "Scab.doc"}, false), 3);
    EXPECT_NE(err_.str().find("could not open"), std::string::npos);
    // A link target of "F" alone leaves DOCSHELF without a name: a usage error, nothing opened.
    EXPECT_EQ(run({}), 2);
    EXPECT_EQ(run({"0001"}), 2);
    EXPECT_NE(err_.str().find("usage: DOCSHELF"), std::string::npos);
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out_.str().find("usage: DOCSHELF"), std::string::npos);
    EXPECT_TRUE(opened_.empty());
}

} // namespace
} // namespace tilma::tools
