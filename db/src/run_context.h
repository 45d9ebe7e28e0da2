#pragma once

#include "connection.h"

// The farm, field and model of the current run, and the blocks of the current field.
namespace tilma::db {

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
TILMADB_INTERNAL int addBlock();
TILMADB_INTERNAL int deleteBlock(std::string_view blockID);

} // namespace tilma::db
