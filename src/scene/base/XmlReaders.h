#pragma once

#include <string>

#include <SDL/SDL_video.h>
#include <libxml/tree.h>

namespace vantor {

// Readers of libxml2 element attributes, for scene descriptions and the settings file.
// Attribute names are compared exactly; with several attributes of one name the last
// wins. Missing attributes give empty texts or 0; a null node or attribute reads as one
// without attributes.

std::string getXmlString(const xmlNode* node, const std::string& name);
// The name is narrowed and the value widened byte by byte.
std::u16string getXmlWString(const xmlNode* node, const std::u16string& name);
float getXmlFloat(const xmlNode* node, const std::string& name);

std::string getXmlAttrText(const xmlAttr* attribute);
std::u16string getXmlAttrWText(const xmlAttr* attribute);
int getXmlAttrInt(const xmlAttr* attribute);

// The rectangle of the attributes "left", "right", "top" and "bottom" (each 0 when
// missing), in SDL's 16-bit fields.
SDL_Rect getXmlRect(const xmlNode* node);
// The attribute "uid", or the text "uid" (no id) when there is none.
std::string getXmlUid(const xmlNode* node);
// The attribute "name" without its option block: "box{a=1}" -> "box".
std::string getXmlPlainName(const xmlNode* node);
// The option block of the attribute "name": "box{a=1}" -> "a=1"; empty when it has none.
std::string getXmlNameOptions(const xmlNode* node);

} // namespace vantor
