/*
 * Builds bitmap fonts from a page image and a text description, and keeps them by name with one of
 * them current. The constructor looks up the page, has the description parsed and its metrics
 * checked, and retains the page last, so a font reaches the manager complete or not at all.
 * Failures travel as exceptions to the manager, which turns them into false or ends the program. A
 * font read from an archive skips these steps, so its metrics are checked again on loading and its
 * page is taken when the texture is asked for.
 */
#include "scene/text/FontManager.h"

#include <cstdio>
#include <exception>
#include <ios>
#include <istream>

#include <boost/iostreams/stream.hpp>

#include "platform/win32/Process.h"
#include "scene/base/Exception.h"
#include "scene/base/Logger.h"
#include "scene/base/TextHelpers.h"
#include "scene/base/ValueRange.h"
#include "scene/object/ArchiveTypes.h"
#include "scene/renderer/ImageManager.h"
#include "vfs/PhysFS.h"

namespace vantor {

namespace {

constexpr const char* FILE_CONST = "src/scene/FontManager";
constexpr std::uint64_t CODE_FONT_MISSING = 37;
constexpr std::uint64_t CODE_FONT_CREATED = 2869;
constexpr std::uint64_t CODE_FONT_PAGE = 82;
constexpr std::uint64_t CODE_DESCRIPTION_MISSING = 262948;
constexpr std::uint64_t EXIT_FATAL = 42;
constexpr std::uint64_t EXIT_FILE_MISSING = 2000;

// The glyph lines of a description have exactly this many fields; the common line too.
constexpr std::size_t GLYPH_LINE_FIELDS = 11;

// Never returns, which lets getFont end in a call to it without a return value and lets the other
// callers carry on as if the font were held.
[[noreturn]] void fontMissing(const std::string& text, const char* function)
{
    VLOG(CODE_FONT_MISSING, FILE_CONST, function) << text << logEnd;
    platform::exitProcess(EXIT_FATAL);
}

// One field of a glyph line read with its pattern; 0 when it does not match.
template <class T>
T readField(const std::string& field, const char* pattern)
{
    // T must be the exact type the pattern's conversion writes (short for %hd, unsigned short for
    // %hu), since sscanf stores through the pointer unchecked. The literal part has to match as
    // well: "x=12" read with "x=%hd" gives 12, "y=12" gives 0.
    T value = 0;
    if (std::sscanf(field.c_str(), pattern, &value) != 1)
        value = 0;
    return value;
}

} // namespace

// ---------------------------------------------------------------- Font

Font::Font(const std::string& name)
{
    // A trace of every font made: not an error.
    VLOG(LOG_DEBUG + CODE_FONT_CREATED, FILE_CONST, "vantor::Font::Font") << logEnd;
    // The fallback changes name_ only; the manager still files such a font under the empty name it
    // was asked for.
    name_ = name.empty() ? "times" : name;
    texture_ = ImageManager::getTexture(name_ + ".png", "/textures/");
    if (!texture_.isValid())
        throw Exception(FILE_CONST, "vantor::Font::Font", __LINE__, CODE_FONT_PAGE);
    // A description that cannot be read gives no font: loadFont reports it.
    if (!configure(name_))
        throw Exception(FILE_CONST, "vantor::Font::Font", __LINE__, CODE_DESCRIPTION_MISSING);
    // The font holds its page for its whole life.
    ImageManager::retainTexture(texture_);
}

// Expects a font without glyphs: letters_ is not emptied first, so entries already there would win
// over those of the file. After a false result the members may be partly filled, and the
// constructor then discards the object.
bool Font::configure(const std::string& name)
{
    const std::string path = "/fonts/" + (name.empty() ? std::string("times") : name) + ".fnt";
    if (!PhysFS::exists(path)) {
        VLOG(CODE_DESCRIPTION_MISSING, FILE_CONST, "vantor::Font::configure") << " '" << path << "'" << logEnd;
        platform::exitProcess(EXIT_FILE_MISSING);
    }
    try {
        boost::iostreams::stream<PhysFS::FileDevice> in(PhysFS::FileDevice(path, PhysFS::OM_READ));
        std::string line;
        while (std::getline(in, line)) {
            const std::vector<std::string> fields = split(line, " \t");
            if (fields.size() != GLYPH_LINE_FIELDS)
                continue;
            // The common line has "lineHeight=..." in this place, which does not match the pattern
            // and so gives 0; that is how it is told from a glyph line below.
            const auto id = readField<unsigned>(fields[1], "id=%u");
            Letter letter;
            letter.rect_.x = readField<short>(fields[2], "x=%hd");
            letter.rect_.y = readField<short>(fields[3], "y=%hd");
            letter.rect_.w = readField<unsigned short>(fields[4], "width=%hu");
            letter.rect_.h = readField<unsigned short>(fields[5], "height=%hu");
            // Offsets and advances are stored unsigned and read back signed.
            letter.xoff_ = static_cast<std::int32_t>(readField<unsigned>(fields[6], "xoffset=%u"));
            // The %u conversion accepts a minus sign and wraps, so "yoffset=-1" and
            // "yoffset=4294967295" both end as -1 after the cast.
            letter.yoff_ = static_cast<std::int32_t>(readField<unsigned>(fields[7], "yoffset=%u"));
            letter.xadv_ = static_cast<std::int32_t>(readField<unsigned>(fields[8], "xadvance=%u"));
            // The gap between words is nine tenths of the blank's advance: 10 pixels give 9. The
            // common line also writes space_, so this value lasts only if the blank's line comes
            // after it, as in BMFont files.
            if (id == 32)
                space_ = 0.9 * letter.xadv_;
            if (id != 0) {
                letters_.emplace(id, letter); // the first definition wins
                continue;
            }
            // The common line: its second field is the line height, not an id.
            baseSize_ = readField<unsigned>(fields[1], "lineHeight=%u");
            indent_ = baseSize_;
            // Serves as the word gap until glyph 32 is read; a description without that glyph
            // keeps the full line height.
            space_ = baseSize_;
        }
        // A read that failed part way (a folder under the file's name, say) leaves the
        // stream bad rather than throwing.
        if (in.bad())
            throw std::ios_base::failure("read failed");
    } catch (const std::exception&) {
        VLOG(CODE_DESCRIPTION_MISSING, FILE_CONST, "vantor::Font::configure")
            << " '" << path << "' cannot be read" << logEnd;
        return false;
    }
    // Checked once the whole table is in, because the order of lines decides the final space_.
    if (const std::string damage = metricsOutOfRange(); !damage.empty()) {
        VLOG(CODE_DESCRIPTION_MISSING, FILE_CONST, "vantor::Font::configure")
            << " '" << path << "' cannot be read: " << damage << logEnd;
        return false;
    }
    return true;
}

std::string Font::metricsOutOfRange() const
{
    const std::string font = "font \"" + name_ + "\": ";
    const ValueRange metric{"pixels", -MOST_METRIC, MOST_METRIC};
    // Compared as unsigned, so a wrapped value such as 4294967295 is refused as too large instead
    // of passing as -1. 4096 is accepted, 4097 is not.
    if (baseSize_ > static_cast<std::uint32_t>(MOST_METRIC))
        return font + "baseSize_ is " + std::to_string(baseSize_) + ", outside 0 to " + std::to_string(MOST_METRIC)
               + " pixels";
    if (!metric.contains(space_))
        return metric.refusal(space_, font + "space_");
    for (const auto& [id, letter] : letters_) {
        const std::pair<const char*, std::int32_t> metrics[] = {
            {"xoff_", letter.xoff_}, {"yoff_", letter.yoff_}, {"xadv_", letter.xadv_}};
        for (const auto& [member, value] : metrics)
            if (!metric.contains(value))
                return metric.refusal(value, font + "glyph " + std::to_string(id) + ": " + member);
    }
    return {};
}

// Returns a copy, which stays usable when the font is later replaced, unlike the pointer from
// findLetter.
Letter Font::getLetter(std::uint32_t id) const
{
    const auto found = letters_.find(id);
    return found != letters_.end() ? found->second : Letter();
}

bool Font::getLetterTexCoords(std::uint32_t id, float& uL, float& vT, float& uR, float& vB) const
{
    // Comes before the glyph lookup and guards the divisions below against a zero size.
    if (texture_.width_ <= 0 || texture_.height_ <= 0)
        return false;
    const Letter* letter = findLetter(id);
    if (letter == nullptr) {
        uL = vT = uR = vB = -1.0f;
        return false;
    }
    const auto width = static_cast<float>(texture_.width_);
    const auto height = static_cast<float>(texture_.height_);
    // On a page of 256 by 128, a glyph at x 64, y 32, 16 wide and 32 high gives left 0.25, top
    // 0.25, right 0.3125 and bottom 0.5.
    uL = letter->rect_.x / width;
    vT = letter->rect_.y / height;
    uR = (letter->rect_.x + letter->rect_.w) / width;
    vB = (letter->rect_.y + letter->rect_.h) / height;
    return true;
}

const Texture& Font::getTexture()
{
    if (texture_.isValid())
        return texture_;
    // The stored path is asked for as it stands, with an empty folder argument, unlike in the
    // constructor.
    Texture page = ImageManager::getTexture(texture_.path_, std::string());
    if (!page.isValid()) {
        VLOG(CODE_FONT_PAGE, FILE_CONST, "vantor::Font::getTexture")
            << " '" << name_ << "'" << ", texture_.path_ = " << texture_.path_ << logEnd;
        platform::exitProcess(EXIT_FATAL);
    }
    // A page in an atlas region keeps its region.
    page.keepRegionOf(texture_);
    // Must follow keepRegionOf, which needs the old texture_ that this assignment overwrites. The
    // retain after it is the counterpart of the release in sleep.
    texture_ = std::move(page);
    ImageManager::retainTexture(texture_);
    return texture_;
}

bool Font::sleep()
{
    // A font with no handle is not marked as sleeping, so wakeUp passes it over and its page waits
    // for the next getTexture.
    if (sleeping_ || texture_.getHandle() == 0)
        return true;
    // The release needs the handle, so it has to come before the handle is cleared.
    ImageManager::releaseTexture(texture_.getHandle());
    texture_.clearHandle();
    sleeping_ = true;
    return true;
}

bool Font::wakeUp()
{
    if (!sleeping_)
        return true;
    // If getTexture was already called while the font slept and the page is valid, this takes
    // nothing new and only the flag changes.
    getTexture();
    sleeping_ = false;
    return true;
}

// ---------------------------------------------------------------- FontManager

std::map<std::string, Font> FontManager::fonts_;
// A name rather than a pointer, so loadFont can replace the font without leaving the choice
// dangling.
std::string FontManager::currentFont_;

FontManager& FontManager::instance()
{
    // Lives until the process ends, without exit-time destruction.
    static FontManager* manager = [] {
        auto* created = new FontManager();
        // Runs while the static above is still being initialised, so init must not call instance.
        init();
        return created;
    }();
    return *manager;
}

void FontManager::init() {}

void FontManager::sleep()
{
    for (auto& [name, font] : fonts_)
        font.sleep();
}

void FontManager::wakeUp()
{
    for (auto& [name, font] : fonts_)
        font.wakeUp();
}

// The font is built as a local first, so a failed load leaves one already held under that name
// untouched. A missing description file does not come back as false: configure ends the program.
bool FontManager::loadFont(const std::string& name)
{
    try {
        Font font(name);
        fonts_.insert_or_assign(name, std::move(font));
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void FontManager::setFont(const std::string& name)
{
    if (fonts_.count(name) == 0 && !loadFont(name))
        fontMissing("'" + name + "'", "vantor::FontManager::setFont");
    // Set only once the font is known to be held.
    currentFont_ = name;
}

Font& FontManager::getCurrentFont()
{
    if (fonts_.empty())
        fontMissing(std::string(), "vantor::FontManager::getCurrentFont");
    // The choice is stored, so a font added later under an earlier name does not displace it.
    if (currentFont_.empty())
        currentFont_ = fonts_.begin()->first;
    auto found = fonts_.find(currentFont_);
    // The name can be set without its font being held, for example by an archive. The second find,
    // not loadFont's result, decides whether loading worked.
    if (found == fonts_.end()) {
        loadFont(currentFont_);
        found = fonts_.find(currentFont_);
        if (found == fonts_.end())
            fontMissing("'" + currentFont_ + "'", "vantor::FontManager::getCurrentFont");
    }
    return found->second;
}

Font& FontManager::getFont(const std::string& name)
{
    // A font already held is returned without becoming current; only the loading path below
    // changes currentFont_.
    if (const auto found = fonts_.find(name); found != fonts_.end())
        return found->second;
    try {
        Font font(name);
        // The reference stays good while other fonts are added, because std::map does not move its
        // elements.
        Font& stored = fonts_.insert_or_assign(name, std::move(font)).first->second;
        currentFont_ = name;
        return stored;
    } catch (const std::exception&) {
        fontMissing(" '" + name + "'", "vantor::FontManager::getFont");
    }
}

template <class Archive>
void Letter::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("rect_", rect_);
    ar& make_nvp("xoff_", xoff_);
    ar& make_nvp("yoff_", yoff_);
    ar& make_nvp("xadv_", xadv_);
}

// Reading follows the same field order as writing, so reordering these lines would break existing
// archives.
template <class Archive>
void Font::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("indent_", indent_);
    ar& make_nvp("space_", space_);
    ar& make_nvp("name_", name_);
    ar& make_nvp("letters_", letters_);
    ar& make_nvp("texture_", texture_);
    ar& make_nvp("baseSize_", baseSize_);
    // Stands after the last field because the check reads name_, letters_, space_ and baseSize_.
    // The exception leaves through the load of the whole font map.
    if constexpr (Archive::is_loading::value) {
        if (const std::string damage = metricsOutOfRange(); !damage.empty())
            throw ValueRangeError(damage);
    }
}

template <class Archive>
void FontManager::serialize(Archive& ar, const unsigned int /*version*/)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("fonts_", fonts_);
    ar& make_nvp("currentFont_", currentFont_);
}

} // namespace vantor

// The serialize templates are defined in this source file and only declared in the header, so
// other sources can link to them only if they are instantiated here.
VANTOR_INSTANTIATE_SERIALIZE(vantor::Letter)
VANTOR_INSTANTIATE_SERIALIZE(vantor::Font)
VANTOR_INSTANTIATE_SERIALIZE(vantor::FontManager)
