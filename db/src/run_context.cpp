// The run context: current farm, field and model, and the block list of the current field.

#include "run_context.h"

#include "TILMADB32.h"
#include "operation.h"

#include "tilma/platform/text.h"

namespace tilma::db {

// A single context for the whole library, created on the first call. Every TDB_ function below and
// every block helper reads and changes this same object.
RunContext& runContext() {
    static RunContext context;
    return context;
}

std::vector<std::string> blocksOfField(std::string_view fieldID) {
    return firstColumn(
        kAnyFreeSlot,
        Statement("SELECT [Field Blocks].ID FROM [Field Blocks] WHERE ([Field Blocks].FIELD_ID=")
            << Id{fieldID} << ") ORDER BY [Field Blocks].NAME;",
        kBlockIdWidth);
}

BlockList& currentBlocks() {
    BlockList& blocks = runContext().blocks;
    // Loaded on first use for whatever fieldID holds at that moment. Each load resets the active
    // block to the first one.
    if (!blocks.loaded) {
        blocks.ids = blocksOfField(runContext().fieldID);
        blocks.active = 0;
        blocks.loaded = true;
    }
    return blocks;
}

std::string activeBlockID() {
    const BlockList& blocks = currentBlocks();
    // active is 0 after a load, so a field without blocks fails this test and gets the empty text.
    if (blocks.active < 0 || blocks.active >= int(blocks.ids.size()))
        return {};
    return blocks.ids[size_t(blocks.active)];
}

void discardBlocks() {
    runContext().blocks = BlockList{};
}

std::string currentModelID() {
    const std::string& file = runContext().modelFile;
    // Strips the four characters of ".DLL" that TDB_RegisterInfo appends. "ABC.DLL" gives "ABC"; a
    // name of four characters or fewer gives the empty text.
    return file.size() > 4 ? file.substr(0, file.size() - 4) : std::string();
}

int addBlock() {
    const int result = execute(kAnyFreeSlot, Statement("INSERT INTO [Field Blocks] ( FIELD_ID ) SELECT ")
                                                 << Id{runContext().fieldID} << " AS FieldID;");
    // The list is discarded so the next block call reloads it, with the new block in NAME order
    // and the active block back at 0.
    discardBlocks();
    return result;
}

int deleteBlock(std::string_view blockID) {
    // The block's private values are deleted first. This statement's result is ignored, and the
    // block delete's result is the one returned.
    execute(kAnyFreeSlot, Statement("DELETE [Field Blocks Private].Block FROM [Field Blocks Private] WHERE "
                                    "([Field Blocks Private].Block=")
                              << Id{blockID} << ");");
    const int result = execute(
        kAnyFreeSlot, Statement("DELETE [Field Blocks].ID FROM [Field Blocks] WHERE ([Field Blocks].ID=")
                          << Id{blockID} << ");");
    discardBlocks();
    return result;
}

} // namespace tilma::db

using namespace tilma::db;

extern "C" {

int TDB_RegisterInfo(const char* farmID, const char* fieldID, const char* modelID) {
    return tilma::platform::guarded(0, [&] {
        RunContext& r = runContext();
        r.farmID = cutTo(std::string(text(farmID)), kIdWidth);
        r.fieldID = cutTo(std::string(text(fieldID)), kIdWidth);
        // Stores the model as a file name by appending ".DLL". An ID of 30 characters plus the
        // suffix exactly fills kModelFileWidth of 34.
        r.modelFile = cutTo(std::string(text(modelID)) + ".DLL", kModelFileWidth);
        // The field may have changed, so the previous field's block list must not be kept.
        discardBlocks();
        return 1;
    });
}

char* TDB_GetCurrentModel(char* out) {
    // kModelFileOut is 33 including the NUL, so at most 32 of the up to 34 stored characters are
    // handed out.
    tilma::platform::copyBounded(out, kModelFileOut, runContext().modelFile);
    return out;
}

int TDB_SetCurrentModel(const char* file) {
    return tilma::platform::guarded(0, [&] {
        // Stores the file name as given, without adding ".DLL". The farm, the field and the block
        // list are left alone.
        runContext().modelFile = cutTo(std::string(text(file)), kModelFileWidth);
        return 1;
    });
}

int TDB_GetNumberOfBlocks(void) {
    return whenConnected(0, 0, [] { return int(currentBlocks().ids.size()); });
}

int TDB_SetActiveBlock(int index) {
    return whenConnected(3, 0, [&] {
        BlockList& blocks = currentBlocks();
        // The index is checked against the list loaded for the current field. An index out of
        // range returns 0 and keeps the previous active block.
        if (index < 0 || index >= int(blocks.ids.size()))
            return 0;
        blocks.active = index;
        return 1;
    });
}

} // extern "C"
