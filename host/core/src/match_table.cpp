/*
 * Keeps one process-wide handler for column-matching requests. setMatchColumnsHandler swaps a new
 * one in and returns the previous one, and matchColumns answers false while none is installed.
 */
#include "tilma/host/match_table.h"

#include <utility>

namespace tilma::host {

namespace {

MatchColumnsHandler& installedHandler() {
    static MatchColumnsHandler handler;
    return handler;
}

} // namespace

MatchColumnsHandler setMatchColumnsHandler(MatchColumnsHandler handler) {
    MatchColumnsHandler previous = std::move(installedHandler());
    installedHandler() = std::move(handler);
    return previous;
}

bool matchColumns(const MatchRequest& request, MatchTable& table) {
    const auto& handler = installedHandler();
    return handler ? handler(request, table) : false;
}

} // namespace tilma::host
