// The items of list questions: added and removed by registration, and replaced at once.

#include "list_items.h"

#include "TILMADB32.h"
#include "operation.h"

#include "tilma/platform/text.h"

#include <optional>
#include <set>
#include <string>

namespace tilma::db {

namespace {

using ItemSet = std::set<std::string, std::less<>>;

// The items the list holds, as the question dialog reads them; nullopt when they cannot be read.
std::optional<ItemSet> storedItems(std::string_view key) {
    const int slot =
        open(kAnyFreeSlot, Statement("SELECT [ITEM] FROM [_") << Bracketed{key} << "] ORDER BY [ITEM];");
    if (slot < 0)
        return std::nullopt;
    ItemSet items;
    while (fetch(slot))
        items.insert(columnText(slot, 1));
    close(slot);
    return items;
}

ItemSet wantedItems(std::string_view items) {
    ItemSet wanted;
    for (std::string_view item : platform::splitTabList(items)) {
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1); // as the engine gives a fixed-width item back
        wanted.emplace(item);
    }
    return wanted;
}

} // namespace

void addListItems(std::string_view key, std::string_view items) {
    // Items the list holds already are left alone: adding them again would be refused, after taking
    // the register's lock from every other run.
    const std::optional<ItemSet> stored = storedItems(key);
    for (const std::string_view item : platform::splitTabList(items))
        if (!stored || !stored->contains(item))
            execute(kAnyFreeSlot, Statement("INSERT INTO [_") << Bracketed{key} << "] ( [ITEM] ) SELECT '"
                                                              << Quoted{item} << "' AS NewItem;");
}

int clearListItems(std::string_view key) {
    return execute(kAnyFreeSlot, Statement("DELETE * FROM [_") << Bracketed{key} << "];");
}

} // namespace tilma::db

using namespace tilma::db;

extern "C" int TDB_SetListItems(const char* key, const char* items) {
    return whenConnected([&] {
        // Most runs register the list they registered before: nothing to write then. The look comes
        // before the transaction, which then only writes.
        const std::optional<ItemSet> stored = storedItems(text(key));
        if (stored && *stored == wantedItems(text(items)))
            return 1;
        Transaction together;
        const int cleared = clearListItems(text(key));
        if (items)
            addListItems(text(key), items);
        together.commit();
        return cleared;
    });
}
