/*
 * Tests the setup dialogs' edit models for farms, fields and archives, the field chooser, archive
 * key naming, command-line start modes and the models menu, all against a test register. Each
 * SiteSetupTest seeds rows through TDB_ calls or the fixture helpers, loads a setup object, edits
 * it in memory and checks the register with SQL after commit. Message boxes are captured in
 * boxes_, so a refusal can be checked by its text as well as its result. LaunchTest uses only the
 * Crop default of TILMA.INI, which is cleared before each test.
 */
#include "host_test_support.h"
#include "tilma/host/host_state.h"
#include "tilma/host/launch.h"
#include "tilma/host/models_menu.h"
#include "tilma/host/site_setup.h"

#include "MODSVC32.h"
#include "TILMADB32.h"

#include "tilma/platform/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tilma::host;
using namespace tilma::platform;
namespace fs = std::filesystem;

namespace {

class SiteSetupTest : public test::HostTest {
protected:
    // Takes the first line of the query result, so an unknown name gives an empty string. The name
    // is pasted into the SQL text, so callers pass names without an apostrophe.
    std::string farmId(const std::string& name) {
        return firstLine(sql("SELECT ID FROM Farms WHERE NAME='" + name + "'"));
    }
    // One "NAME:ARCHIVE" line per field, sorted by name; a field without an archive ends in a bare
    // colon, as in "North:\n".
    std::string fieldsOf(const std::string& farm) {
        return sql("SELECT NAME || ':' || IFNULL(ARCHIVE, '') FROM Fields WHERE FARM_ID=" + farmId(farm) +
                   " ORDER BY NAME");
    }
    // When there is no newline, find returns npos and substr keeps the whole text.
    static std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

    // The entry shown under `name` in the selected farm.
    static int shownEntry(const FieldLists& lists, const std::string& name) {
        // Only the selected farm's entries are searched. The result is an index into entries(),
        // not a position in shown(), and -1 means the name is not shown.
        for (const int entry : lists.shown())
            if (lists.entries()[static_cast<std::size_t>(entry)].name == name)
                return entry;
        return -1;
    }
};

} // namespace

// A farm that has a field refuses removal and stays shown. A farm added and removed before commit
// leaves no row. Renames of both loaded and added farms reach the register.
TEST_F(SiteSetupTest, FarmsWithFieldsStayAndFarmsAddedInTheDialogGoWithoutTheDatabase) {
    addFarmAndField("Hill Farm", "North");
    FarmSetup farms;
    ASSERT_EQ(farms.load(), SetupLoad::Ready);
    ASSERT_EQ(farms.entries().size(), 1u);
    EXPECT_FALSE(farms.remove(0));
    EXPECT_EQ(boxes_.texts(),
              (std::vector<std::string>{"The farm is not empty!\r\n\r\nDelete the fields first."}));
    EXPECT_EQ(farms.shown(), (std::vector<int>{0}));

    const int added = farms.add("Valley Farm");
    EXPECT_TRUE(farms.remove(added));
    const int kept = farms.add("River Farm");
    farms.rename(kept, "River's Farm");
    farms.rename(0, "High Farm");
    ASSERT_TRUE(farms.commit());
    // The stored name's apostrophe is not the typed byte, so the expected text spells it out in
    // escapes.
    EXPECT_EQ(sql("SELECT NAME FROM Farms ORDER BY NAME"), "High Farm\nRiver\xE2\x80\x99s Farm\n");
    // The only box is the refused removal; removing the farm added in the dialog raises none.
    EXPECT_EQ(boxes_.shown().size(), 1u);
}

TEST_F(SiteSetupTest, EmptyFarmsAreDeletedOnCommit) {
    ASSERT_EQ(TDB_AddFarm("Old Farm"), 1);
    FarmSetup farms;
    ASSERT_EQ(farms.load(), SetupLoad::Ready);
    // A farm without fields can be removed, and anyDeleted reports the pending deletion before
    // commit.
    EXPECT_TRUE(farms.remove(0));
    EXPECT_TRUE(farms.anyDeleted());
    ASSERT_TRUE(farms.commit());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Farms"), "0\n");
}

TEST_F(SiteSetupTest, FieldNamesAreUniquePerFarmAndCopiesAreNamedAfterTheirField) {
    addFarmAndField("Hill Farm", "North");
    ASSERT_EQ(TDB_AddFarm("Valley Farm"), 1);
    FieldSetup fields;
    ASSERT_EQ(fields.load(farmId("Hill Farm")), SetupLoad::Ready);
    ASSERT_EQ(fields.farms()[static_cast<std::size_t>(fields.farm())][1], "Hill Farm");
    const int north = shownEntry(fields, "North");
    ASSERT_GE(north, 0);

    const std::string duplicate =
        "Error: Multiple fields with the same name are not allowed in the same farm";
    EXPECT_FALSE(fields.add("North"));
    // The duplicate check skips the entry's own position, so renaming to the same name passes.
    EXPECT_TRUE(fields.rename(north, "North")); // its own name is found at its own position
    fields.copy(north);
    const auto copy = fields.paste();
    ASSERT_TRUE(copy);
    EXPECT_EQ(fields.entries()[static_cast<std::size_t>(*copy)].name, "Copy of North");
    // "Copy of North" now exists in this farm, so a second paste is refused. The refused add,
    // paste and rename each show the same duplicate message.
    EXPECT_FALSE(fields.paste());
    const auto south = fields.add("South");
    ASSERT_TRUE(south);
    EXPECT_FALSE(fields.rename(*south, "Copy of North"));
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{duplicate, duplicate, duplicate}));

    // The copied field stays on the clipboard after the farm changes. Valley Farm has no "Copy of
    // North", so paste succeeds there.
    fields.selectFarm(rowWith(fields.farms(), farmId("Valley Farm")));
    EXPECT_TRUE(fields.shown().empty());
    EXPECT_TRUE(fields.add("North"));
    EXPECT_TRUE(fields.paste()); // into the farm selected now
    ASSERT_TRUE(fields.commit());
    EXPECT_EQ(fieldsOf("Hill Farm"), "Copy of North:\nNorth:\nSouth:\n");
    EXPECT_EQ(fieldsOf("Valley Farm"), "Copy of North:\nNorth:\n");
    EXPECT_EQ(boxes_.shown().size(), 3u);
}

TEST_F(SiteSetupTest, ArchivesGivenBeforeOkAreAttachedToNewAndPastedFields) {
    const std::string north = addFarmAndField("Hill Farm", "North");
    ASSERT_EQ(TDB_AddArchive("HILL", "Hill Station"), 1);
    ASSERT_EQ(TDB_AddArchive("VALE", "Vale Station"), 1);
    ASSERT_EQ(TDB_AttachArchiveToField(north.c_str(), "HILL"), 1);
    FieldSetup fields;
    // With an empty farm key the only farm, Hill Farm, is selected, so North is shown.
    ASSERT_EQ(fields.load(""), SetupLoad::Ready);
    const int hill = rowWith(fields.archives(), "HILL");
    const int vale = rowWith(fields.archives(), "VALE");
    EXPECT_EQ(fields.archive(shownEntry(fields, "North")), hill);

    // A new field is added, then found by name and farm, then attached.
    const auto east = fields.add("East");
    ASSERT_TRUE(east);
    EXPECT_EQ(fields.archive(*east), kNoLink);
    fields.setArchive(*east, vale);
    // A pasted field whose archive was changed keeps the change.
    fields.copy(shownEntry(fields, "North"));
    const auto copy = fields.paste();
    ASSERT_TRUE(copy);
    // A pasted field takes the archive its source had at copy time.
    EXPECT_EQ(fields.archive(*copy), hill);
    fields.setArchive(*copy, vale);
    // Disconnecting a field.
    fields.setArchive(shownEntry(fields, "North"), kNoLink);
    // Pasted and deleted again before OK: never reaches the register, and is no failure.
    fields.copy(shownEntry(fields, "North"));
    const auto dropped = fields.paste();
    // The first copy still holds "Copy of North". Renaming it to "North Copy" frees that name for
    // the next paste.
    ASSERT_FALSE(dropped); // "Copy of North" is taken
    fields.rename(*copy, "North Copy");
    const auto again = fields.paste();
    ASSERT_TRUE(again);
    // A field that is pasted and removed before commit is never written, and commit still
    // succeeds.
    fields.remove(*again);

    ASSERT_TRUE(fields.commit()) << ::testing::PrintToString(boxes_.texts());
    // East and North Copy carry VALE, and North is left with no archive.
    EXPECT_EQ(fieldsOf("Hill Farm"), "East:VALE\nNorth:\nNorth Copy:VALE\n");
}

// The source exists only in the dialog, yet its copy is committed as a separate field with the
// same archive.
TEST_F(SiteSetupTest, ACopyOfAFieldAddedInTheDialogIsANewFieldWithItsArchive) {
    addFarmAndField("Hill Farm", "North");
    ASSERT_EQ(TDB_AddArchive("HILL", "Hill Station"), 1);
    FieldSetup fields;
    ASSERT_EQ(fields.load(""), SetupLoad::Ready);
    const auto west = fields.add("West");
    fields.setArchive(*west, rowWith(fields.archives(), "HILL"));
    fields.copy(*west);
    ASSERT_TRUE(fields.paste());
    ASSERT_TRUE(fields.commit()) << ::testing::PrintToString(boxes_.texts());
    EXPECT_EQ(fieldsOf("Hill Farm"), "Copy of West:HILL\nNorth:\nWest:HILL\n");
}

TEST_F(SiteSetupTest, FieldListsNeedAFarm) {
    FieldSetup fields;
    // With no farm in the register, load stops with NoFarm and tells the user to add a farm.
    EXPECT_EQ(fields.load(""), SetupLoad::NoFarm);
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"You must add a Farm, before you can add a field."}));
}

TEST_F(SiteSetupTest, OneChosenFieldBecomesCurrentAndSeveralFillTheRunList) {
    const std::string north = addField(true); // "North Block" of "Orchard Farm" with archive 12
    ASSERT_EQ(TDB_AddField("South Block", farmId("Orchard Farm").c_str()), 1);
    hostState().selection.modelStem = "TESTMOD";
    FieldLists lists;
    ASSERT_EQ(lists.load(farmId("Orchard Farm")), SetupLoad::Ready);
    const int south = shownEntry(lists, "South Block");
    const std::string southKey = lists.entries()[static_cast<std::size_t>(south)].key;

    // The dialog's count matches the two selected fields. Each field goes into the run list with
    // the current model stem, and the list file is NEW.MRP in the home folder.
    EXPECT_EQ(chooseFields(lists, {shownEntry(lists, "North Block"), south}, 2), kFieldsForRunList);
    const RunList& runs = hostState().runList;
    EXPECT_EQ(runs.entries, (std::vector<RunListEntry>{{north, "TESTMOD"}, {southKey, "TESTMOD"}}));
    EXPECT_EQ(runs.fileName, test::dir(TRH_DIR_HOME) + "/NEW.MRP");
    EXPECT_TRUE(boxes_.texts().empty());

    // More fields than the dialog counted: the warning, and the extra field takes the first place.
    EXPECT_EQ(chooseFields(lists, {shownEntry(lists, "North Block"), south}, 1), kFieldsForRunList);
    EXPECT_EQ(runs.entries, (std::vector<RunListEntry>{{southKey, "TESTMOD"}}));
    EXPECT_EQ(boxes_.texts(), (std::vector<std::string>{"Warning: Multiple Select Failure"}));

    const CurrentSelection& s = hostState().selection;
    EXPECT_EQ(chooseFields(lists, {shownEntry(lists, "North Block")}, 1), kOneFieldSelected);
    EXPECT_EQ(s.farmName, "Orchard Farm");
    EXPECT_EQ(s.fieldKey, north);
    EXPECT_EQ(s.fieldName, "North Block");
    EXPECT_EQ(s.archiveKey, "12");
    EXPECT_EQ(s.archiveName, "North Archive");
    // South Block has no archive, so both archive values are cleared rather than left over from
    // North Block.
    EXPECT_EQ(chooseFields(lists, {south}, 1), kOneFieldSelected);
    EXPECT_EQ(s.archiveKey, "");
    EXPECT_EQ(s.archiveName, "");
}

// Keys are upper-cased, keep only letters and digits, and are cut to 30 characters.
TEST(ArchiveKeys, KeysComeFromNamesAndVaryDownwardsWhenTaken) {
    EXPECT_EQ(archiveKeyFor("North Farm: 1998"), "NORTHFARM1998");
    EXPECT_EQ(archiveKeyFor("A.B"), "AB");
    EXPECT_EQ(archiveKeyFor("Up/Down\\Hill?"), "UPDOWNHILL");
    EXPECT_EQ(archiveKeyFor(std::string(40, 'x')), std::string(30, 'X'));

    // A two-character key gets a third character, counting down from Y. After seven tries the
    // character before it is lowered and the last one stays at S.
    const auto shortKey = archiveKeyVariants("AB");
    ASSERT_GE(shortKey.size(), 3u);
    EXPECT_EQ(shortKey[0], "ABY");
    EXPECT_EQ(shortKey[1], "ABX");
    EXPECT_EQ(shortKey[6], "ABS"); // seven tries at the last character
    EXPECT_EQ(shortKey[7], "AAS"); // then the one before it, keeping the lowered last one

    const auto longKey = archiveKeyVariants("NORTHFARM1998");
    // The last digit counts down from 8 to 1. The eighth variant lowers the tens digit from 9 to 8
    // and keeps the 1.
    EXPECT_EQ(longKey[0], "NORTHFARM1997");
    EXPECT_EQ(longKey[6], "NORTHFARM1991");
    EXPECT_EQ(longKey[7], "NORTHFARM1981");
    // Characters that would not name a file are never tried.
    for (const auto& key : {shortKey, longKey})
        for (const std::string& variant : key)
            EXPECT_EQ(variant.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos)
                << variant;
}

TEST_F(SiteSetupTest, ArchivesGetUniqueKeysAndLoseTheirFilesWithThem) {
    ASSERT_EQ(TDB_AddArchive("NORTHFARM1998", "North Farm: 1998"), 1);
    const std::string field = addFarmAndField("Hill Farm", "North");
    ArchiveSetup archives;
    ASSERT_EQ(archives.load(), SetupLoad::Ready);
    // NORTHFARM1998 is already taken, so this archive gets the first variant, NORTHFARM1997.
    archives.add("North Farm: 1998");
    const int text = rowWith(archives.links(), "TEXTLOG32");
    // "A.B" loses its dot and becomes AB; it is linked to the TEXTLOG32 data source.
    const int added = archives.add("A.B");
    archives.setLink(added, text);
    ASSERT_TRUE(archives.commit());
    EXPECT_EQ(sql("SELECT ID || ':' || IFNULL(LOGGER, '') FROM [Met Data Archives] ORDER BY ID"),
              "AB:TEXTLOG32\nNORTHFARM1997:\nNORTHFARM1998:\n");

    ASSERT_EQ(TDB_AttachArchiveToField(field.c_str(), "AB"), 1);
    // AB.SMF and ab.mch belong to key AB whatever their case. ABC.SMF only shares a prefix and
    // must survive.
    for (const char* name : {"AB.SMF", "ab.mch", "ABC.SMF"})
        std::ofstream(sites() + "/" + name) << "x";
    ASSERT_EQ(archives.load(), SetupLoad::Ready);
    const auto entryOf = [&](const std::string& key) {
        for (std::size_t i = 0; i < archives.entries().size(); ++i)
            if (archives.entries()[i].key == key)
                return static_cast<int>(i);
        return -1;
    };
    // A field still refers to AB, so removal is refused with the disconnect message.
    EXPECT_FALSE(archives.remove(entryOf("AB")));
    EXPECT_EQ(boxes_.texts().back(), "Fields reference this archive!\r\n\r\nDisconnect the fields first.");
    // An empty archive key detaches the field; after that, removal and commit delete AB's files.
    ASSERT_EQ(TDB_AttachArchiveToField(field.c_str(), ""), 1);
    EXPECT_TRUE(archives.remove(entryOf("AB")));
    ASSERT_TRUE(archives.commit());
    EXPECT_FALSE(fs::exists(sites() + "/AB.SMF"));
    EXPECT_FALSE(fs::exists(sites() + "/ab.mch"));
    EXPECT_TRUE(fs::exists(sites() + "/ABC.SMF"));
}

class LaunchTest : public ::testing::Test {
protected:
    // Clearing Crop makes each test start with no remembered crop, and crop() then reports
    // "(none)".
    void SetUp() override { writeProfileString("TILMA.INI", "Defaults", "Crop", std::nullopt); }
    static std::string crop() { return readProfileString("TILMA.INI", "Defaults", "Crop", "(none)"); }
};

TEST_F(LaunchTest, TheCommandLineChoosesTheStartMode) {
    // An empty command line with no remembered crop gives no launch at all.
    EXPECT_FALSE(interpretCommandLine(""));

    writeProfileString("TILMA.INI", "Defaults", "Crop", "FruitTrees"); // read up to 9 characters
    auto launch = interpretCommandLine("");
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->mode, StartMode::CropClass);
    // The remembered crop is read as at most 9 characters, so "FruitTrees" comes back as
    // "FruitTree".
    EXPECT_EQ(launch->argument, "FruitTree");
    EXPECT_FALSE(launch->selectFirstModel);

    // A path to a run file selects RunFile, and the argument is left empty.
    launch = interpretCommandLine("/home/me/runs/spring.mrp");
    EXPECT_EQ(launch->mode, StartMode::RunFile);
    EXPECT_EQ(launch->runFile, "/home/me/runs/spring.mrp");
    EXPECT_EQ(launch->argument, "");

    // A .dll name selects DirectModel. The argument is the stem with a leading '#', the form
    // isDirectModelArgument recognises.
    launch = interpretCommandLine("scabmod.dll");
    EXPECT_EQ(launch->mode, StartMode::DirectModel);
    EXPECT_EQ(launch->modelStem, "scabmod");
    EXPECT_EQ(launch->argument, "#scabmod");
    EXPECT_TRUE(isDirectModelArgument(launch->argument));

    launch = interpretCommandLine("Group");
    EXPECT_EQ(launch->mode, StartMode::Group);
    EXPECT_TRUE(launch->selectFirstModel);
    EXPECT_EQ(crop(), "FruitTrees"); // "group" is not a crop to remember

    // Any other word is taken as a crop class and written back as the remembered crop.
    launch = interpretCommandLine("Root");
    EXPECT_EQ(launch->mode, StartMode::CropClass);
    EXPECT_TRUE(launch->selectFirstModel);
    EXPECT_EQ(crop(), "Root");
}

TEST_F(SiteSetupTest, TheModelsMenuListsTheCropsModelsOrThePlugInsByGroup) {
    // Attaching TESTMOD to Fruit adds "Test Model" to the crop's menu. Entries are sorted by name,
    // and commands are numbered from 200 in that order.
    ASSERT_EQ(TDB_AttachClassToModel("TESTMOD", "Fruit"), 1);
    const auto crop = cropModelsMenu("Fruit");
    ASSERT_TRUE(crop);
    std::vector<std::string> names;
    for (const ModelsMenuEntry& entry : *crop)
        names.push_back(entry.name + "=" + std::to_string(entry.command));
    EXPECT_EQ(names, (std::vector<std::string>{"Fireblight=200", "Nectria=201", "Pear Psyllid=202",
                                               "Powdery Mildew=203", "Scab=204", "Test Model=205"}));
    EXPECT_EQ(registeredModelStem("Test Model"), "TESTMOD");

    // Every test plug-in of the Models folder describes itself; only TESTMOD has a group.
    const ModelsMenu group = groupModelsMenu();
    ASSERT_FALSE(group.empty());
    const ModelsMenuEntry& last = group.back();
    EXPECT_EQ(last.name, "Test Model");
    EXPECT_EQ(last.stem, "TESTMOD");
    EXPECT_EQ(last.popup, "Test");
    EXPECT_EQ(last.command, 200 + static_cast<int>(group.size()) - 1);
    for (std::size_t i = 0; i + 1 < group.size(); ++i)
        EXPECT_EQ(group[i].popup, "") << group[i].name; // no Describe: directly in the menu, by file stem

    // The '#' argument of a direct model gives a menu with one entry, "Select Field".
    const auto direct = modelsMenuFor("#TESTMOD");
    ASSERT_EQ(direct->size(), 1u);
    EXPECT_EQ(direct->front().name, "Select Field");
}
