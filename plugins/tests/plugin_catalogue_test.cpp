// The catalogue loads each plug-in once and hands the same one to every caller, on any thread; a file
// replaced on disk is loaded anew once nobody uses the old one.
#include "tilma/plugins/plugin_catalogue.h"

#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

using tilma::plugins::PluginCatalogue;
using tilma::plugins::PluginHandle;

namespace {

// The name a model's Describe gives, or "(none)".
std::string describedName(const PluginHandle& plugin) {
    if (!plugin || !plugin->exports().describe)
        return "(none)";
    char group[256] = "", name[256] = "";
    plugin->exports().describe(group, name);
    return name;
}

} // namespace

TEST(PluginCatalogue, LoadsEachFileOnceWhateverTheCaseOfItsName) {
    PluginCatalogue catalogue;
    const std::string folder = tilma::test::freshScratchFolder("catalogue-once");
    tilma::test::installFile(TEST_MODEL_FILE, folder + "/TESTMOD.DLL");
    const PluginHandle first = catalogue.plugin(folder + "/TESTMOD.DLL");
    ASSERT_TRUE(first);
    EXPECT_EQ(describedName(first), "Test Model");
    EXPECT_EQ(catalogue.plugin(folder + "/testmod.dll"), first);
    EXPECT_EQ(catalogue.loads(), 1);

    std::string error;
    EXPECT_FALSE(catalogue.plugin(folder + "/NOMODEL.DLL", &error));
    EXPECT_NE(error.find("NOMODEL.DLL"), std::string::npos) << error;
    EXPECT_EQ(catalogue.loads(), 1);
}

// A model installed over another one: while a handle to the old plug-in is in use, the old one serves
// (the system would hand out the old one under that name anyway); then the new file is loaded.
TEST(PluginCatalogue, AReplacedFileIsLoadedAnewOnceTheOldOneIsGiven) {
    PluginCatalogue catalogue;
    const std::string path = tilma::test::freshScratchFolder("catalogue-replaced") + "/MODEL.DLL";
    tilma::test::installFile(TEST_MODEL_FILE, path);
    PluginHandle inUse = catalogue.plugin(path);
    ASSERT_EQ(describedName(inUse), "Test Model");
    tilma::test::installFile(OTHER_MODEL_FILE, path);
    EXPECT_EQ(catalogue.plugin(path), inUse);
    inUse.reset();
    EXPECT_EQ(describedName(catalogue.plugin(path)), "Scab");
    EXPECT_EQ(catalogue.loads(), 2);
}

// Batch entries run on worker threads of one process: they all get the one plug-in, loaded once.
TEST(PluginCatalogue, ThreadsShareOnePlugin) {
    PluginCatalogue catalogue;
    const std::string path = tilma::test::freshScratchFolder("catalogue-threads") + "/TESTMOD.DLL";
    tilma::test::installFile(TEST_MODEL_FILE, path);
    constexpr int kThreads = 8;
    std::vector<const tilma::models::ModelPlugin*> seen(kThreads);
    std::atomic<int> described = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                const PluginHandle plugin = catalogue.plugin(path);
                seen[size_t(t)] = plugin.get();
                if (describedName(plugin) == "Test Model")
                    ++described;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::set(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(described, kThreads * 50);
    EXPECT_EQ(catalogue.loads(), 1);
}
