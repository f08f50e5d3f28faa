/*
 * Fills the configuration store in two passes, built-in defaults first and the text file's
 * assignments second. The file is read whole, cut at its first zero byte and given to a
 * Boost.Spirit Qi grammar, whose actions append each key and then its value to a list of pairs.
 * The pairs are applied to the store only after the parse, in file order, so the grammar itself
 * does not touch the store. A file that breaks off half way overrides only what was read up to
 * there.
 */
#include "scene/core/TextConfiguration.h"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include <boost/spirit/include/qi.hpp>

#include "scene/base/Configuration.h"

namespace vantor {

namespace {

// Values are kept as text, numbers and flags included. To let a text file set a new key, give it a
// row here: a key that the store does not hold is dropped when the file is applied.
constexpr ConfigurationDefault DEFAULTS[] = {
    // Key bindings: comma-separated action commands; "$nop" runs nothing.
    {"keyESC", "$nop"}, {"keyF1", "$nop"}, {"keyF2", "$nop"}, {"keyF3", "$nop"}, {"keyF4", "$nop"},
    {"keyF5", "$nop"}, {"keyF6", "$nop"}, {"keyF7", "$nop"}, {"keyF8", "$nop"}, {"keyF9", "$nop"},
    {"keyF10", "$nop"}, {"keyF11", "$nop"}, {"keyF12", "$nop"}, {"keyM", "$nop"}, {"keyI", "$nop"},
    {"keyC", "$nop"}, {"keyP", "$nop"}, {"keyTAB", "$nop"},
    {"draw_watermark", "true"},
    {"walk_hint_delay", "0"},
    {"walk_effect_enable", "true"}, {"zoom_effect_enable", "true"},
    {"collect_rotate_speed", "180"},
    {"max_fps", "100"},
    {"first_scene", "holl"},
    {"alpha_threshold", "30"},
    {"autosave", "true"},
    {"object_sensitivity", "5"},
    {"dlg_first_show_time", "200"}, {"dlg_next_time", "200"}, {"dlg_last_hide_time", "200"},
    {"collect_delay", "3000"}, {"collect_speed", "1000"},
    {"hit_decay", "1000"},
    {"ui_delay", "2000"}, {"ui_speed", "1000"}, {"ui_offset", "100"},
    {"default_zoom", "zoom_border1"},
    {"default_dialog", "dlg_cabin"},
    {"full_screen", "false"},
    {"screen_width", "1024"}, {"screen_height", "768"},
    {"game_started", "false"},
    {"rotate_freq", "1.0"},
    {"anim_time", "1000"},
    {"fly_scene_decrease", "10"},
    {"zoom_time", "500"}, {"unzoom_time", "500"}, {"fly_scene_time", "500"}, {"unfly_scene_time", "500"},
    {"zoom_scale", "0.8"},
    {"fadein_time", "1000"}, {"fadeout_time", "1000"},
    {"press_time", "500"},
    {"physics_debug", "false"},
    {"game_debug", "false"},
    // Text styles: point size, font name, colour, outline colour.
    {"hidden_font", "12"}, {"hidden_ftype", "times"}, {"hidden_fcolor", "0xFFFFFFFF"},
    {"hidden_afcolor", "0x000000FF"},
    {"roster_font", "12"}, {"roster_ftype", "times"}, {"roster_fcolor", "0xFFFFFFFF"},
    {"roster_afcolor", "0x000000FF"},
    {"indicator_font", "12"},
    {"indicator_ftype", "arial"}, {"indicator_fcolor", "0xFFFFFFFF"}, {"indicator_afont", "12"},
    {"indicator_aftype", "times"}, {"indicator_afcolor", "0x000000FF"},
    {"inventory_font", "12"}, {"inventory_ftype", "times"}, {"inventory_fcolor", "0xFFFFFFFF"},
    {"journal_font", "12"}, {"journal_fcolor", "0x000000FF"}, {"journal_ftype", "times"},
    {"popup_font", "12"}, {"popup_fcolor", "0x000000FF"}, {"popup_ftype", "times"},
    {"caption_decay_on", "500"}, {"caption_decay_off", "500"},
    {"caption_font", "12"}, {"caption_ftype", "times"}, {"caption_fcolor", "0x000000FF"},
    {"dialog_font", "12"},
    {"dialog_ftype", "arial"},
    {"default_font", "12"}, {"default_ftype", "times"}, {"default_fcolor", "0xFFFFFFFF"},
    {"dim_time", "1000"},
    // Per difficulty, in milliseconds.
    {"autohint_time_easy", "10000"}, {"autohint_time_medium", "40000"}, {"autohint_time_hard", "0"},
    {"autohint_time_nightmare", "0"}, {"autohint_time_impossible", "0"},
    {"blick_delaymean_easy", "5000"}, {"blick_delayvar_easy", "1000"},
    {"blick_delaymean_medium", "20000"}, {"blick_delayvar_medium", "10000"},
    {"blick_delaymean_hard", "0"}, {"blick_delayvar_hard", "0"}, {"blick_delaymean_nightmare", "0"},
    {"blick_delayvar_nightmare", "0"}, {"blick_delaymean_impossible", "0"}, {"blick_delayvar_impossible", "0"},
    {"blick_effects", "engine_BlickA;engine_BlickB"},
    {"hint_delay_easy", "20000"}, {"hint_delay_medium", "40000"}, {"hint_delay_hard", "70000"},
    {"hint_delay_nightmare", "120000"}, {"hint_delay_impossible", "120000"},
    {"solve_delay_easy", "20000"}, {"solve_delay_medium", "40000"}, {"solve_delay_hard", "70000"},
    {"solve_delay_nightmare", "120000"}, {"solve_delay_impossible", "120000"},
    {"skip_delay_easy", "20000"}, {"skip_delay_medium", "40000"}, {"skip_delay_hard", "70000"},
    {"skip_delay_nightmare", "120000"}, {"skip_delay_impossible", "120000"},
    // Cursor animations an object's "default" stands for, by object kind.
    {"door_anim", ""}, {"put_anim", ""}, {"walk_anim", ""}, {"cobj_anim", ""}, {"coll_anim", ""},
    {"static_anim", ""},
    {"put_hint_moveeffecttime", "3000"},
    {"inventory_in_effect", ""}, {"hidden_out_effect", ""},
    // Hint effects: each named after its own key.
    {"door_hint_effect", "door_hint_effect"}, {"button_hint_effect", "button_hint_effect"},
    {"put_hint_effect", "put_hint_effect"}, {"walk_hint_effect", "walk_hint_effect"},
    {"cobj_hint_effect", "cobj_hint_effect"}, {"coll_hint_effect", "coll_hint_effect"},
    {"walk_hint_effect_N", "walk_hint_effect_N"}, {"walk_hint_effect_NE", "walk_hint_effect_NE"},
    {"walk_hint_effect_E", "walk_hint_effect_E"}, {"walk_hint_effect_SE", "walk_hint_effect_SE"},
    {"walk_hint_effect_S", "walk_hint_effect_S"}, {"walk_hint_effect_SW", "walk_hint_effect_SW"},
    {"walk_hint_effect_W", "walk_hint_effect_W"}, {"walk_hint_effect_NW", "walk_hint_effect_NW"},
    {"walk_hint_effect_up", "walk_hint_effect_up"}, {"walk_hint_effect_down", "walk_hint_effect_down"},
    {"walk_effect_left", "engine-escape-left"}, {"walk_effect_right", "engine-escape-right"},
    // Motion, in pixels per second unless said otherwise.
    {"object_speed", "500.0"}, {"object_move_speed", "500.0"},
    {"object_toinventory_amplitude", "200.0"}, {"object_toinventory_time", "1000.0"},
    {"object_toinventory_move_type", "move_arc"}, {"object_toinventory_speed", "500.0"},
    {"object_randomrect_speed", "500.0"},
    {"fast_speed", "500.0"}, {"slow_speed", "250.0"},
    {"pendulum_period", "10000"},
    {"penalty_time", "10000"}, {"penalty_size", "10"},
    {"penalty_time_easy", "10000"}, {"penalty_time_medium", "10000"}, {"penalty_time_hard", "10000"},
    {"penalty_time_nightmare", "10000"}, {"penalty_time_impossible", "10000"},
    {"penalty_size_easy", "10"}, {"penalty_size_medium", "10"}, {"penalty_size_hard", "10"},
    {"penalty_size_nightmare", "10"}, {"penalty_size_impossible", "10"},
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// A key has been read: a pair is collected at once, even when the line then breaks off.
struct ConfName {
    // A reference, because Qi copies the action object into the grammar; a list held by value
    // would be filled in a copy and lost.
    Pairs& pairs;
    void operator()(const std::string& key, boost::spirit::qi::unused_type, boost::spirit::qi::unused_type) const
    {
        // The value starts out empty, so a line that has a key but no "=" still sets that key to
        // an empty text before the reading stops at it.
        pairs.emplace_back(key, std::string());
    }
};

// A value has been read (possibly only part of it): it belongs to the last key.
struct ConfValue {
    Pairs& pairs;
    void operator()(const std::string& value, boost::spirit::qi::unused_type, boost::spirit::qi::unused_type) const
    {
        if (!pairs.empty())
            pairs.back().second = value;
    }
};

// Parses the text up to its first line that fits none of the line forms, collecting the
// assignments. Character classes are those of the "C" locale, spelled out as ranges so
// that no locale of the process can change them.
void collectAssignments(const char* first, const char* last, Pairs& pairs)
{
    namespace qi = boost::spirit::qi;
    using qi::char_;
    using qi::lit;

    // Every piece is a rule: rules are referenced by the rules built on them, so nothing
    // refers to a temporary once the grammar stands.
    using Rule = qi::rule<const char*>;
    using CharRule = qi::rule<const char*, char()>;
    using TextRule = qi::rule<const char*, std::string()>;
    const CharRule blank = char_(" \t");
    const Rule blanks = *blank;
    // The pair is tried first so that "\r\n" counts as one line end; with '\r' first, the '\n'
    // left over would be read as an empty line.
    const Rule eol = lit("\r\n") | lit('\r') | lit('\n');
    const CharRule letter = char_('a', 'z') | char_('A', 'Z');
    const CharRule digit = char_('0', '9');
    const CharRule punct = char_('!', '/') | char_(':', '@') | char_('[', '`') | char_('{', '~');
    const Rule printable = char_(' ', '~');

    const TextRule name = (letter | char_('_')) >> *(letter | digit | char_("_/:."));
    // Takes "=", "#" and ";" like any other character, so "engine_BlickA;engine_BlickB" is read
    // whole and a comment cannot follow on the same line. Blanks are taken too, up to the line
    // end: "holl " keeps its last space. A byte outside ASCII ends the value early.
    const TextRule value = *(letter | digit | punct | blank);

    // The text may hold only characters from the space to '~'; a tab or a non-ASCII byte in it
    // makes the line fit no form, which ends the reading there.
    const Rule comment = blanks >> (lit('#') | lit(';')) >> *printable >> eol;
    const Rule blockComment = blanks >> lit("/*") >> *(char_ - lit("*/")) >> lit("*/") >> blanks >> eol;
    // The name is matched and thrown away, so sections do not divide the keys: the same key under
    // two sections is one key, and the later line wins.
    const Rule section = blanks >> lit('[') >> blanks >> qi::omit[name] >> blanks >> lit(']') >> blanks >> eol;
    // Actions run as soon as their piece matches and are not undone when the rest of the form
    // fails. With "max_fps = 60" as the last line and no line end after it, eol fails, yet the
    // pair of max_fps and 60 is already in the list and counts.
    const Rule assignment =
        blanks >> name[ConfName{pairs}] >> blanks >> lit('=') >> blanks >> value[ConfValue{pairs}] >> blanks >> eol;
    const Rule empty = blanks >> eol;
    // Each form ends in eol, so each round consumes at least one character and the loop must end.
    // After the leading blanks the forms begin with different characters, so their order does not
    // matter.
    const Rule file = *(comment | blockComment | section | assignment | empty);

    // Whether the whole text was read does not matter: what came before the break counts.
    qi::parse(first, last, file);
}

} // namespace

std::span<const ConfigurationDefault> configurationDefaults()
{
    return DEFAULTS;
}

bool loadTextConfiguration(const std::string& path)
{
    // Overwrites whatever these keys held before, so a second load starts from the defaults again;
    // keys outside the table keep their values.
    for (const ConfigurationDefault& entry : DEFAULTS)
        configuration_[std::string(entry.key)] = std::string(entry.value);

    std::FILE* file = std::fopen(path.c_str(), "rt");
    if (file == nullptr)
        return false;
    std::string text;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        // An empty file gives 0 and a failed ftell gives -1; both leave the text empty, so the
        // defaults stand and the result is still true.
        if (length > 0) {
            text.assign(static_cast<std::size_t>(length), '\0');
            std::rewind(file);
            // Text mode on Windows turns each "\r\n" into "\n", so fewer bytes can arrive than the
            // length says: a file of 12 bytes with two such line ends gives 10. The text is cut to
            // what was read.
            text.resize(std::fread(text.data(), 1, text.size(), file));
        }
    }
    std::fclose(file);

    // The text ends at its first zero byte.
    const char* first = text.c_str();
    const char* last = first + std::strlen(first);
    Pairs pairs;
    collectAssignments(first, last, pairs);

    for (auto& [key, value] : pairs) {
        const auto entry = configuration_.find(key);
        if (entry != configuration_.end())
            entry->second = std::move(value);
    }
    return true;
}

} // namespace vantor
