/*
 * Checks the register's farm, field, archive, data source, model and match-file calls against the
 * database the RegisterTest fixture prepares, reading tables back through its sql helper, which
 * joins columns with "|" and ends each row with a newline. The calls answer 1 on success, 2 for an
 * unmatched field lookup, a duplicate archive ID or an argument that is not a whole-number ID, and
 * 5 past the end of an archive cursor. Deletes are checked to take their dependent rows, lookups
 * to keep or clear the caller's buffer as each call does, and quote-bearing or non-numeric
 * arguments to touch no other rows. The MatchFile fixture writes fixed-layout site files, and the
 * match reader answers 0 for a file it cannot use.
 */
#include "TILMADB32.h"
#include "test_register.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tilma::db::test;

using Farms = RegisterTest;

TEST_F(Farms, UserNamesKeepTheirApostropheAsTheTypographicOne) {
    EXPECT_EQ(TDB_AddFarm("O'Neill"), 1);
    // A straight apostrophe in a stored name becomes the three-byte typographic sequence; field
    // adds and renames convert the same way, as the cross join below shows.
    EXPECT_EQ(sql("SELECT NAME FROM Farms"), "O\xE2\x80\x99Neill\n");
    EXPECT_EQ(TDB_AddField("Kate's", "1"), 1);
    EXPECT_EQ(TDB_RenameFarm("1", "Mc'Bride's"), 1);
    // With one farm and one field the cross join gives a single row, farm name then field name.
    EXPECT_EQ(sql("SELECT Farms.NAME, Fields.NAME FROM Farms, Fields"),
              "Mc\xE2\x80\x99"
              "Bride\xE2\x80\x99s|Kate\xE2\x80\x99s\n");
    char out[64];
    int count = 0;
    // Table 1 lists farm rows as ID and name, each followed by a tab, and gives the apostrophe as
    // a single byte rather than the three stored.
    EXPECT_EQ(TDB_ListTable(1, out, &count), 1);
    EXPECT_STREQ(out, "1\tMc\x92"
                      "Bride\x92s\t");
}

TEST_F(Farms, AddRenameAttachAndDelete) {
    // addFarmAndField returns the new field's ID as text, which the field calls below take as
    // their argument.
    const std::string field = addFarmAndField("Home", "North");
    EXPECT_EQ(TDB_RenameField(field.c_str(), "North Orchard"), 1);
    EXPECT_EQ(TDB_AddArchive("EASTMALL", "East Malling"), 1);
    EXPECT_EQ(TDB_AttachArchiveToField(field.c_str(), "EASTMALL"), 1);
    char out[32] = "x";
    EXPECT_EQ(TDB_WhichArchiveToField(field.c_str(), out, sizeof out), 1);
    EXPECT_STREQ(out, "EASTMALL");
    // An unknown field still answers 1 but empties the buffer, unlike the lookups in the next
    // test, which leave it as it was.
    EXPECT_EQ(TDB_WhichArchiveToField("999", out, sizeof out), 1);
    EXPECT_STREQ(out, "") << "cleared first";
    EXPECT_EQ(TDB_GetFieldID("North Orchard", "1", out, sizeof out), 1);
    EXPECT_EQ(std::string(out), field);
    // A field name that is not on the farm answers 2.
    EXPECT_EQ(TDB_GetFieldID("South", "1", out, sizeof out), 2);

    // Deleting a farm removes only its row.
    EXPECT_EQ(TDB_DeleteFarm("1"), 1);
    // Each statement gives one line, so "0\n1\n" means no farm is left while the field row
    // survives.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Farms; SELECT COUNT(*) FROM Fields"), "0\n1\n");
}

TEST_F(Farms, LookUpsLeaveTheBufferAloneWhenNothingMatchesAndCutAtCapacity) {
    // Preloaded text makes any write by a lookup visible.
    char out[8] = "as was";
    // An unknown model, archive or user answers 1 without writing to out.
    EXPECT_EQ(TDB_WhichClassToModel("NOSUCH", out, sizeof out), 1);
    EXPECT_STREQ(out, "as was");
    EXPECT_EQ(TDB_WhichLoggerToArchive("NOSUCH", out, sizeof out), 1);
    EXPECT_EQ(TDB_WhichModelToUser("nobody", out, sizeof out), 1);
    EXPECT_STREQ(out, "as was");

    // BEETSOW and its class Root come from the fixture's seeded models.
    EXPECT_EQ(TDB_WhichClassToModel("BEETSOW", out, sizeof out), 1);
    EXPECT_STREQ(out, "Root");
    EXPECT_EQ(TDB_AddModel("LONGMOD", "Long"), 1);
    EXPECT_EQ(TDB_AttachClassToModel("LONGMOD", "A class name longer than eight"), 1);
    // The buffer holds no terminator at first, so the check also shows that the call writes one.
    char tiny[4] = {'x', 'x', 'x', 'x'};
    // With capacity 4 the class name is cut to three characters plus the terminator, giving "A c".
    EXPECT_EQ(TDB_WhichClassToModel("LONGMOD", tiny, sizeof tiny), 1);
    EXPECT_STREQ(tiny, "A c");
}

using Archives = RegisterTest;

TEST_F(Archives, IdsAreUniqueAndTheCursorWalksADataSourcesArchives) {
    EXPECT_EQ(TDB_AddArchive("EASTMALL", "East Malling"), 1);
    // A second add with an existing archive ID answers 2.
    EXPECT_EQ(TDB_AddArchive("EASTMALL", "Again"), 2);
    EXPECT_EQ(TDB_AddArchive("WISLEY", "Wisley"), 1);
    EXPECT_EQ(TDB_AttachLoggerToArchive("EASTMALL", "TEXTLOG32"), 1);
    EXPECT_EQ(TDB_AttachLoggerToArchive("WISLEY", "TEXTLOG32"), 1);
    // Sixty characters of extra info are written, and the cursor row below carries only the first
    // 49.
    EXPECT_EQ(TDB_WriteExtraArchiveInfo("WISLEY", std::string(60, 'e').c_str()), 1);
    char logger[32] = {};
    EXPECT_EQ(TDB_WhichLoggerToArchive("EASTMALL", logger, sizeof logger), 1);
    EXPECT_STREQ(logger, "TEXTLOG32");

    char row[160];
    // The cursor selects archives whose data source is TEXTLOG32; each row holds ID, data source
    // and extra info, tab-separated, so empty extra info leaves a trailing tab.
    EXPECT_EQ(TDB_GetFirstArchive("TEXTLOG32", row), 1);
    EXPECT_STREQ(row, "EASTMALL\tTEXTLOG32\t");
    // The general slot is free for other work while the cursor is open.
    EXPECT_EQ(TDB_AddFarm("Between rows"), 1);
    // The cursor resumes at WISLEY after the farm insert, so it keeps its position apart from the
    // general calls.
    EXPECT_EQ(TDB_GetNextArchive(row), 1);
    EXPECT_EQ(std::string(row), "WISLEY\tTEXTLOG32\t" + std::string(49, 'e'));
    // Past the last archive the cursor answers 5.
    EXPECT_EQ(TDB_GetNextArchive(row), 5);
    EXPECT_EQ(TDB_CloseGetArchive(), 1);
    // Closing twice answers 1 both times, and a read after closing answers 5, as at the end of the
    // rows.
    EXPECT_EQ(TDB_CloseGetArchive(), 1);
    EXPECT_EQ(TDB_GetNextArchive(row), 5);
    // A data source with no archives answers 5 from the first read.
    EXPECT_EQ(TDB_GetFirstArchive("NOSOURCE", row), 5);

    EXPECT_EQ(TDB_RenameArchive("WISLEY", "RHS Wisley's"), 1);
    EXPECT_EQ(TDB_DeleteArchive("EASTMALL"), 1);
    // The rename stores the typographic apostrophe, and after EASTMALL is deleted only WISLEY
    // remains.
    EXPECT_EQ(sql("SELECT ID, NAME FROM [Met Data Archives]"), "WISLEY|RHS Wisley\xE2\x80\x99s\n");
}

TEST_F(Archives, DataSourcesAndModels) {
    EXPECT_EQ(TDB_AddLogger("DAVIS", "Davis Station"), 1);
    EXPECT_EQ(TDB_DeleteLogger("DAVIS"), 1);
    // Only the seeded TEXTLOG32 and TOA5LOG remain, so deleting DAVIS left no row behind.
    EXPECT_EQ(sql("SELECT ID FROM [Data Sources] ORDER BY ID"), "TEXTLOG32\nTOA5LOG\n");

    EXPECT_EQ(TDB_AddModel("PESTX", "Pest X"), 1);
    EXPECT_EQ(TDB_AttachClassToModel("PESTX", "Fruit"), 1);
    // Rows for both PESTX and SCABMOD in each dependent table let the check show that deleting one
    // model keeps the other's rows.
    sql("INSERT INTO Reports (FieldID, ModelID) VALUES (1, 'PESTX'), (1, 'SCABMOD');"
        "INSERT INTO Schedule (ModelID) VALUES ('PESTX');"
        "INSERT INTO [Field Blocks Private] VALUES (1, 'PESTX', 'k', 'v'), (1, 'SCABMOD', 'k', 'v')");
    EXPECT_EQ(TDB_DeleteModel("PESTX"), 1);
    // Models, Reports, Schedule and the private block values lose their PESTX rows, while
    // SCABMOD's report and private value stay.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Models WHERE ID='PESTX'; SELECT ModelID FROM Reports;"
                  "SELECT COUNT(*) FROM Schedule; SELECT Model FROM [Field Blocks Private]"),
              "0\nSCABMOD\n0\nSCABMOD\n");
}

using Fields = RegisterTest;

// A field's reports, schedule entries, events, blocks and their private values go with it; another
// field's stay, whichever field is current.
TEST_F(Fields, DeletingAFieldTakesWhatHangsOnIt) {
    const std::string doomed = addFarmAndField("Home", "Doomed");
    ASSERT_EQ(TDB_AddField("Kept", "1"), 1);
    char kept[16];
    ASSERT_EQ(TDB_GetFieldID("Kept", "1", kept, sizeof kept), 1);
    // RegisterInfo makes the kept field current for TESTMOD, so the block counts below are the
    // kept field's.
    TDB_RegisterInfo("1", kept, "TESTMOD");
    // The private values are copied from the block names by INSERT…SELECT, so each value equals
    // its block's name and the value left over shows which block survived.
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME) VALUES (" + doomed + ", 'a'), (" + doomed + ", 'b'), (" +
        kept +
        ", 'c');"
        "INSERT INTO [Field Blocks Private] SELECT ID, 'TESTMOD', 'k', NAME FROM [Field Blocks];"
        "INSERT INTO Events (FIELD, EVENT) VALUES (" +
        doomed + ", 'Bloom'), (" + kept +
        ", 'Bloom');"
        "INSERT INTO Reports (FieldID, ModelID) VALUES (" +
        doomed + ", 'SCABMOD'), (" + kept +
        ", 'SCABMOD');"
        "INSERT INTO Schedule (FieldID) VALUES (" +
        doomed + ")");
    // Only block c belongs to the current field.
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 1);

    EXPECT_EQ(TDB_DeleteField(doomed.c_str()), 1);
    // The lines are the kept field, block c, its private value, the kept field's event and report,
    // and no schedule entries.
    EXPECT_EQ(
        sql("SELECT NAME FROM Fields; SELECT NAME FROM [Field Blocks]; SELECT Value FROM [Field Blocks "
            "Private]; SELECT FIELD FROM Events; SELECT FieldID FROM Reports; SELECT COUNT(*) FROM Schedule"),
        "Kept\nc\nc\n" + std::string(kept) + "\n" + kept + "\n0\n");
    // Deleting the other field leaves the current field's block count at 1.
    EXPECT_EQ(TDB_GetNumberOfBlocks(), 1);
}

// The copy takes the answers, the events, the blocks and each block's private values, pairing the
// blocks in ID order.
TEST_F(Fields, CopyingAFieldWithThreeBlocks) {
    const std::string source = addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_Register(2, "Variety", "Variety?", "", "", 1, 30, 0, 0), 1);
    ASSERT_EQ(TDB_Register(3, "Rows", "Rows?", "", "", 2, 0, 0, 99), 1);
    // SetInfo stores Cox in the field's VARIETY column, which the copy must carry over.
    ASSERT_EQ(TDB_SetInfo(2, "VARIETY", "Cox"), 1);
    // The block names run z, y, x while their IDs rise, so the copy's order proves it pairs blocks
    // by ID and not by name; each private value is name and rows, for example "z-3".
    sql("INSERT INTO [Field Blocks] (FIELD_ID, NAME, ROWS) VALUES (" + source + ", 'z', 3), (" + source +
        ", 'y', 4), (" + source +
        ", 'x', 5);"
        "INSERT INTO [Field Blocks Private] SELECT ID, 'TESTMOD', 'Planted', NAME || '-' || ROWS FROM [Field "
        "Blocks];"
        "INSERT INTO Events (FIELD, DATE, SOURCE, EVENT, VALUE_KEY, COMMENTS) VALUES (" +
        source + ", '2005-04-20 00:00:00', 'ORVA', 'Bloom', 1, 'No Comments')");
    // This is farm 2, which receives the copy.
    ASSERT_EQ(TDB_AddFarm("Other"), 1);

    EXPECT_EQ(TDB_CopyField(source.c_str(), "North copy", "2"), 1);
    char copy[16];
    ASSERT_EQ(TDB_GetFieldID("North copy", "2", copy, sizeof copy), 1);
    const std::string c = copy;
    EXPECT_EQ(sql("SELECT VARIETY FROM Fields WHERE ID=" + c), "Cox\n");
    EXPECT_EQ(sql("SELECT b.NAME, b.ROWS, p.Value FROM [Field Blocks] b JOIN [Field Blocks Private] p ON "
                  "p.Block=b.ID "
                  "WHERE b.FIELD_ID=" +
                  c + " ORDER BY b.ID"),
              "z|3|z-3\ny|4|y-4\nx|5|x-5\n");
    EXPECT_EQ(sql("SELECT DATE, SOURCE, EVENT, VALUE_KEY, COMMENTS FROM Events WHERE FIELD=" + c),
              "2005-04-20 00:00:00|ORVA|Bloom|1|No Comments\n");
    // Three original private values plus three copied ones make 6.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [Field Blocks Private]"), "6\n");
}

// No name or key can end its literal and change which rows a statement touches; an ID that is not a
// whole number runs nothing.
TEST_F(Fields, ArgumentsCannotChangeWhichRowsAStatementTouches) {
    addFarmAndField("Home", "North");
    ASSERT_EQ(TDB_AddField("O'Brien's", "1"), 1);
    ASSERT_EQ(TDB_AddArchive("EASTMALL", "East Malling"), 1);
    char out[64] = "as was";
    // The first two names try to close the literal early; the third has straight apostrophes and
    // so does not match the stored typographic "O’Brien's", so GetFieldID answers 2 and the other
    // calls answer 1 without effect.
    for (const char* name : {"' OR '1'='1", "x') OR ('1'='1", "O'Brien's"}) {
        EXPECT_EQ(TDB_GetFieldID(name, "1", out, sizeof out), 2) << name;
        EXPECT_EQ(TDB_WhichLoggerToArchive(name, out, sizeof out), 1) << name;
        EXPECT_EQ(TDB_AttachLoggerToArchive(name, "TEXTLOG32"), 1) << name;
        EXPECT_EQ(TDB_DeleteArchive(name), 1) << name;
        EXPECT_EQ(TDB_DeleteLogger(name), 1) << name;
        EXPECT_EQ(TDB_DeleteModel(name), 1) << name;
    }
    // No lookup wrote to out.
    EXPECT_STREQ(out, "as was");
    // None of these IDs is a whole number, the empty string included, so each call answers 2 and
    // runs no statement.
    for (const char* id : {"1 OR 1=1", "1) OR (1=1", "", "1;DELETE FROM Farms"}) {
        EXPECT_EQ(TDB_DeleteFarm(id), 2) << id;
        EXPECT_EQ(TDB_DeleteField(id), 2) << id;
        EXPECT_EQ(TDB_RenameField(id, "Gone"), 2) << id;
        EXPECT_EQ(TDB_AddField("Stray", id), 2) << id;
        EXPECT_EQ(TDB_CopyField(id, "Copy", "1"), 2) << id;
    }
    // The field named like an attack is found by its own name once quoted.
    EXPECT_EQ(TDB_AddField("' OR '1'='1", "1"), 1);
    // The lookup uses straight apostrophes while the stored name has the typographic one, so it
    // answers 2.
    EXPECT_EQ(TDB_GetFieldID("' OR '1'='1", "1", out, sizeof out), 2)
        << "stored with the typographic apostrophe";
    // One farm, three fields, the archive still without a logger, two data sources and ten models
    // show that the loops changed and removed nothing.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM Farms; SELECT COUNT(*) FROM Fields; SELECT COUNT(*) FROM [Met Data "
                  "Archives] WHERE LOGGER IS NULL; SELECT COUNT(*) FROM [Data Sources]; SELECT COUNT(*) FROM "
                  "Models"),
              "1\n3\n1\n2\n10\n");
}

// Builds the site match files that GetFieldsinArchive reads from TILMA_HOME/SITES.
class MatchFile : public RegisterTest {
protected:
    // Creates the SITES directory under TILMA_HOME when it is missing and returns the path of name
    // inside it.
    std::string sitesFile(const std::string& name) {
        const std::string sites = std::string(std::getenv("TILMA_HOME")) + "/SITES";
        std::filesystem::create_directories(sites);
        return sites + "/" + name;
    }
    // A match file of `size` bytes: source names S0.., archive names A0.., then the count.
    void write(const std::string& name, int32_t count, size_t size = 4004) {
        // Twenty 100-byte source slots start at 0 and twenty 100-byte archive slots at 2000; each
        // holds a two-character name followed by zeros, and the count follows as four
        // little-endian bytes at 4000.
        std::string bytes(4004, '\0');
        for (int i = 0; i < 20; ++i) {
            // i % 10 repeats the names, so slot 12 holds "S2".
            bytes.replace(size_t(i) * 100, 2, "S" + std::to_string(i % 10));
            bytes.replace(2000 + size_t(i) * 100, 2, "A" + std::to_string(i % 10));
        }
        for (int b = 0; b < 4; ++b)
            bytes[4000 + size_t(b)] = char((uint32_t(count) >> (8 * b)) & 0xFF);
        // A smaller size cuts the file short: 4003 drops the count's top byte.
        bytes.resize(size);
        std::ofstream(sitesFile(name), std::ios::binary) << bytes;
    }
};

TEST_F(MatchFile, GivesTheMatchedColumnNames) {
    write("EASTMALL.mch", 3);
    char archive[2100] = "x", source[2100] = "x";
    // With count 3 only the first three names of each column come back, joined by tabs.
    EXPECT_EQ(TDB_GetFieldsinArchive("EASTMALL", archive, source), 1);
    EXPECT_STREQ(archive, "A0\tA1\tA2");
    EXPECT_STREQ(source, "S0\tS1\tS2");
}

TEST_F(MatchFile, ShortMissingOrDamagedFiles) {
    char archive[2100] = "as was", source[2100] = "as was";
    write("SHORT.MCH", 3, 4003);
    // A file one byte short answers 0, as does a missing file, and neither call writes archive.
    EXPECT_EQ(TDB_GetFieldsinArchive("SHORT", archive, source), 0);
    EXPECT_EQ(TDB_GetFieldsinArchive("NOSUCH", archive, source), 0);
    EXPECT_STREQ(archive, "as was");

    // A count the file cannot hold is cut to its 20 pairs, and a name that fills its whole slot to 99
    // characters.
    write("DAMAGED.MCH", 100000);
    {
        std::fstream file(sitesFile("DAMAGED.MCH"), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(2000);
        // Writing 100 characters over the first archive slot leaves no zero byte inside it.
        file << std::string(100, 'N');
    }
    EXPECT_EQ(TDB_GetFieldsinArchive("DAMAGED", archive, source), 1);
    // The first archive name comes back as 99 characters followed by the tab.
    EXPECT_EQ(std::string(archive).substr(0, 100), std::string(99, 'N') + "\t");
    // The count of 100000 is cut to 20, and 20 two-character source names plus 19 tabs make 59.
    EXPECT_EQ(std::string(source).size(), 20u * 2 + 19);
}
