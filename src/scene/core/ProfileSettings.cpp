#include "scene/core/ProfileSettings.h"

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

#include <libxml/parser.h>
#include <libxml/xmlversion.h>

#include "scene/base/Configuration.h"
#include "scene/base/Logger.h"
#include "scene/base/LowPerformance.h"
#include "scene/base/XmlReaders.h"
#include "scene/core/FileReplacement.h"
#include "scene/core/ProfileManager.h"
#include "scene/gui/Cursor.h"
#include "scene/logic/LogicManager.h"
#include "scene/renderer/RendererBase.h"
#include "scene/renderer/RendererSelection.h"
#include "scene/sound/SoundManager.h"

namespace vantor {

namespace {

constexpr const char* FORMAT_VERSION = "1.0";
constexpr const char* DEFAULT_NAME = "default";
constexpr int CHECKED_LIBXML_VERSION = 20702;

// Sound categories whose volumes a profile keeps.
constexpr std::int32_t EFFECTS_CATEGORY = 1;
constexpr std::int32_t MUSIC_CATEGORY = 3;

const xmlChar* xml(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

bool isElement(const xmlNode* node)
{
    return node != nullptr && node->type == XML_ELEMENT_NODE;
}

bool isElementNamed(const xmlNode* node, std::string_view name)
{
    return isElement(node) && node->name != nullptr && name == reinterpret_cast<const char*>(node->name);
}

// Only element nodes count; text and comments are passed over.
xmlNode* firstElement(xmlNode* parent)
{
    for (xmlNode* child = parent != nullptr ? parent->children : nullptr; child != nullptr; child = child->next)
        if (isElement(child))
            return child;
    return nullptr;
}

xmlNode* nextElement(xmlNode* node)
{
    for (xmlNode* sibling = node->next; sibling != nullptr; sibling = sibling->next)
        if (isElement(sibling))
            return sibling;
    return nullptr;
}

void setAttribute(xmlNode* node, const char* name, const std::string& value)
{
    xmlSetProp(node, xml(name), xml(value.c_str()));
}

xmlNode* appendElement(xmlNode* parent, const char* name)
{
    return xmlNewChild(parent, nullptr, xml(name), nullptr);
}

void removeElement(xmlNode* node)
{
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// Removes every attribute whose name is not listed.
void keepOnlyAttributes(xmlNode* node, std::initializer_list<std::string_view> names)
{
    xmlAttr* attribute = node->properties;
    while (attribute != nullptr) {
        xmlAttr* next = attribute->next;
        const char* name = reinterpret_cast<const char*>(attribute->name);
        bool listed = false;
        for (std::string_view kept : names)
            listed = listed || (name != nullptr && kept == name);
        if (!listed)
            xmlRemoveProp(attribute);
        attribute = next;
    }
}

// Gives a missing or empty attribute its value.
void fillAttribute(xmlNode* node, const char* name, const std::string& value)
{
    if (getXmlString(node, name).empty())
        setAttribute(node, name, value);
}

bool isGameElement(const xmlNode* node)
{
    return isElementNamed(node, getGameId());
}

bool isCurrentVersion(const xmlNode* gameElement)
{
    return getXmlString(gameElement, "version") == FORMAT_VERSION;
}

// The attribute is present, not empty, and one of the words.
bool hasWord(const xmlNode* node, const char* name, std::initializer_list<std::string_view> words)
{
    const std::string value = getXmlString(node, name);
    if (value.empty())
        return false;
    for (std::string_view word : words)
        if (word == value)
            return true;
    return false;
}

const char* wordFor(bool condition, const char* whenTrue, const char* whenFalse)
{
    return condition ? whenTrue : whenFalse;
}

// Warnings of this file: a damaged settings file that was repaired.
constexpr std::uint64_t CODE_REPAIRED = 0x1000000080000000ULL;
constexpr const char* FILE_CONST = "src/scene/ProfileSettings";

// What a missing, empty or broken file starts again from: an empty root, which the repair fills.
constexpr std::string_view SKELETON = "<?xml version=\"1.0\"?>\n<gamedata></gamedata>\n";

// The last good settings file, kept beside it: what a damaged file starts again from.
constexpr const char* GOOD_COPY_SUFFIX = ".good";

bool checkDocument(xmlNode* root, const std::string& own, bool requireOwn);

// A document worth keeping as the good copy, and worth starting from: the root "gamedata",
// a game element of the current version with at least one profile, and a layout that passes
// the check (whichever profile is asked for later).
bool isSoundDocument(xmlNode* root)
{
    return isElementNamed(root, "gamedata") && checkDocument(root, std::string(), false);
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The settings-file operations share this frame: the file is read, parsed, worked on,
// written back only when its text changed, and freed; the parser's global state is
// cleaned up with it.
struct ParsedFile {
    explicit ParsedFile(const std::string& path) : path_(path)
    {
        xmlCheckVersion(CHECKED_LIBXML_VERSION);
        original_ = readWholeFile(path);
        if (original_)
            parse(*original_);
    }
    ~ParsedFile()
    {
        if (doc_ != nullptr)
            xmlFreeDoc(doc_);
        xmlCleanupParser();
    }
    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;

    bool parse(std::string_view text)
    {
        if (doc_ != nullptr)
            xmlFreeDoc(doc_);
        // A missing or broken file is an expected state that the callers repair, not
        // something for the parser to print on the console.
        doc_ = xmlReadMemory(text.data(), static_cast<int>(text.size()), path_.c_str(), nullptr,
                             XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
        return doc_ != nullptr;
    }

    xmlNode* root() const { return doc_ != nullptr ? xmlDocGetRootElement(doc_) : nullptr; }

    // The document as the file would hold it.
    std::string text() const
    {
        xmlChar* bytes = nullptr;
        int size = 0;
        xmlDocDumpFormatMemory(doc_, &bytes, &size, 1);
        std::string result(reinterpret_cast<const char*>(bytes), bytes != nullptr ? static_cast<std::size_t>(size) : 0);
        xmlFree(bytes);
        return result;
    }

    // Writes the document, replacing the file whole, when its text differs from the file's.
    // A sound file then also becomes the good copy, written the same way and only once the
    // file itself was written; a sound file left as it was refreshes a copy that is missing
    // or differs (one made before the copy was kept, or lost since).
    void save()
    {
        std::string content = text();
        if (original_ != content) {
            std::string failure;
            if (!replaceFileContent(path_, content, failure)) {
                VLOG(1, FILE_CONST, "vantor::ProfileSettings::save")
                    << "ERROR: settings file \"" << path_ << "\" not written (" << failure << ")" << logEnd;
                return;
            }
            original_ = content;
        }
        if (!isSoundDocument(root()))
            return;
        const std::string copy = path_ + GOOD_COPY_SUFFIX;
        if (readWholeFile(copy) == content)
            return;
        std::string failure;
        if (!replaceFileContent(copy, content, failure))
            VLOG(1, FILE_CONST, "vantor::ProfileSettings::save")
                << "ERROR: good copy \"" << copy << "\" of the settings not written (" << failure << ")" << logEnd;
    }

    std::string path_;
    std::optional<std::string> original_; // the file's bytes as read; nothing when it could not be opened
    xmlDoc* doc_ = nullptr;
};

// A damaged settings file is kept beside the repaired one, so that what was lost can be
// looked at, and the repair is logged once.
void keepDamaged(const std::string& path, const std::string& damaged, const std::string& repair)
{
    const std::string copy = path + ".damaged";
    std::string failure;
    if (!replaceFileContent(copy, damaged, failure))
        VLOG(1, FILE_CONST, "vantor::ProfileSettings::load")
            << "ERROR: damaged settings file not kept as \"" << copy << "\" (" << failure << ")" << logEnd;
    VLOG(CODE_REPAIRED, FILE_CONST, "vantor::ProfileSettings::load")
        << "WARNING: settings file \"" << path << "\" was damaged: " << repair << "; the damaged file is kept as \""
        << copy << "\"" << logEnd;
}

using ElementStep = bool (ProfileSettings::*)(xmlNode*);

struct ProfileChild {
    const char* name;
    ElementStep read;
    ElementStep write;
};

constexpr std::array<ProfileChild, 3> PROFILE_CHILDREN = {{
    {"audio", &ProfileSettings::readAudio, &ProfileSettings::writeAudio},
    {"video", &ProfileSettings::readVideo, &ProfileSettings::writeVideo},
    {"advanced", &ProfileSettings::readAdvanced, &ProfileSettings::writeAdvanced},
}};

const ProfileChild* profileChild(const xmlNode* element)
{
    for (const ProfileChild& child : PROFILE_CHILDREN)
        if (isElementNamed(element, child.name))
            return &child;
    return nullptr;
}

// Hands each element child of the profile elements named `name` to the step of its
// kind; true when one of those profiles had an element child.
bool forEachProfileChild(ProfileSettings& settings, xmlNode* gameElement, const std::string& name,
                         ElementStep ProfileChild::*step)
{
    bool found = false;
    for (xmlNode* profile = firstElement(gameElement); profile != nullptr; profile = nextElement(profile)) {
        if (!isElementNamed(profile, "profile") || getXmlString(profile, "name") != name)
            continue;
        for (xmlNode* child = firstElement(profile); child != nullptr; child = nextElement(child)) {
            found = true;
            if (const ProfileChild* kind = profileChild(child))
                (settings.*(kind->*step))(child);
        }
    }
    return found;
}

// Every attribute of a profile child that the repair gives a missing or empty value.
void fillProfileChild(const ProfileSettings& settings, xmlNode* element)
{
    if (isElementNamed(element, "audio")) {
        keepOnlyAttributes(element, {"music", "effects"});
        fillAttribute(element, "music", std::to_string(settings.audio_.music));
        fillAttribute(element, "effects", std::to_string(settings.audio_.effects));
    } else if (isElementNamed(element, "video")) {
        keepOnlyAttributes(element, {"mode", "cursor", "low"});
        fillAttribute(element, "mode", wordFor(settings.video_.windowed == 1, "windowed", "full"));
        fillAttribute(element, "cursor", wordFor(settings.video_.systemCursor == 1, "system", "fancy"));
        fillAttribute(element, "low", wordFor(settings.video_.lowPerformance == 1, "on", "off"));
    } else if (isElementNamed(element, "advanced")) {
        keepOnlyAttributes(element, {"difficulty", "firstStart"});
        fillAttribute(element, "difficulty", difficultyName(settings.advanced_.difficulty));
        fillAttribute(element, "firstStart", wordFor(settings.advanced_.firstStart == 1, "true", "false"));
    }
}

// Repairs the profile element that the settings are for: its attribute, its three children
// and their attributes. Children that were missing are appended with the settings' values,
// so that reading the repaired file gives those values rather than empty attributes.
void restoreProfile(const ProfileSettings& settings, xmlNode* profile)
{
    keepOnlyAttributes(profile, {"name"});
    if (profile->children == nullptr)
        for (const ProfileChild& child : PROFILE_CHILDREN)
            appendElement(profile, child.name);

    std::array<bool, PROFILE_CHILDREN.size()> met{};
    xmlNode* child = firstElement(profile);
    while (child != nullptr) {
        xmlNode* next = nextElement(child);
        if (const ProfileChild* kind = profileChild(child)) {
            met[static_cast<std::size_t>(kind - PROFILE_CHILDREN.data())] = true;
            fillProfileChild(settings, child);
        } else {
            removeElement(child);
        }
        child = next;
    }
    for (std::size_t i = 0; i < PROFILE_CHILDREN.size(); ++i)
        if (!met[i])
            fillProfileChild(settings, appendElement(profile, PROFILE_CHILDREN[i].name));
}

// Repairs one game element; true when it is of the current format version.
bool restoreGame(const ProfileSettings& settings, xmlNode* game, std::set<std::string>& names)
{
    keepOnlyAttributes(game, {"version", "profile"});
    fillAttribute(game, "version", FORMAT_VERSION);
    fillAttribute(game, "profile", DEFAULT_NAME);
    if (!isCurrentVersion(game))
        return false;

    if (game->children == nullptr)
        setAttribute(appendElement(game, "profile"), "name", settings.name_);

    bool metOwn = false;
    xmlNode* profile = firstElement(game);
    while (profile != nullptr) {
        xmlNode* next = nextElement(profile);
        const std::string name = getXmlString(profile, "name");
        if (!isElementNamed(profile, "profile") || name.empty() || !names.insert(name).second) {
            removeElement(profile);
        } else if (name == settings.name_) {
            metOwn = true;
            restoreProfile(settings, profile);
        }
        profile = next;
    }
    if (!metOwn) {
        xmlNode* own = appendElement(game, "profile");
        setAttribute(own, "name", settings.name_);
        names.insert(settings.name_);
        restoreProfile(settings, own);
    }
    return true;
}

bool validProfileBody(const xmlNode* profile)
{
    bool audio = false;
    bool video = false;
    bool advanced = false;
    for (xmlNode* child = firstElement(const_cast<xmlNode*>(profile)); child != nullptr; child = nextElement(child)) {
        if (isElementNamed(child, "audio")) {
            audio = audio || hasExactAttributes(child, {"music", "effects"});
        } else if (isElementNamed(child, "video")) {
            video = video || (hasExactAttributes(child, {"mode", "cursor", "low"}) &&
                              hasWord(child, "mode", {"full", "windowed"}) &&
                              hasWord(child, "cursor", {"fancy", "system"}) && hasWord(child, "low", {"on", "off"}));
        } else if (isElementNamed(child, "advanced")) {
            advanced = advanced || (hasExactAttributes(child, {"difficulty", "firstStart"}) &&
                                    hasWord(child, "difficulty", {"easy", "medium", "hard", "nightmare", "impossible"}) &&
                                    hasWord(child, "firstStart", {"true", "false"}));
        }
    }
    return audio && video && advanced;
}

// The check of the file's structure. Without `requireOwn` a file that is sound but lacks the
// profile named `own` passes: that profile is new, not damage.
bool checkDocument(xmlNode* root, const std::string& own, bool requireOwn)
{
    if (root == nullptr)
        return false;
    bool anyGame = false;
    std::set<std::string> names;
    for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game)) {
        if (!isGameElement(game))
            continue;
        anyGame = true;
        if (!hasExactAttributes(game, {"version", "profile"}) || getXmlString(game, "version").empty() ||
            getXmlString(game, "profile").empty())
            return false;
        if (!isCurrentVersion(game))
            continue;

        bool anyProfile = false;
        const xmlNode* ownProfile = nullptr;
        for (xmlNode* profile = firstElement(game); profile != nullptr; profile = nextElement(profile)) {
            const std::string name = getXmlString(profile, "name");
            if (!isElementNamed(profile, "profile") || !hasExactAttributes(profile, {"name"}) || name.empty() ||
                !names.insert(name).second)
                return false;
            anyProfile = true;
            if (name == own)
                ownProfile = profile;
        }
        if (!anyProfile || (ownProfile == nullptr ? requireOwn : !validProfileBody(ownProfile)))
            return false;
    }
    return anyGame;
}

// The names of the profile elements of the current format version (or of none yet, which
// the repair makes the current one).
std::set<std::string> profileNames(xmlNode* root)
{
    std::set<std::string> names;
    for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game)) {
        if (!isGameElement(game) || !(isCurrentVersion(game) || getXmlString(game, "version").empty()))
            continue;
        for (xmlNode* profile = firstElement(game); profile != nullptr; profile = nextElement(profile))
            if (isElementNamed(profile, "profile"))
                names.insert(getXmlString(profile, "name"));
    }
    return names;
}

// A save is a game its player can go on with. Each player whose save lies in the data folder
// gets back an element the file lost: one the file did not hold (`held`) is given the default
// options with "firstStart" false, so that the menu offers to continue the save and a new
// game asks before it replaces it. The saves themselves are only listed, never touched.
// The players given back, most recently saved first.
std::vector<std::string> giveBackSavedPlayers(const ProfileSettings& settings, xmlNode* root,
                                              const std::set<std::string>& held)
{
    ProfileSettings saved(settings);
    saved.audio_ = {};
    saved.video_ = {};
    saved.advanced_ = {};
    saved.advanced_.firstStart = 0;
    std::vector<std::string> given;
    for (const std::string& player : ProfileManager::instance().savedProfiles()) {
        if (held.count(player) != 0)
            continue;
        bool placed = false;
        for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game)) {
            if (!isGameElement(game) || !isCurrentVersion(game))
                continue;
            xmlNode* element = nullptr;
            for (xmlNode* profile = firstElement(game); profile != nullptr && element == nullptr;
                 profile = nextElement(profile))
                if (isElementNamed(profile, "profile") && getXmlString(profile, "name") == player)
                    element = profile;
            if (element != nullptr) {
                // Made by this reading's repair, from the object's values: it is a saved player.
                for (xmlNode* child = firstElement(element); child != nullptr; child = nextElement(child))
                    if (isElementNamed(child, "advanced"))
                        setAttribute(child, "firstStart", "false");
            } else {
                element = appendElement(game, "profile");
                setAttribute(element, "name", player);
                restoreProfile(saved, element);
            }
            placed = true;
        }
        if (placed)
            given.push_back(player);
    }
    return given;
}

// Where a damaged file starts again from: its last good copy when that is sound, otherwise
// what the repair left of it (fresh settings for a file that could not be read); either way
// the players with a save are given back. The words of the warning that say how.
std::string recoverDamaged(ProfileSettings& settings, ParsedFile& file, const std::set<std::string>& held,
                           bool unreadable)
{
    std::string how;
    std::set<std::string> kept = held;
    const std::string copy = file.path_ + GOOD_COPY_SUFFIX;
    const std::string repaired = file.text();
    const std::optional<std::string> good = readWholeFile(copy);
    if (good && file.parse(*good) && isSoundDocument(file.root())) {
        kept = profileNames(file.root());
        // The copy may not know the profile asked for yet.
        if (!settings.validate(file.root()))
            settings.restore(file.root());
        how = " and was replaced by its last good copy \"" + copy + "\"";
    } else {
        if (good)
            file.parse(repaired);
        how = unreadable ? " and was replaced by fresh settings" : " and was repaired, keeping the values it held";
    }
    const std::vector<std::string> given = giveBackSavedPlayers(settings, file.root(), kept);
    if (!given.empty()) {
        how += "; the players with a save were given back:";
        for (const std::string& player : given)
            how += " \"" + player + "\"";
    }
    return how;
}

} // namespace

bool hasExactAttributes(const xmlNode* element, std::initializer_list<std::string_view> names)
{
    if (element == nullptr)
        return false;
    std::size_t count = 0;
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        const char* name = reinterpret_cast<const char*>(attribute->name);
        if (name == nullptr || name[0] == '\0')
            return false;
        bool listed = false;
        for (std::string_view wanted : names)
            listed = listed || wanted == name;
        if (!listed)
            return false;
        ++count;
    }
    // Attribute names are unique in a parsed element, so as many as listed means all of them.
    return count == names.size();
}

std::string getGameId()
{
    return ProfileManager::GAME_ID;
}

ProfileSettings::ProfileSettings() : ProfileSettings(ProfileManager::instance().getCurrentProfile()) {}

ProfileSettings::ProfileSettings(const std::string& name)
{
    setName(name);
    load();
}

ProfileSettings::ProfileSettings(std::int32_t music, std::int32_t effects, std::uint8_t windowed,
                                 std::uint8_t systemCursor, std::uint8_t lowPerformance, std::int32_t difficulty,
                                 std::uint8_t firstStart)
    : audio_{music, effects}, video_{windowed, systemCursor, lowPerformance}, advanced_{difficulty, firstStart}
{
    setName(ProfileManager::instance().getCurrentProfile());
}

void ProfileSettings::setName(const std::string& name)
{
    name_ = name.empty() ? DEFAULT_NAME : name;
}

void ProfileSettings::load()
{
    const std::string path = ProfileManager::instance().getConfigPath();
    ParsedFile file(path);
    std::string damage;
    bool unreadable = false;
    // A file that is not there is the first start's, unless a good copy or saves tell of a
    // game played here before: then it was lost, and is mended as a damaged one is.
    bool lost = false;
    if (file.doc_ == nullptr) {
        unreadable = file.original_.has_value();
        if (unreadable)
            damage = "it was no readable settings document (" + std::to_string(file.original_->size()) + " bytes)";
        else
            lost = readWholeFile(path + GOOD_COPY_SUFFIX).has_value() || ProfileManager::instance().hasEarlierSaves();
        if (!file.parse(SKELETON))
            return;
    }
    xmlNode* root = file.root();
    const std::set<std::string> held = profileNames(root);
    if (!validate(root)) {
        // A profile read for the first time gets its element; only a repair of what the
        // file held counts as damage.
        const bool damaged = damage.empty() && file.original_ && !checkDocument(root, name_, false);
        const std::string before = damaged ? file.text() : std::string();
        restore(root);
        if (damaged && file.text() != before)
            damage = "its layout was broken";
    }
    if (!damage.empty() || lost) {
        damage += recoverDamaged(*this, file, held, unreadable || lost);
        root = file.root();
    }
    // Reading records the profile in the game element.
    readDocument(root);
    if (lost)
        VLOG(CODE_REPAIRED, FILE_CONST, "vantor::ProfileSettings::load")
            << "WARNING: settings file \"" << path << "\" was missing" << damage << logEnd;
    else if (!damage.empty())
        keepDamaged(path, *file.original_, damage);
    file.save();
}

bool ProfileSettings::save(const std::string& key)
{
    key_ = key;
    ParsedFile file(ProfileManager::instance().getConfigPath());
    if (file.doc_ == nullptr)
        return false;
    xmlNode* root = file.root();
    if (!validate(root))
        restore(root);
    const bool written = writeDocument(root);
    if (written)
        file.save();
    return written;
}

bool ProfileSettings::removeProfile(const std::string& name)
{
    ParsedFile file(ProfileManager::instance().getConfigPath());
    xmlNode* root = file.root();
    if (!isElementNamed(root, "gamedata"))
        return false;
    bool removed = false;
    for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game)) {
        if (!isGameElement(game) || !isCurrentVersion(game))
            continue;
        xmlNode* profile = firstElement(game);
        while (profile != nullptr) {
            xmlNode* next = nextElement(profile);
            if (isElementNamed(profile, "profile") && getXmlString(profile, "name") == name) {
                removeElement(profile);
                removed = true;
            }
            profile = next;
        }
    }
    if (removed)
        file.save();
    return removed;
}

bool ProfileSettings::validate(xmlNode* root)
{
    return checkDocument(root, name_, true);
}

bool ProfileSettings::restore(xmlNode* root)
{
    LogRecord(std::string(), LOG_VERBOSE, std::string(), std::string(), 0)
        << "ProfileSettings:: restore settings file " << logEnd;
    if (root == nullptr)
        return false;
    if (root->children == nullptr)
        appendElement(root, getGameId().c_str());

    std::set<std::string> names;
    bool usable = false;
    for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game))
        if (isGameElement(game))
            usable = restoreGame(*this, game, names);
    if (!usable) {
        xmlNode* game = appendElement(root, getGameId().c_str());
        LogRecord(std::string(), LOG_DEBUG, std::string(), std::string(), 0) << "create node " << getGameId()
                                                                             << logEnd;
        restoreGame(*this, game, names);
    }
    return true;
}

bool ProfileSettings::readDocument(xmlNode* root)
{
    if (!isElementNamed(root, "gamedata"))
        return false;
    bool found = false;
    for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game)) {
        if (!isGameElement(game) || !isCurrentVersion(game))
            continue;
        if (name_ != DEFAULT_NAME)
            setAttribute(game, "profile", name_);
        else
            setName(getXmlString(game, "profile"));
        bool here = forEachProfileChild(*this, game, name_, &ProfileChild::read);
        if (!here) {
            name_ = DEFAULT_NAME;
            here = forEachProfileChild(*this, game, name_, &ProfileChild::read);
        }
        found = found || here;
    }
    return found;
}

bool ProfileSettings::writeDocument(xmlNode* root)
{
    if (!isElementNamed(root, "gamedata"))
        return false;
    for (xmlNode* game = firstElement(root); game != nullptr; game = nextElement(game))
        if (isGameElement(game) && isCurrentVersion(game))
            forEachProfileChild(*this, game, name_, &ProfileChild::write);
    return true;
}

bool ProfileSettings::readAudio(xmlNode* element)
{
    if (!isElementNamed(element, "audio"))
        return false;
    // Clamped before the cut to an integer, so that huge or unreadable numbers stay defined.
    const auto volume = [element](const char* name) {
        const float value = getXmlFloat(element, name);
        if (!(value > 0.0f))
            return 0;
        return value >= 128.0f ? 128 : static_cast<std::int32_t>(value);
    };
    audio_.music = volume("music");
    audio_.effects = volume("effects");
    return true;
}

bool ProfileSettings::readVideo(xmlNode* element)
{
    if (!isElementNamed(element, "video"))
        return false;
    video_.windowed = getXmlString(element, "mode") == "windowed" ? 1 : 0;
    video_.systemCursor = getXmlString(element, "cursor") == "fancy" ? 0 : 1;
    video_.lowPerformance = getXmlString(element, "low") == "off" ? 0 : 1;
    return true;
}

bool ProfileSettings::readAdvanced(xmlNode* element)
{
    if (!isElementNamed(element, "advanced"))
        return false;
    advanced_.difficulty = difficultyIndex(getXmlString(element, "difficulty"), 1);
    advanced_.firstStart = getXmlString(element, "firstStart") == "true" ? 1 : 0;
    return true;
}

namespace {

// Writes one attribute when the key asks for it (an empty key asks for all).
void writeAttribute(const std::string& key, xmlNode* element, const char* name, const std::string& value)
{
    if (key.empty() || key == name)
        setAttribute(element, name, value);
}

} // namespace

bool ProfileSettings::writeAudio(xmlNode* element)
{
    if (!isElementNamed(element, "audio"))
        return false;
    const SoundManager& sounds = SoundManager::instance();
    writeAttribute(key_, element, "music", std::to_string(sounds.getVolume(MUSIC_CATEGORY)));
    writeAttribute(key_, element, "effects", std::to_string(sounds.getVolume(EFFECTS_CATEGORY)));
    return true;
}

bool ProfileSettings::writeVideo(xmlNode* element)
{
    if (!isElementNamed(element, "video"))
        return false;
    writeAttribute(key_, element, "mode", wordFor(getRenderer().isFullScreen(), "full", "windowed"));
    writeAttribute(key_, element, "cursor", wordFor(Cursor::isSystemCursor(), "system", "fancy"));
    writeAttribute(key_, element, "low", wordFor(isLowPerformance(), "on", "off"));
    return true;
}

bool ProfileSettings::writeAdvanced(xmlNode* element)
{
    if (!isElementNamed(element, "advanced"))
        return false;
    writeAttribute(key_, element, "difficulty", difficultyName(getDifficulty()));
    writeAttribute(key_, element, "firstStart",
                   wordFor(LogicManager::instance().get("player.firstStart") == "false", "false", "true"));
    return true;
}

} // namespace vantor
