#include "common/XmlGate.h"

#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace tessel::xml {
namespace {

using Byte = unsigned char;

// What an ASCII byte may be where. Anything the pass does not know for certain to be allowed is
// left out of every class: it ends the quick pass, never the document.
enum : Byte {
    Space = 1,    // between the parts of a tag and around markup
    Text = 2,     // character data, up to markup, a reference or a possible "]]>"
    Value = 4,    // an attribute value, up to a reference or the closing quote
    Comment = 8,  // inside a comment, up to a possible "--"
    Section = 16, // inside a processing instruction or a CDATA section, up to its possible end
    NameStart = 32,
    NameChar = 64,
};

constexpr std::array<Byte, 256> makeKinds()
{
    std::array<Byte, 256> k{};
    for (int c = 0x20; c < 0x80; ++c)
        k[c] = Text | Value | Comment | Section;
    for (const int c : {0x09, 0x0A, 0x0D})
        k[c] = Space | Text | Value | Comment | Section;
    k[' '] |= Space;
    k['<'] &= ~(Text | Value);
    k['&'] &= ~(Text | Value);
    k[']'] &= ~(Text | Section);
    k['-'] &= ~Comment;
    k['?'] &= ~Section;
    for (int c = 'A'; c <= 'Z'; ++c)
        k[c] |= NameStart | NameChar;
    for (int c = 'a'; c <= 'z'; ++c)
        k[c] |= NameStart | NameChar;
    k['_'] |= NameStart | NameChar;
    for (int c = '0'; c <= '9'; ++c)
        k[c] |= NameChar;
    for (const int c : {'.', '-', ':'})
        k[c] |= NameChar;
    return k;
}

constexpr std::array<Byte, 256> Kinds = makeKinds();

constexpr std::size_t MostAttributes = 64;
constexpr std::size_t LargestDocument = std::size_t{1} << 30;

// A character of XML 1.0, which a reference may stand for too. DEL and the C1 controls are among
// them: the public catalogs do hold the odd one.
bool xmlCharacter(unsigned long c)
{
    return c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

struct Name
{
    const Byte* start;
    std::size_t size;

    bool operator==(const Name& other) const
    {
        return size == other.size && std::memcmp(start, other.start, size) == 0;
    }
};

class Pass
{
public:
    Pass(const char* data, std::size_t size) : m_p(reinterpret_cast<const Byte*>(data)), m_end(m_p + size) {}

    bool document()
    {
        if (ahead("\xEF\xBB\xBF"))
            m_p += 3;
        if (ahead("<?xml") && left() > 5 && (Kinds[m_p[5]] & Space) && !declaration())
            return false;
        if (!misc() || !ahead("<") || left() < 2 || !(Kinds[m_p[1]] & NameStart))
            return false;
        if (!startTag())
            return false;
        while (!m_open.empty()) {
            if (!text() || left() < 2)
                return false;
            bool done = false;
            switch (m_p[1]) {
            case '/':
                done = endTag();
                break;
            case '?':
                done = instruction();
                break;
            case '!':
                done = ahead("<!--") ? comment() : ahead("<![CDATA[") && cdata();
                break;
            default:
                done = startTag();
                break;
            }
            if (!done)
                return false;
        }
        return misc() && m_p == m_end;
    }

private:
    std::size_t left() const { return static_cast<std::size_t>(m_end - m_p); }

    template <std::size_t N> bool ahead(const char (&literal)[N]) const
    {
        return left() >= N - 1 && std::memcmp(m_p, literal, N - 1) == 0;
    }

    bool spaces()
    {
        const Byte* from = m_p;
        while (m_p != m_end && (Kinds[*m_p] & Space))
            ++m_p;
        return m_p != from;
    }

    bool expect(Byte c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }

    // One character of U+0080 or above, as well-formed UTF-8 of an XML character.
    bool wideCharacter()
    {
        const Byte lead = *m_p;
        const auto follows = [this](std::size_t i, Byte low, Byte high) {
            return i < left() && m_p[i] >= low && m_p[i] <= high;
        };
        if (lead >= 0xC2 && lead <= 0xDF) {
            if (!follows(1, 0x80, 0xBF))
                return false;
            m_p += 2;
            return true;
        }
        if (lead >= 0xE0 && lead <= 0xEF) {
            const Byte low = lead == 0xE0 ? 0xA0 : 0x80;
            const Byte high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
            if (!follows(1, low, high) || !follows(2, 0x80, 0xBF))
                return false;
            if (lead == 0xEF && m_p[1] == 0xBF && m_p[2] >= 0xBE) // U+FFFE, U+FFFF
                return false;
            m_p += 3;
            return true;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            const Byte low = lead == 0xF0 ? 0x90 : 0x80;
            const Byte high = lead == 0xF4 ? 0x8F : 0xBF;
            if (!follows(1, low, high) || !follows(2, 0x80, 0xBF) || !follows(3, 0x80, 0xBF))
                return false;
            m_p += 4;
            return true;
        }
        return false;
    }

    // Runs over the bytes of the given kind and the characters beyond ASCII; stops at the first
    // other byte, or fails on bytes that are no UTF-8 or on a character XML does not allow.
    bool run(Byte kind)
    {
        for (;;) {
            while (m_p != m_end && (Kinds[*m_p] & kind))
                ++m_p;
            if (m_p == m_end || *m_p < 0x80)
                return true;
            if (!wideCharacter())
                return false;
        }
    }

    bool name(Name& n)
    {
        if (m_p == m_end || !(Kinds[*m_p] & NameStart))
            return false;
        n.start = m_p;
        while (m_p != m_end && (Kinds[*m_p] & NameChar))
            ++m_p;
        n.size = static_cast<std::size_t>(m_p - n.start);
        // A name going on beyond ASCII is left to the conforming parser's tables.
        return m_p == m_end || *m_p < 0x80;
    }

    bool reference()
    {
        ++m_p; // '&'
        if (m_p != m_end && *m_p == '#') {
            ++m_p;
            const bool hex = m_p != m_end && *m_p == 'x';
            if (hex)
                ++m_p;
            unsigned long value = 0;
            std::size_t digits = 0;
            for (; m_p != m_end; ++m_p, ++digits) {
                const Byte c = *m_p;
                unsigned long digit = 0;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    digit = c - 'A' + 10;
                else
                    break;
                if (value > 0x10FFFF)
                    return false;
                value = value * (hex ? 16 : 10) + digit;
            }
            return digits > 0 && expect(';') && xmlCharacter(value);
        }
        Name entity{};
        if (!name(entity) || !expect(';'))
            return false;
        static constexpr const char* predefined[] = {"amp", "lt", "gt", "quot", "apos"};
        for (const char* p : predefined) {
            if (entity.size == std::strlen(p) && std::memcmp(entity.start, p, entity.size) == 0)
                return true;
        }
        return false;
    }

    // Character data up to the next markup; the document may not end inside an element.
    bool text()
    {
        for (;;) {
            if (!run(Text) || m_p == m_end)
                return false;
            switch (*m_p) {
            case '<':
                return true;
            case '&':
                if (!reference())
                    return false;
                break;
            case ']':
                if (ahead("]]>"))
                    return false;
                ++m_p;
                break;
            default:
                return false;
            }
        }
    }

    bool attributeValue()
    {
        if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
            return false;
        const Byte quote = *m_p++;
        for (;;) {
            while (m_p != m_end && (Kinds[*m_p] & Value) && *m_p != quote)
                ++m_p;
            if (m_p == m_end)
                return false;
            if (*m_p == quote) {
                ++m_p;
                return true;
            }
            if (*m_p == '&') {
                if (!reference())
                    return false;
            } else if (*m_p < 0x80 || !wideCharacter()) {
                return false;
            }
        }
    }

    bool startTag()
    {
        ++m_p; // '<'
        Name element{};
        if (!name(element))
            return false;
        m_attributes.clear();
        for (;;) {
            const bool separated = spaces();
            if (m_p == m_end)
                return false;
            if (*m_p == '>') {
                ++m_p;
                m_open.push_back(element);
                return true;
            }
            if (*m_p == '/') {
                ++m_p;
                return expect('>');
            }
            Name attribute{};
            if (!separated || !name(attribute))
                return false;
            // Each attribute is compared with those before it; a tag with more than a handful is
            // left to the conforming parser, which does not take quadratic time over it.
            if (m_attributes.size() == MostAttributes)
                return false;
            for (const Name& seen : m_attributes) {
                if (seen == attribute)
                    return false;
            }
            m_attributes.push_back(attribute);
            spaces();
            if (!expect('='))
                return false;
            spaces();
            if (!attributeValue())
                return false;
        }
    }

    bool endTag()
    {
        m_p += 2; // "</"
        Name element{};
        if (!name(element))
            return false;
        spaces();
        if (!expect('>') || m_open.empty() || !(m_open.back() == element))
            return false;
        m_open.pop_back();
        return true;
    }

    bool comment()
    {
        m_p += 4; // "<!--"
        for (;;) {
            if (!run(Comment) || m_p == m_end || *m_p != '-')
                return false;
            if (ahead("-->")) {
                m_p += 3;
                return true;
            }
            // "--" may only close the comment.
            if (ahead("--"))
                return false;
            ++m_p;
        }
    }

    // The rest of a processing instruction or CDATA section, up to close ("?>" or "]]>").
    template <std::size_t N> bool upTo(const char (&close)[N])
    {
        for (;;) {
            if (!run(Section) || m_p == m_end || (*m_p != '?' && *m_p != ']'))
                return false;
            if (ahead(close)) {
                m_p += N - 1;
                return true;
            }
            ++m_p;
        }
    }

    bool instruction()
    {
        m_p += 2; // "<?"
        Name target{};
        if (!name(target))
            return false;
        // "xml" in any letter case is reserved for the declaration at the very start.
        if (target.size == 3 && (target.start[0] | 0x20) == 'x' && (target.start[1] | 0x20) == 'm' &&
            (target.start[2] | 0x20) == 'l')
            return false;
        if (ahead("?>")) {
            m_p += 2;
            return true;
        }
        return spaces() && upTo("?>");
    }

    bool cdata()
    {
        m_p += 9; // "<![CDATA["
        return upTo("]]>");
    }

    bool misc()
    {
        for (;;) {
            spaces();
            if (ahead("<!--")) {
                if (!comment())
                    return false;
            } else if (ahead("<?")) {
                if (!instruction())
                    return false;
            } else {
                return true;
            }
        }
    }

    // A pseudo-attribute of the declaration: name, '=', a quoted value; the value's bounds are
    // given back.
    bool pseudoAttribute(const char* expected, Name& value)
    {
        const std::size_t size = std::strlen(expected);
        if (left() < size || std::memcmp(m_p, expected, size) != 0)
            return false;
        m_p += size;
        spaces();
        if (!expect('='))
            return false;
        spaces();
        if (m_p == m_end || (*m_p != '"' && *m_p != '\''))
            return false;
        const Byte quote = *m_p++;
        value.start = m_p;
        while (m_p != m_end && *m_p != quote && *m_p < 0x80 && (Kinds[*m_p] & NameChar))
            ++m_p;
        value.size = static_cast<std::size_t>(m_p - value.start);
        return expect(quote);
    }

    static bool is(const Name& value, const char* text)
    {
        return value.size == std::strlen(text) && std::memcmp(value.start, text, value.size) == 0;
    }

    static bool isUtf8(const Name& value)
    {
        static constexpr char utf8[] = "utf-8";
        if (value.size != 5)
            return false;
        for (std::size_t i = 0; i < 5; ++i) {
            if ((value.start[i] | 0x20) != static_cast<Byte>(utf8[i]))
                return false;
        }
        return true;
    }

    // <?xml version="1.0" [encoding="UTF-8"] [standalone="yes|no"] ?>, the encoding's name in any
    // letter case, quotes and spaces as XML allows them. Any other encoding is the conforming
    // parser's to read, and a declaration of anything else is left to it as well.
    bool declaration()
    {
        m_p += 5; // "<?xml"
        spaces();
        Name value{};
        if (!pseudoAttribute("version", value) || !is(value, "1.0"))
            return false;
        bool separated = spaces();
        if (ahead("encoding")) {
            if (!separated || !pseudoAttribute("encoding", value) || !isUtf8(value))
                return false;
            separated = spaces();
        }
        if (ahead("standalone")) {
            if (!separated || !pseudoAttribute("standalone", value) || !(is(value, "yes") || is(value, "no")))
                return false;
            spaces();
        }
        if (!ahead("?>"))
            return false;
        m_p += 2;
        return true;
    }

    const Byte* m_p;
    const Byte* const m_end;
    std::vector<Name> m_open;
    std::vector<Name> m_attributes;
};

} // namespace

bool quickWellFormed(const char* data, std::size_t size)
{
    // The conforming parser takes no document beyond 1 GiB in one piece; its verdict stands there.
    if (size > LargestDocument)
        return false;
    try {
        return Pass(data, size).document();
    } catch (const std::bad_alloc&) {
        // The open elements of a deeply nested document did not fit: the conforming parser decides.
        return false;
    }
}

} // namespace tessel::xml
