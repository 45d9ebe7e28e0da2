/*
 * Keeps a doubly linked list of byte records addressed by 1-based position; each node owns its
 * successor through next, and previous is a plain back pointer. A cursor (current_,
 * currentPosition_) remembers the node reached last. node() walks from whichever of first, last or
 * cursor is nearest and then moves the cursor there, so every positional call, reads included,
 * moves it. append inserts after the cursor and leaves the cursor on the new node. largest_ holds
 * the longest record stored since the last clear, and modified_ is set by each change.
 */
#include "tilma/orchard/kvo_list.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tilma::orchard {

KVOList::~KVOList() {
    clear();
}

void KVOList::clear() {
    // Unlink node by node: letting the chain of owners destroy itself would recurse once per node.
    while (first_)
        first_ = std::move(first_->next);
    // Once the chain is gone, the cursor, counts and longest length all start again from nothing.
    last_ = nullptr;
    current_ = nullptr;
    currentPosition_ = 0;
    count_ = 0;
    largest_ = 0;
    modified_ = true;
}

void KVOList::noteLength(std::size_t length) {
    // largest_ only grows: replacing a long record with a short one keeps the old maximum until
    // clear.
    largest_ = std::max(largest_, length);
    modified_ = true;
}

int KVOList::append(std::span<const std::byte> record) {
    auto node = std::make_unique<Node>();
    node->bytes.assign(record.begin(), record.end());
    Node* added = node.get();
    // Inserts after the cursor if there is one, otherwise at the end; if the list is empty there
    // is nothing to insert after.
    Node* after = (current_ && current_ != last_) ? current_ : last_;
    if (!after) {
        first_ = std::move(node);
        last_ = added;
        currentPosition_ = 1;
    } else {
        added->previous = after;
        added->next = std::move(after->next);
        if (added->next)
            added->next->previous = added;
        else
            last_ = added;
        after->next = std::move(node);
        // After the cursor, the new node is one past it; otherwise it went to the end, at count_ +
        // 1. With 5 records and the cursor on 2, the new record lands at position 3.
        currentPosition_ = (after == current_ ? currentPosition_ : count_) + 1;
    }
    current_ = added;
    ++count_;
    noteLength(record.size());
    // The returned position is the new record's position, which is also the new cursor position.
    return currentPosition_;
}

KVOList::Node* KVOList::node(int position) {
    // An out-of-range position returns null and leaves the cursor where it was.
    if (position < 1 || position > count_)
        return nullptr;
    // Start from the nearest of the first, current and last nodes.
    Node* walker = first_.get();
    int at = 1;
    // The walk starts from last when it is strictly nearer. For count_ 10 and position 8, 2 < 7,
    // so it starts from last.
    if (count_ - position < position - at) {
        walker = last_;
        at = count_;
    }
    // The cursor is used only if it is strictly nearer than the chosen end.
    if (current_ && std::abs(currentPosition_ - position) < std::abs(at - position)) {
        walker = current_;
        at = currentPosition_;
    }
    for (; at < position; ++at)
        walker = walker->next.get();
    for (; at > position; --at)
        walker = walker->previous;
    current_ = walker;
    currentPosition_ = position;
    return walker;
}

bool KVOList::replace(int position, std::span<const std::byte> record) {
    Node* found = node(position);
    if (!found)
        return false;
    found->bytes.assign(record.begin(), record.end());
    noteLength(record.size());
    return true;
}

std::size_t KVOList::copy(int position, std::span<std::byte> out) {
    Node* found = node(position);
    if (!found)
        return 0;
    // The copy is cut to the size of out. The return is the number of bytes copied, which is 0 for
    // a bad position or an empty record.
    const std::size_t n = std::min(out.size(), found->bytes.size());
    if (n > 0)
        std::memcpy(out.data(), found->bytes.data(), n);
    return n;
}

std::size_t KVOList::length(int position) {
    Node* found = node(position);
    return found ? found->bytes.size() : 0;
}

// Only the contents and marks move; the nodes keep their links, and the cursor ends on second.
// largest_ stays right because no length is added.
bool KVOList::swap(int first, int second) {
    Node* a = node(first);
    Node* b = node(second);
    if (!a || !b)
        return false;
    std::swap(a->bytes, b->bytes);
    std::swap(a->mark, b->mark);
    modified_ = true;
    return true;
}

unsigned char KVOList::mark(int position) {
    Node* found = node(position);
    // A bad position reads as mark 0, so it cannot be told apart from a real mark of 0.
    return found ? found->mark : 0;
}

bool KVOList::setMark(int position, unsigned char mark) {
    Node* found = node(position);
    if (!found)
        return false;
    found->mark = mark;
    modified_ = true;
    return true;
}

} // namespace tilma::orchard
