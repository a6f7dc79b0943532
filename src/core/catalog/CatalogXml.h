#pragma once

// Small look-ups shared by the catalog readers. A catalog of megabytes holds tens of thousands of
// elements, and every question put to a node is a call into the parser's library, so these walk
// each element's children once and ask each child as little as they can.

#include <QString>

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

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
            if (slot < N && (m_found & (1u << slot)) == 0) {
                m_nodes[slot] = child;
                m_found |= 1u << slot;
            }
        });
    }

    bool has(std::size_t slot) const { return (m_found & (1u << slot)) != 0; }
    // The element, or a null node when absent.
    const pugi::xml_node& operator[](std::size_t slot) const { return m_nodes[slot]; }
    // The element, or nullptr when absent: the readers that leave their target untouched for an
    // absent element take it this way.
    const pugi::xml_node* find(std::size_t slot) const { return has(slot) ? &m_nodes[slot] : nullptr; }

private:
    std::array<pugi::xml_node, N> m_nodes{};
    std::uint32_t m_found = 0;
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

// The parser's UTF-8 as a QString. Most catalog texts are ASCII, whose bytes are their own Latin-1,
// and Latin-1 needs no decoding.
inline QString textOf(const char* utf8)
{
    std::size_t size = 0;
    bool ascii = true;
    for (; utf8[size] != '\0'; ++size)
        ascii = ascii && static_cast<unsigned char>(utf8[size]) < 0x80;
    const auto n = static_cast<qsizetype>(size);
    return ascii ? QString::fromLatin1(utf8, n) : QString::fromUtf8(utf8, n);
}

} // namespace tessel::catalogxml
