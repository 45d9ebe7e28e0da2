// Question, table and event sessions: what the dialogs mean without the dialogs. Their answers go to
// the register in one transaction, and a register that cannot take them (another desktop holds it,
// the server has gone away) stores nothing and says why in the driver's words.
#include "TILMADB32.h"
#include "scripted_model.h"
#include "test_register.h"

#include "tilma/db/sessions.h"

#include <gtest/gtest.h>

using namespace tilma::db::test;
using tilma::db::client::OwnedQuestions;
using tilma::db::client::Table;

namespace {

class Sessions : public RegisterTest {
protected:
    void SetUp() override {
        RegisterTest::SetUp();
        // A register that is held fails its statements soon instead of after five seconds.
        if (!onPostgreSQL()) {
            shortenBusyTimeout(register_, 200);
            disconnectAll();
            ASSERT_EQ(TDB_ConnectToDatabase(), 1);
        }
        field_ = addFarmAndField("Home", "North", "DLGMOD");
        ASSERT_EQ(TDB_Register(2, "Trees", "Number of trees", "", "", 2, 0, 1, 500), 1);
        ASSERT_EQ(TDB_Register(2, "Planted", "Planting date", "", "", 5, 0, 0, 0), 1);
        ASSERT_EQ(TDB_SetInfo(2, "Trees", "12"), 1);
    }

    // The register stops taking statements: another desktop holds the SQLite file, or the PostgreSQL
    // server ends this desktop's connection as a stopped server does.
    void loseTheRegister() {
        if (onPostgreSQL()) {
            dropServerConnections(register_);
        } else {
            lock_ = std::make_unique<RegisterLock>(register_);
            ASSERT_TRUE(lock_->held());
        }
    }
    // The register's own answer to a query, once it can be read again.
    std::string stored(const std::string& statement) {
        if (lock_)
            lock_->release();
        return sql(statement);
    }

    ScriptedModel model_;
    std::string field_;
    std::unique_ptr<RegisterLock> lock_;
};

} // namespace

// Typed answers take their grid form; OK's checks and the commit store them all at once, and the
// request's answers are the stored forms.
TEST_F(Sessions, TypedAnswersAreCheckedAndStoredTogether) {
    model_.states = {0, 1}; // the model locks the date
    OwnedQuestions session(0x2000, "Orchard", 2, 2, "Trees\tPlanted");
    ASSERT_TRUE(session);
    EXPECT_EQ(session.caption(), "Orchard");
    EXPECT_EQ(session.ownerName(), "North");
    EXPECT_EQ(session.answer(0), "12");
    EXPECT_TRUE(session.locked(1));
    EXPECT_EQ(session.typeAnswer(1, 0, "20/4/2005"), 2) << "locked by the model";
    EXPECT_EQ(session.typeAnswer(0, 0, "many"), 0);
    EXPECT_EQ(session.answer(0), "12") << "what cannot be read leaves the answer";
    EXPECT_EQ(session.typeAnswer(0, 0, "900"), 1);
    EXPECT_EQ(session.answer(0), "500") << "brought into the range";
    EXPECT_EQ(model_.calls.back(), "CheckStatus 0 500||");

    model_.states = {0, 2};
    EXPECT_EQ(session.typeAnswer(0, 0, "400"), 1);
    EXPECT_FALSE(session.locked(1)) << "the model opened the date again";
    const auto refusal = session.check();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->message, "An answer to all questions is required.");
    EXPECT_EQ(refusal->question, 1);
    EXPECT_EQ(session.typeAnswer(1, 0, "20 Apr 2005"), 1);
    EXPECT_EQ(session.shown(1), "20 Apr 2005");
    EXPECT_FALSE(session.check());
    EXPECT_EQ(model_.firstCall("CheckRange"), "CheckRange 0 400|04202005|");
    const auto written = session.commit();
    EXPECT_TRUE(written.done()) << written.message;
    EXPECT_TRUE(session.committed());
    EXPECT_EQ(sql("SELECT TREES, PLANTED FROM Fields"), "400|2005-04-20 00:00:00\n");
}

// One statement of the commit fails (an answer column that is not there): the answers stored before
// it are taken back, the driver's message says why, and the session keeps what was typed.
TEST_F(Sessions, ACommitThatFailsHalfwayStoresNothing) {
    sql("INSERT INTO [Fields Columns] ([Column], [Question], [Type]) VALUES ('Gone', 'Gone', 1)");
    OwnedQuestions session(0, nullptr, 2, 2, "Trees\tGone");
    ASSERT_EQ(session.typeAnswer(0, 0, "30"), 1);
    ASSERT_EQ(session.typeAnswer(1, 0, "x"), 1);
    const auto written = session.commit();
    EXPECT_EQ(written.result, 2);
    EXPECT_NE(written.message.find(onPostgreSQL() ? "gone" : "no such column"), std::string::npos)
        << written.message;
    EXPECT_FALSE(session.committed());
    EXPECT_EQ(session.answer(0), "30");
    EXPECT_EQ(sql("SELECT TREES FROM Fields"), "12\n");
}

// A register held by another desktop, or a server gone away: the commit fails with the driver's
// message and nothing is stored. With the register back (SQLite), the same session stores its answers.
TEST_F(Sessions, ALockedOrLostRegisterStoresNothing) {
    OwnedQuestions session(0, nullptr, 2, 2, "Trees\tPlanted");
    ASSERT_EQ(session.typeAnswer(0, 0, "30"), 1);
    ASSERT_EQ(session.typeAnswer(1, 0, "20/4/2005"), 1);
    ASSERT_NO_FATAL_FAILURE(loseTheRegister());
    const auto written = session.commit();
    EXPECT_EQ(written.result, 2);
    EXPECT_FALSE(written.message.empty());
    if (!onPostgreSQL()) {
        EXPECT_NE(written.message.find("locked"), std::string::npos) << written.message;
    }
    EXPECT_FALSE(session.committed());
    EXPECT_EQ(session.answer(0), "30");
    EXPECT_EQ(stored("SELECT TREES, PLANTED FROM Fields"), "12|\n");
    if (onPostgreSQL())
        return; // this desktop's connection is gone
    EXPECT_TRUE(session.commit().done());
    EXPECT_EQ(sql("SELECT TREES, PLANTED FROM Fields"), "30|2005-04-20 00:00:00\n");
}

// Blocks are added and deleted with the answers typed so far, in one transaction; a held register
// changes neither blocks nor answers. The custom table is stored whole or not at all.
TEST_F(Sessions, BlocksAndTablesChangeTogetherOrNotAtAll) {
    ASSERT_EQ(TDB_Register(3, "Rows", "Rows", "", "", 2, 0, 0, 99), 1);
    OwnedQuestions blocks(0, nullptr, 3, 1, "Rows");
    ASSERT_EQ(blocks.slotCount(), 1) << "a field without blocks gets one";
    ASSERT_EQ(blocks.typeAnswer(0, 0, "4"), 1);
    ASSERT_TRUE(blocks.addBlock().done());
    ASSERT_EQ(blocks.slotCount(), 2);
    EXPECT_EQ(blocks.answer(0, 0), "4") << "stored with the new block";
    ASSERT_EQ(blocks.typeAnswer(0, 1, "7"), 1);

    TDB_TableSession* handle =
        TDB_OpenTable("Varieties", 15, 2, -2, "ORVA", "", "", "Variety\tYield", nullptr, 0, nullptr);
    ASSERT_NE(handle, nullptr);
    Table table(handle);
    ASSERT_TRUE(table.insertRow());
    ASSERT_TRUE(table.typeCell(0, 0, "Cox"));

    ASSERT_NO_FATAL_FAILURE(loseTheRegister());
    EXPECT_EQ(blocks.deleteBlock(0).result, 2);
    EXPECT_EQ(blocks.slotCount(), 2);
    EXPECT_EQ(blocks.answer(0, 1), "7");
    EXPECT_EQ(table.commit().result, 2);
    TDB_CloseTable(handle);
    EXPECT_EQ(stored("SELECT ROWS FROM [Field Blocks] ORDER BY ID"), "4\n\n");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM [DataBase Data] WHERE [Key] LIKE 'ORVA%'"), "0\n");
}

// Nobody to ask: without installed dialogs a question request answers as in silent mode, with what
// the register holds.
TEST_F(Sessions, WithoutDialogsQuestionsAreAnsweredAsInSilentMode) {
    char answers[1001] = "stale";
    EXPECT_EQ(TDB_QueryInfo(0x2000, "Orchard", 2, 2, "Trees\tPlanted", answers, nullptr, nullptr), 1);
    EXPECT_STREQ(answers, "12\t\t");
    EXPECT_EQ(TDB_GetInfo(0x2000, "Orchard", 2, 2, "Trees\tPlanted", answers, nullptr, nullptr), 1);
    EXPECT_EQ(TDB_UserEvent(1, nullptr, 2, 0, "TEST", "Diary", nullptr, 1, 0, ""), 0);
}
