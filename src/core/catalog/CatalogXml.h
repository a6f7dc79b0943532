#pragma once

// Small look-ups shared by the catalog readers. A catalog of megabytes holds tens of thousands of
// elements, and every question put to a node is a call into the parser's library, so these walk
// each element's children once and ask each child as little as they can.

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace tessel::catalogxml {

// True when name is exactly the literal. Compares up to the first difference, so it never reads
// past the end of a shorter name, and the compiler unrolls it for the literal's length.
template <std::size_t N> bool nameIs(const char* name, const char (&literal)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        if (name[i] != literal[i])
            return false;
    }
    return true;
}

template <std::size_t N> bool isElement(const pugi::xml_node& node, const char (&literal)[N])
{
    return node.type() == pugi::node_element && nameIs(node.name(), literal);
}

// Calls visit(element, name) for each child element of parent, in order. A node's kind also tells
// the end of the children (node_null), which saves asking each child twice.
template <typename Visit> void forEachChildElement(const pugi::xml_node& parent, Visit visit)
{
    for (pugi::xml_node child = parent.first_child();; child = child.next_sibling()) {
        const pugi::xml_node_type type = child.type();
        if (type == pugi::node_null)
            return;
        if (type == pugi::node_element)
            visit(child, child.name());
    }
}

// The first child element of each wanted name; slotOf gives a name's slot, or a value of N or more
// for a name not wanted.
template <std::size_t N> class FirstChildren
{
public:
    template <typename SlotOf> FirstChildren(const pugi::xml_node& parent, SlotOf slotOf)
    {
        static_assert(N <= 32);
        forEachChildElement(parent, [&](const pugi::xml_node& child, const char* name) {
            const std::size_t slot = slotOf(name);
            if (slot < N && !has(slot)) {
                new (&m_slots[slot].node) pugi::xml_node(child);
                m_found |= 1u << slot;
            }
        });
    }

    bool has(std::size_t slot) const { return (m_found & (1u << slot)) != 0; }
    // The element, or nullptr when absent.
    const pugi::xml_node* find(std::size_t slot) const { return has(slot) ? &m_slots[slot].node : nullptr; }
    // The element, or a null node when absent.
    pugi::xml_node operator[](std::size_t slot) const { return has(slot) ? m_slots[slot].node : pugi::xml_node(); }

private:
    // A node handle is made only for an element found: even a null one is made by a call into the
    // parser's library.
    static_assert(std::is_trivially_copyable_v<pugi::xml_node> && std::is_trivially_destructible_v<pugi::xml_node>);
    union Slot {
        Slot() {}
        pugi::xml_node node;
    };
    std::array<Slot, N> m_slots;
    std::uint32_t m_found = 0;
};

// Values made from the parser's texts, each made once per distinct text, for texts a document
// repeats thousands of times. The texts are kept by pointer, so the table must not outlive the
// document. Open addressing over a power of two: a text is hashed while its length is taken.
template <typename Value> class TextTable
{
public:
    // The value for text, made by make(text) the first time the text is seen. The reference holds
    // until the next call.
    template <typename Make> const Value& get(const char* text, Make make)
    {
        std::uint32_t hash = 2166136261u; // FNV-1a
        std::size_t size = 0;
        for (; text[size] != '\0'; ++size)
            hash = (hash ^ static_cast<unsigned char>(text[size])) * 16777619u;
        if (2 * (m_entries.size() + 1) > m_slots.size())
            grow();
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == 0) {
                m_slots[i] = static_cast<std::uint32_t>(m_entries.size() + 1);
                return m_entries.emplace_back(Entry{text, size, hash, make(text)}).value;
            }
            const Entry& entry = m_entries[slot - 1];
            if (entry.hash == hash && entry.size == size && std::memcmp(entry.text, text, size) == 0)
                return entry.value;
        }
    }

private:
    struct Entry
    {
        const char* text;
        std::size_t size;
        std::uint32_t hash;
        Value value;
    };

    void grow()
    {
        m_slots.assign(std::max<std::size_t>(64, 2 * m_slots.size()), 0);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            std::size_t i = m_entries[e].hash & mask;
            while (m_slots[i] != 0)
                i = (i + 1) & mask;
            m_slots[i] = static_cast<std::uint32_t>(e + 1);
        }
    }

    std::vector<Entry> m_entries;
    std::vector<std::uint32_t> m_slots; // entry number + 1; 0 for a free slot
};

// The text of an element under the one-text-node rule of xml::elementText, as the parser's own
// UTF-8 (no copy): "" for an element without children (or a null node), nullptr for mark-up,
// comments or several nodes.
inline const char* textValue(const pugi::xml_node& element)
{
    const pugi::xml_node only = element.first_child();
    switch (only.type()) {
    case pugi::node_null:
        return "";
    case pugi::node_pcdata:
    case pugi::node_cdata:
        return only.next_sibling().type() == pugi::node_null ? only.value() : nullptr;
    default:
        return nullptr;
    }
}

} // namespace tessel::catalogxml
