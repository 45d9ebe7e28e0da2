#pragma once

#include "connection.h"

// The farm, field and model of the current run, and the blocks of the current field.
namespace tilma::db {

inline constexpr size_t kIdWidth = 30;        // farm and field IDs of the run context
inline constexpr size_t kModelFileWidth = 34; // the current model file: an ID of 30 and ".DLL"
inline constexpr int kModelFileOut = 33;      // what TDB_GetCurrentModel hands out, NUL included
inline constexpr size_t kBlockIdWidth = 8;

// The blocks of the current field in the order of their NAME, loaded on first use.
struct BlockList {
    std::vector<std::string> ids;
    int active = 0;
    bool loaded = false;
};

struct RunContext {
    std::string farmID;
    std::string fieldID;
    std::string modelFile;
    BlockList blocks;
};

RunContext& runContext();

// The block list of the current field, loaded first when it was discarded.
BlockList& currentBlocks();
// The active block's ID, or the empty text when the field has no blocks.
std::string activeBlockID();
// Forgets the block list; the next block operation reloads it for the current field.
void discardBlocks();

// The blocks of a field in the order of their NAME (IDs of at most 8 characters).
std::vector<std::string> blocksOfField(std::string_view fieldID);

// The current model's ID: the model file less its last four characters.
std::string currentModelID();

// Block maintenance for the block dialog: adds a block to the current field, or deletes a block
// with its private values. Both discard the block list; the results are those of the (last)
// statement.
int addBlock();
int deleteBlock(std::string_view blockID);

} // namespace tilma::db
