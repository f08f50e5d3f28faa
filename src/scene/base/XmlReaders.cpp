/*
 * Turns libxml2 attributes into strings, numbers and rectangles. The node readers go through
 * getXmlString, which walks the attribute list and takes a match's text from getXmlAttrText; wide
 * and numeric variants convert that text afterwards. A null node or missing attribute arrives
 * there as empty text, so the numeric conversions need no null check and yield 0. Returned strings
 * are copies, independent of the document tree.
 */
#include "scene/base/XmlReaders.h"

#include <cstdio>
#include <vector>

#include "scene/base/TextHelpers.h"

namespace vantor {

namespace {

// The pointer borrows the string's buffer, so it holds only while `text` lives unchanged.
const xmlChar* asXmlChars(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

int scanInt(const std::string& text)
{
    // sscanf leaves the variable untouched when no number is found, so this 0 is the result for
    // empty or non-numeric text.
    int value = 0;
    std::sscanf(text.c_str(), "%d", &value);
    return value;
}

} // namespace

std::string getXmlString(const xmlNode* node, const std::string& name)
{
    std::string value;
    if (node == nullptr || name.empty())
        return value;
    for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        if (xmlStrEqual(attribute->name, asXmlChars(name)))
            value = getXmlAttrText(attribute);
    }
    return value;
}

std::u16string getXmlWString(const xmlNode* node, const std::u16string& name)
{
    return toWide(getXmlString(node, toNarrow(name)));
}

float getXmlFloat(const xmlNode* node, const std::string& name)
{
    float value = 0.0f;
    std::sscanf(getXmlString(node, name).c_str(), "%f", &value);
    return value;
}

std::string getXmlAttrText(const xmlAttr* attribute)
{
    // The value is the first child's text; an entity reference child has no content.
    if (attribute == nullptr || attribute->children == nullptr || attribute->children->content == nullptr)
        return {};
    return reinterpret_cast<const char*>(attribute->children->content);
}

std::u16string getXmlAttrWText(const xmlAttr* attribute)
{
    return toWide(getXmlAttrText(attribute));
}

int getXmlAttrInt(const xmlAttr* attribute)
{
    return scanInt(getXmlAttrText(attribute));
}

SDL_Rect getXmlRect(const xmlNode* node)
{
    const int left = scanInt(getXmlString(node, "left"));
    const int right = scanInt(getXmlString(node, "right"));
    const int top = scanInt(getXmlString(node, "top"));
    const int bottom = scanInt(getXmlString(node, "bottom"));
    SDL_Rect rect;
    // Narrowing keeps the low 16 bits: a left of 40000 becomes -25536.
    rect.x = static_cast<Sint16>(left);
    rect.y = static_cast<Sint16>(top);
    // Computed in 64 bits: the difference of two ints need not fit an int. The 16-bit
    // fields keep the low bits, so a bottom above the top wraps (-5 becomes 65531).
    rect.w = static_cast<Uint16>(static_cast<long long>(right) - left);
    rect.h = static_cast<Uint16>(static_cast<long long>(bottom) - top);
    return rect;
}

std::string getXmlUid(const xmlNode* node)
{
    std::string uid = getXmlString(node, "uid");
    // An attribute that is present but empty counts as missing here.
    if (uid.empty())
        return "uid";
    return uid;
}

std::string getXmlPlainName(const xmlNode* node)
{
    return stripOptions(getXmlString(node, "name"));
}

std::string getXmlNameOptions(const xmlNode* node)
{
    // split drops empty runs, so "box{a=1}" gives "box" and "a=1}", while "{a=1}" gives a single
    // piece and reads as having no options.
    std::vector<std::string> pieces = split(getXmlString(node, "name"), "{");
    if (pieces.size() < 2)
        return {};
    std::string options = std::move(pieces.back());
    // The closing brace is optional: "box{a=1" also gives "a=1".
    if (!options.empty() && options.back() == '}')
        options.pop_back();
    return options;
}

} // namespace vantor
