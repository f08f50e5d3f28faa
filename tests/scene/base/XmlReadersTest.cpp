/*
 * Checks the helpers that read attributes of a libxml2 node as strings, wide strings, numbers,
 * rectangles and object names. Each test parses a short document from memory and passes its root
 * element, or an attribute reached from it, to the readers. Absent or unreadable input is expected
 * to give an empty string, a zero or a default, not an error. Nodes belong to their document, so
 * it has to outlive the pointers taken from it.
 */
#include "scene/base/XmlReaders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <libxml/parser.h>

namespace vantor {
namespace {

// Lets unique_ptr release the document through libxml2, which frees the whole tree, nodes and
// attributes included.
struct DocDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

// A small document parsed in memory; root() is its root element.
class XmlDocument {
public:
    // Text that cannot be parsed leaves doc_ null, and root() then returns null too.
    // XML_PARSE_NONET keeps the parser from fetching anything over the network.
    explicit XmlDocument(const std::string& text)
        : doc_(xmlReadMemory(text.data(), static_cast<int>(text.size()), "test.xml", nullptr, XML_PARSE_NONET))
    {
    }
    const xmlNode* root() const { return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr; }
    // The root's first attribute.
    const xmlAttr* firstAttribute() const { return root() != nullptr ? root()->properties : nullptr; }

private:
    std::unique_ptr<xmlDoc, DocDeleter> doc_;
};

TEST(XmlReaders, StringsOfNamedAttributes)
{
    const XmlDocument doc(R"(<object name="door" file="door.png" empty="" Name="other"/>)");
    ASSERT_NE(doc.root(), nullptr);

    EXPECT_EQ(getXmlString(doc.root(), "name"), "door");
    EXPECT_EQ(getXmlString(doc.root(), "Name"), "other"); // names compare exactly
    EXPECT_EQ(getXmlString(doc.root(), "file"), "door.png");
    EXPECT_EQ(getXmlString(doc.root(), "empty"), "");
    // A missing attribute cannot be told from an empty one; both read as an empty string, as does
    // a null node.
    EXPECT_EQ(getXmlString(doc.root(), "missing"), "");
    EXPECT_EQ(getXmlString(doc.root(), ""), "");
    EXPECT_EQ(getXmlString(nullptr, "name"), "");
}

TEST(XmlReaders, EscapedCharactersReadAsText)
{
    // The parser has already resolved the entities, so the reader must not decode them again.
    const XmlDocument doc(R"(<object hint="a &amp; b &lt;c&gt;"/>)");
    EXPECT_EQ(getXmlString(doc.root(), "hint"), "a & b <c>");
}

TEST(XmlReaders, WideReadersWidenBytewise)
{
    // "\xC3\xA9" is UTF-8 for e-acute; its two bytes widen one by one.
    const XmlDocument doc("<object title=\"caf\xC3\xA9\"/>");
    // Five units are expected, where real UTF-8 decoding would give four.
    EXPECT_EQ(getXmlWString(doc.root(), u"title"), (std::u16string{u'c', u'a', u'f', u'\u00C3', u'\u00A9'}));
    EXPECT_EQ(getXmlWString(doc.root(), u"missing"), u"");
    EXPECT_EQ(getXmlAttrWText(doc.firstAttribute()), getXmlWString(doc.root(), u"title"));
}

struct FloatCase {
    const char* attribute;
    float value;
};

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number: " -0.75px" gives -0.75. Text without a number gives zero.
TEST(XmlReaders, FloatsReadLikeScanfWithZeroDefault)
{
    const XmlDocument doc(R"(<object a="2.5" b=" -0.75px" c="wide" d=""/>)");
    const FloatCase cases[] = {{"a", 2.5f}, {"b", -0.75f}, {"c", 0.0f}, {"d", 0.0f}, {"missing", 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        EXPECT_EQ(getXmlFloat(doc.root(), c.attribute), c.value);
    }
}

TEST(XmlReaders, AttributeTextAndInteger)
{
    const XmlDocument doc(R"(<object count="42abc" word="many" empty=""/>)");
    const xmlAttr* count = doc.firstAttribute();
    ASSERT_NE(count, nullptr);
    // Attributes are linked in document order, so this walk depends on the order count, word,
    // empty in the text above.
    const xmlAttr* word = count->next;
    const xmlAttr* empty = word->next;

    EXPECT_EQ(getXmlAttrText(count), "42abc");
    EXPECT_EQ(getXmlAttrInt(count), 42);
    EXPECT_EQ(getXmlAttrInt(word), 0);
    EXPECT_EQ(getXmlAttrText(empty), "");
    EXPECT_EQ(getXmlAttrInt(empty), 0);
    EXPECT_EQ(getXmlAttrText(nullptr), "");
    EXPECT_EQ(getXmlAttrInt(nullptr), 0);
}

struct RectCase {
    const char* xml;
    Sint16 x, y;
    Uint16 w, h;
};

// Width is right minus left and height is bottom minus top, with absent or non-numeric edges taken
// as 0. Without a bottom, 0 - 5 = -5 is stored in an unsigned 16-bit field as 65536 - 5 = 65531.
TEST(XmlReaders, RectangleFromEdges)
{
    const RectCase cases[] = {
        {R"(<r left="10" right="30" top="5" bottom="25"/>)", 10, 5, 20, 20},
        {R"(<r left="10" right="30" top="5"/>)", 10, 5, 20, 65531}, // height -5 wraps
        {R"(<r/>)", 0, 0, 0, 0},
        {R"(<r left="-20" right="-5" top="-8" bottom="0"/>)", -20, -8, 15, 8},
        {R"(<r left="x" right="7px" top="" bottom="3"/>)", 0, 0, 7, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const XmlDocument doc(c.xml);
        const SDL_Rect rect = getXmlRect(doc.root());
        EXPECT_EQ(rect.x, c.x);
        EXPECT_EQ(rect.y, c.y);
        EXPECT_EQ(rect.w, c.w);
        EXPECT_EQ(rect.h, c.h);
    }
}

struct NameCase {
    const char* xml;
    const char* uid;
    const char* plainName;
    const char* options;
};

// The plain name ends at the first opening brace, but the options start after the last one and
// lose a single closing brace. For "box{a}{b}}" that gives "box" and "b}". An empty uid counts as
// missing and falls back to "uid".
TEST(XmlReaders, UidNameAndOptions)
{
    const NameCase cases[] = {
        {R"(<o name="box{a=1}" uid="u7"/>)", "u7", "box", "a=1"},
        {R"(<o name="box"/>)", "uid", "box", ""},
        {R"(<o name="box{a=1;b=2}"/>)", "uid", "box", "a=1;b=2"},
        {R"(<o name="box{a=1"/>)", "uid", "box", "a=1"},     // no closing brace to drop
        {R"(<o name="box{a}{b}}"/>)", "uid", "box", "b}"},   // last block, one brace off
        {R"(<o uid=""/>)", "uid", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const XmlDocument doc(c.xml);
        EXPECT_EQ(getXmlUid(doc.root()), c.uid);
        EXPECT_EQ(getXmlPlainName(doc.root()), c.plainName);
        EXPECT_EQ(getXmlNameOptions(doc.root()), c.options);
    }
}

} // namespace
} // namespace vantor
