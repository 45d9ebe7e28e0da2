#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

// An ordered list of records of any size, addressed by 1-based position: the orchard models keep
// their infection periods in it. A doubly linked chain of nodes, each owning a copy of its record's
// bytes and a one-byte mark. The list remembers its current node, so walking through it or working
// near one place costs O(1) a step; finding a position starts from whichever of the first, current
// or last node is nearest.
namespace tilma::orchard {

class KVOList {
public:
    KVOList() = default;
    ~KVOList();
    KVOList(const KVOList&) = delete;
    KVOList& operator=(const KVOList&) = delete;

    // Appends a copy of the record at the end, or after the current node when that is not the last;
    // the new node becomes current. Returns its position.
    int append(std::span<const std::byte> record);
    // Replaces the record at a position (its length may change). False when there is no such node.
    bool replace(int position, std::span<const std::byte> record);
    // Copies the record at a position into `out`, at most out.size() bytes; returns the number of
    // bytes copied, 0 when there is no such node.
    std::size_t copy(int position, std::span<std::byte> out);
    // Length of the record at a position, 0 when there is none.
    std::size_t length(int position);
    // Exchanges the records and marks of two positions. False when either does not exist.
    bool swap(int first, int second);
    // The mark of a position (0 when there is none) and setting it.
    unsigned char mark(int position);
    bool setMark(int position, unsigned char mark);
    // Makes the node at a position current. False when there is no such node.
    bool find(int position) { return node(position) != nullptr; }
    // Removes every node.
    void clear();

    int count() const { return count_; }
    int currentPosition() const { return currentPosition_; }
    std::size_t largestRecord() const { return largest_; }
    bool modified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }

private:
    struct Node {
        Node* previous = nullptr;
        std::unique_ptr<Node> next;
        std::vector<std::byte> bytes;
        unsigned char mark = 0;
    };

    // The node at a position, made current; null when out of range.
    Node* node(int position);
    void noteLength(std::size_t length);

    std::unique_ptr<Node> first_;
    Node* last_ = nullptr;
    Node* current_ = nullptr;
    int currentPosition_ = 0;
    int count_ = 0;
    std::size_t largest_ = 0;
    bool modified_ = false;
};

} // namespace tilma::orchard
