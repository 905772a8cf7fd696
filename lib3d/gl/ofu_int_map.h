#pragma once
// COfuIntMap: a chained hash table from int32 keys to values, for the few
// properties a shape carries. Keys k fall into bucket ((uint32) k / 16)
// mod 17; nodes come in blocks of ten and are reused through a free list.

#include <cstdint>
#include <cstdlib>
#include <cstring>

template <class VALUE>
class COfuIntMap {
 public:
  static constexpr std::uint32_t kBuckets = 17;
  static constexpr int kBlockSize = 10;

  COfuIntMap() = default;
  COfuIntMap(const COfuIntMap&) = delete;
  COfuIntMap& operator=(const COfuIntMap&) = delete;
  ~COfuIntMap() { RemoveAll(); }

  static std::uint32_t BucketOf(std::int32_t key) { return (static_cast<std::uint32_t>(key) / 16) % kBuckets; }

  // 1 and the value when the key is present, else 0 (value untouched).
  int Lookup(std::int32_t key, VALUE& value) const {
    const Node* node = Find(key);
    if (node == nullptr) return 0;
    value = node->value;
    return 1;
  }

  // The key's value, created as 0 when absent; null when memory ran out.
  VALUE* Reference(std::int32_t key) {
    if (Node* node = Find(key)) return &node->value;
    if (m_buckets == nullptr) {
      m_buckets = static_cast<Node**>(std::calloc(kBuckets, sizeof(Node*)));
      if (m_buckets == nullptr) return nullptr;
    }
    if (m_free == nullptr && !AddBlock()) return nullptr;
    Node* node = m_free;
    m_free = node->next;
    node->bucket = BucketOf(key);
    node->key = key;
    node->value = VALUE();
    node->next = m_buckets[node->bucket];
    m_buckets[node->bucket] = node;
    ++m_count;
    return &node->value;
  }

  void Set(std::int32_t key, VALUE value) {
    if (VALUE* slot = Reference(key)) *slot = value;
  }

  int GetCount() const { return m_count; }

  void RemoveAll() {
    std::free(m_buckets);
    m_buckets = nullptr;
    while (m_blocks != nullptr) {
      Block* next = m_blocks->next;
      std::free(m_blocks);
      m_blocks = next;
    }
    m_free = nullptr;
    m_count = 0;
  }

 private:
  struct Node {
    Node* next;
    std::uint32_t bucket;
    std::int32_t key;
    VALUE value;
  };
  struct Block {
    Block* next;
    Node nodes[kBlockSize];
  };

  const Node* Find(std::int32_t key) const {
    if (m_buckets == nullptr) return nullptr;
    for (Node* node = m_buckets[BucketOf(key)]; node != nullptr; node = node->next) {
      if (node->key == key) return node;
    }
    return nullptr;
  }
  Node* Find(std::int32_t key) { return const_cast<Node*>(static_cast<const COfuIntMap*>(this)->Find(key)); }

  bool AddBlock() {
    Block* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr) return false;
    block->next = m_blocks;
    m_blocks = block;
    for (Node& node : block->nodes) {
      node.next = m_free;
      m_free = &node;
    }
    return true;
  }

  Node** m_buckets = nullptr;
  int m_count = 0;
  Node* m_free = nullptr;
  Block* m_blocks = nullptr;
};
