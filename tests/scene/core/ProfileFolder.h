#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "scene/core/ProfileManager.h"
#include "support/TempDir.h"

namespace vantor::test {

// A private per-user data folder and a private game folder as the working directory, so
// profile tests never see each other's saves or settings file.
class ProfileFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        useUserDataFolder(home_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(game_.path());
    }
    void TearDown() override { std::filesystem::current_path(previous_); }

    std::filesystem::path dataFolder() const { return home_.path() / "Morvane" / "Quillmoor" / "1.0"; }
    std::string configPath() const { return (dataFolder() / "profile.cfg").string(); }
    std::string savePath(const std::string& name) const { return (dataFolder() / (name + ".sav")).string(); }

    void writeConfig(const std::string& content) const
    {
        std::filesystem::create_directories(dataFolder());
        writeWholeFile(configPath(), content);
    }
    std::string config() const { return readWholeFile(configPath()); }

    TempDir home_;
    TempDir game_;
    std::filesystem::path previous_;
};

// The attributes of the elements of "profile.cfg", each element addressed by its path of
// element names (profile elements by "profile:<name>"), read with libxml2 itself.
using ElementAttributes = std::map<std::string, std::map<std::string, std::string>>;

inline void collectElements(xmlNode* node, const std::string& parent, ElementAttributes& out)
{
    for (xmlNode* child = node; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        std::string path = parent + "/" + reinterpret_cast<const char*>(child->name);
        std::map<std::string, std::string> attributes;
        for (xmlAttr* a = child->properties; a != nullptr; a = a->next) {
            xmlChar* value = xmlNodeListGetString(child->doc, a->children, 1);
            attributes[reinterpret_cast<const char*>(a->name)] = value != nullptr ? reinterpret_cast<char*>(value) : "";
            xmlFree(value);
        }
        if (std::string(reinterpret_cast<const char*>(child->name)) == "profile")
            path += ":" + attributes["name"];
        out[path] = attributes;
        collectElements(child->children, path, out);
    }
}

inline ElementAttributes readElements(const std::string& path)
{
    ElementAttributes elements;
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr)
        return elements;
    collectElements(xmlDocGetRootElement(doc), "", elements);
    xmlFreeDoc(doc);
    return elements;
}

} // namespace vantor::test
