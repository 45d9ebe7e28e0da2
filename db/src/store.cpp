/*
 * Reads and writes single text values in key-value tables chosen by a kind number. Kinds 1 to 3
 * share one table keyed by the active block, the current model and the key, kind 9 uses the fixed
 * family model and key1, and kind 15 uses the key alone. Any other kind reads as nothing and fails
 * to write. A write first tries an update and inserts only when the update changed no row, so
 * repeated writes of a key do not add rows.
 */
#include "store.h"

#include "connection.h"
#include "run_context.h"

namespace tilma::db {

namespace {

constexpr std::string_view kFamilyModel = "ORVA"; // the fruit-tree model family

bool isBlockKind(int kind) {
    return kind >= 1 && kind <= 3;
}

} // namespace

std::optional<std::string> storeRead(int kind, std::string_view key1, std::string_view key2) {
    if (!isConnected())
        return std::nullopt;
    // key2 is appended to key1, so "A" and "B" give the key "AB"; kind 9 ignores this key and uses
    // key1 alone.
    const std::string key = std::string(key1) + std::string(key2);
    if (isBlockKind(kind))
        return singleRead(Statement("SELECT [Value] FROM [Field Blocks Private] WHERE ([Block]=")
                          << Id{activeBlockID()} << ") AND ([Model]='" << Quoted{currentModelID()}
                          << "') AND ([Key]='" << Quoted{key} << "');");
    if (kind == 9)
        return singleRead(Statement("SELECT [Value] FROM [Models Data] WHERE (([Model]='")
                          << kFamilyModel << "') AND ([Key]='" << Quoted{key1} << "'));");
    if (kind == 15)
        return singleRead(Statement("SELECT [Value] FROM [Global Data] WHERE ([Key]='")
                          << Quoted{key} << "');");
    return std::nullopt;
}

int storeWrite(int kind, std::string_view key1, std::string_view key2, std::string_view value) {
    // 3 marks a missing connection, apart from the 1 or 2 of a statement's outcome.
    if (!isConnected())
        return 3;
    const std::string key = std::string(key1) + std::string(key2);
    // Since column reads drop trailing blanks, the single blank stored for an empty value reads
    // back as the empty text.
    const Quoted stored{value.empty() ? std::string_view(" ") : value};
    Statement update, insert;
    if (isBlockKind(kind)) {
        // Block and model are read once, so the update and the insert name the same row.
        const std::string block = activeBlockID();
        const std::string model = currentModelID();
        update = Statement("UPDATE [Field Blocks Private] SET [Value] = '")
                 << stored << "' WHERE ([Block]=" << Id{block} << ") AND ([Model]='" << Quoted{model}
                 << "') AND ([Key]='" << Quoted{key} << "');";
        insert = Statement("INSERT INTO [Field Blocks Private] ( [Block], [Model], [Key], [Value] ) SELECT ")
                 << Id{block} << " AS [BlockID], '" << Quoted{model} << "' AS [ModelID], '" << Quoted{key}
                 << "' AS [Key], '" << stored << "' AS [Value];";
    } else if (kind == 9) {
        update = Statement("UPDATE [Models Data] SET [Value] = '")
                 << stored << "' WHERE ([Model]='" << kFamilyModel << "') AND ([Key]='" << Quoted{key1}
                 << "');";
        insert = Statement("INSERT INTO [Models Data] ([Model],[Key],[Value]) SELECT '")
                 << kFamilyModel << "' AS [ModelID], '" << Quoted{key1} << "' AS [KeyID], '" << stored
                 << "' AS [ValueID];";
    } else if (kind == 15) {
        update = Statement("UPDATE [DataBase Data] SET [Value] = '")
                 << stored << "' WHERE ([Key]='" << Quoted{key} << "');";
        insert = Statement("INSERT INTO [DataBase Data] ([Key],[Value]) SELECT '")
                 << Quoted{key} << "' AS [KeyID], '" << stored << "' AS [ValueID];";
    } else {
        // An unknown kind fails with 2 before any statement runs.
        return 2;
    }
    // The insert is for a key without a row: one with a row has it updated, and an insert of it could
    // only fail (or add a second row), which inside a transaction would take the update back too.
    long updated = 0;
    // A failed update returns 2 without trying the insert. Otherwise the result is 1 when a row
    // was updated, or the insert's 1 or 2.
    if (execute(kAnyFreeSlot, update, updated) != 1)
        return 2;
    return updated > 0 ? 1 : execute(kAnyFreeSlot, insert);
}

} // namespace tilma::db
