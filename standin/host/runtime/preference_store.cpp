// "AI Preference Suite": a typed store of values by (prefix, key), and its
// file in the stand-in host's configuration folder.
//
// The file is text, one value a line after a header line:
//   prefix TAB key TAB type TAB value
// with type bool, int, real, string, block, point or rect. Texts escape
// backslash, tab, CR, LF and other control bytes (\\ \t \r \n \xHH); blocks
// are hex; reals are written in their shortest form that reads back exactly.
// The file is replaced atomically: written to a temporary file in the same
// folder, then renamed over the old one.
//
// Divisions: values, suite functions, control, file format, load and save.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <signal.h>
#include <unistd.h>

#include "host_state.h"

namespace standin {

namespace {

namespace fs = std::filesystem;
using detail::State;

// LoadPreferenceStore compares the whole first line with this text. Changing it makes existing
// files count as foreign: nothing is read from them and they are moved aside.
constexpr const char* kFileHeader = "plexhost preferences 1";
constexpr const char* kFileName = "preferences.txt";
constexpr const char* kConfigSubfolder = "plexhost";

// ---- Suite functions ----------------------------------------------------------

using Key = std::pair<std::string, std::string>;

// Counts the call and finds the stored value of the wanted type; the error
// to answer otherwise.
hostsdk::HostError Lookup(const char* function, const char* prefix, const char* key, PreferenceType type,
                          const PreferenceValue** found) {
    *found = nullptr;
    STANDIN_ENTER(function);
    // Checked before the Key is built, because constructing a std::string from a null pointer is
    // undefined.
    if (prefix == nullptr || key == nullptr) return hostsdk::kBadParameterError;
    const auto& store = State().preferences;
    auto it = store.find(Key{prefix, key});
    if (it == store.end()) return kPreferenceNotFoundError;
    // Types are never converted: an int entry asked for as a real gives kPreferenceTypeError, not
    // a widened number.
    if (it->second.type != type) return kPreferenceTypeError;
    *found = &it->second;
    return hostsdk::kNoError;
}

// Writes the value whatever was there before, its type included. After an int is put over a
// string, the string getter answers kPreferenceTypeError for that key.
hostsdk::HostError Store(const char* function, const char* prefix, const char* key, const PreferenceValue& value) {
    STANDIN_ENTER(function);
    if (prefix == nullptr || key == nullptr) return hostsdk::kBadParameterError;
    State().preferences[Key{prefix, key}] = value;
    return hostsdk::kNoError;
}

#define SUITE_FUNCTION(name) "AI Preference Suite." #name

// The pattern of the typed getters: Lookup yields a pointer into the store, valid only when the
// code is 0, and the value is copied out at once. The output pointer is checked after the lookup,
// so a missing key is reported ahead of a null pointer. On any error the caller's variable keeps
// its old content.
hostsdk::HostError GetBooleanPreference(const char* prefix, const char* key, bool* value) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetBooleanPreference), prefix, key, PreferenceType::Bool, &found);
    if (code == 0 && value == nullptr) code = hostsdk::kBadParameterError;
    if (code == 0) *value = found->boolValue;
    return code;
}

hostsdk::HostError PutBooleanPreference(const char* prefix, const char* key, bool value) {
    return Store(SUITE_FUNCTION(PutBooleanPreference), prefix, key, PreferenceValue::Bool(value));
}

hostsdk::HostError GetIntegerPreference(const char* prefix, const char* key, int32_t* value) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetIntegerPreference), prefix, key, PreferenceType::Int, &found);
    if (code == 0 && value == nullptr) code = hostsdk::kBadParameterError;
    if (code == 0) *value = found->intValue;
    return code;
}

hostsdk::HostError PutIntegerPreference(const char* prefix, const char* key, int32_t value) {
    return Store(SUITE_FUNCTION(PutIntegerPreference), prefix, key, PreferenceValue::Int(value));
}

hostsdk::HostError GetRealPreference(const char* prefix, const char* key, double* value) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetRealPreference), prefix, key, PreferenceType::Real, &found);
    if (code == 0 && value == nullptr) code = hostsdk::kBadParameterError;
    if (code == 0) *value = found->realValue;
    return code;
}

hostsdk::HostError PutRealPreference(const char* prefix, const char* key, double value) {
    return Store(SUITE_FUNCTION(PutRealPreference), prefix, key, PreferenceValue::Real(value));
}

// Copies as much as fits and always ends it with a NUL; the cut is not reported. With "hello"
// stored and a size of 4, the caller gets "hel" and kNoError.
hostsdk::HostError GetStringPreference(const char* prefix, const char* key, char* buffer, size_t size) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetStringPreference), prefix, key, PreferenceType::String, &found);
    if (code == 0 && (buffer == nullptr || size == 0)) code = hostsdk::kBadParameterError;
    if (code != 0) return code;
    // size is at least 1 here, since 0 was refused above; otherwise size - 1 would wrap to a huge
    // number and the copy would overrun the buffer.
    const size_t length = std::min(found->bytes.size(), size - 1);
    std::memcpy(buffer, found->bytes.data(), length);
    buffer[length] = '\0';
    return hostsdk::kNoError;
}

hostsdk::HostError PutStringPreference(const char* prefix, const char* key, const char* value) {
    // Must come before the call to Store: its argument PreferenceValue::String(value) would build
    // a std::string from the null pointer.
    if (value == nullptr) return hostsdk::kBadParameterError;
    return Store(SUITE_FUNCTION(PutStringPreference), prefix, key, PreferenceValue::String(value));
}

// Copies exactly length bytes. Of 8 stored bytes, a request for 4 gets the first 4, while a
// request for 12 fails with kPreferenceTypeError and copies nothing. A length of 0 may come with a
// null buffer and just tests that the block exists.
hostsdk::HostError GetBlockPreference(const char* prefix, const char* key, void* buffer, size_t length) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetBlockPreference), prefix, key, PreferenceType::Block, &found);
    if (code == 0 && buffer == nullptr && length > 0) code = hostsdk::kBadParameterError;
    if (code == 0 && found->bytes.size() < length) code = kPreferenceTypeError;
    if (code == 0 && length > 0) std::memcpy(buffer, found->bytes.data(), length);
    return code;
}

// A null buffer is accepted only for a length of 0, which stores an empty block.
hostsdk::HostError PutBlockPreference(const char* prefix, const char* key, const void* buffer, size_t length) {
    if (buffer == nullptr && length > 0) return hostsdk::kBadParameterError;
    return Store(SUITE_FUNCTION(PutBlockPreference), prefix, key, PreferenceValue::Block(buffer, length));
}

hostsdk::HostError GetPointPreference(const char* prefix, const char* key, hostsdk::IntPoint* value) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetPointPreference), prefix, key, PreferenceType::Point, &found);
    if (code == 0 && value == nullptr) code = hostsdk::kBadParameterError;
    if (code == 0) *value = found->point;
    return code;
}

hostsdk::HostError PutPointPreference(const char* prefix, const char* key, const hostsdk::IntPoint* value) {
    if (value == nullptr) return hostsdk::kBadParameterError;
    return Store(SUITE_FUNCTION(PutPointPreference), prefix, key, PreferenceValue::Point(*value));
}

hostsdk::HostError GetRectPreference(const char* prefix, const char* key, hostsdk::IntRect* value) {
    const PreferenceValue* found;
    hostsdk::HostError code = Lookup(SUITE_FUNCTION(GetRectPreference), prefix, key, PreferenceType::Rect, &found);
    if (code == 0 && value == nullptr) code = hostsdk::kBadParameterError;
    if (code == 0) *value = found->rect;
    return code;
}

hostsdk::HostError PutRectPreference(const char* prefix, const char* key, const hostsdk::IntRect* value) {
    if (value == nullptr) return hostsdk::kBadParameterError;
    return Store(SUITE_FUNCTION(PutRectPreference), prefix, key, PreferenceValue::Rect(*value));
}

hostsdk::HostError RemovePreference(const char* prefix, const char* key) {
    STANDIN_ENTER(SUITE_FUNCTION(RemovePreference));
    if (prefix == nullptr || key == nullptr) return hostsdk::kBadParameterError;
    // The entry goes whatever its type. It leaves the file only with the next SavePreferenceStore.
    return State().preferences.erase(Key{prefix, key}) == 1 ? hostsdk::kNoError : kPreferenceNotFoundError;
}

#undef SUITE_FUNCTION

const hostsdk::AIPreferenceSuite kPreferenceSuite{
    GetBooleanPreference, PutBooleanPreference, GetIntegerPreference, PutIntegerPreference,
    GetRealPreference,    PutRealPreference,    GetStringPreference,  PutStringPreference,
    GetBlockPreference,   PutBlockPreference,   GetPointPreference,   PutPointPreference,
    GetRectPreference,    PutRectPreference,    RemovePreference,
};

// ---- File format ------------------------------------------------------------------

constexpr const char* kTypeNames[] = {"bool", "int", "real", "string", "block", "point", "rect"};

// The enum value is the index into kTypeNames, and TypeFromName casts the index back. The table
// must therefore keep the order of PreferenceType; a mismatch would write values under the wrong
// type name.
const char* TypeName(PreferenceType type) { return kTypeNames[static_cast<int>(type)]; }

bool TypeFromName(const std::string& name, PreferenceType* type) {
    for (size_t i = 0; i < std::size(kTypeNames); ++i) {
        if (name == kTypeNames[i]) {
            *type = static_cast<PreferenceType>(i);
            return true;
        }
    }
    return false;
}

constexpr char kHexDigits[] = "0123456789abcdef";

// Leaves no raw tab or newline in the result, which is what lets ParseLine split at tabs and the
// loader read line by line. Unescape is its inverse.
std::string Escape(const std::string& text) {
    std::string out;
    // Read as unsigned char: as signed chars, bytes from 0x80 up would be negative, pass the test
    // for control bytes and index kHexDigits out of range. As it is, UTF-8 text goes through
    // unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    // Two digits in every case, as Unescape expects: byte 0x1b has the halves 1
                    // and 11 and becomes \x1b.
                    out += "\\x";
                    out += kHexDigits[c >> 4];
                    out += kHexDigits[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strict: a lone backslash at the end, an unknown letter after a backslash or an incomplete \x
// makes it fail. The output may then hold the part decoded so far, so callers must drop it.
bool Unescape(const std::string& text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *out += text[i];
            continue;
        }
        if (++i >= text.size()) return false;
        switch (text[i]) {
            case '\\': *out += '\\'; break;
            case 't': *out += '\t'; break;
            case 'r': *out += '\r'; break;
            case 'n': *out += '\n'; break;
            case 'x': {
                // i stands on the x, so the digits are at i + 1 and i + 2 and both must lie inside
                // the text. For \x1 alone, i is 1 and the size 3: 3 >= 3 fails.
                if (i + 2 >= text.size()) return false;
                const int high = HexValue(text[i + 1]);
                const int low = HexValue(text[i + 2]);
                if (high < 0 || low < 0) return false;
                *out += static_cast<char>(high * 16 + low);
                // Skips the two digits; the loop's own step then moves past the last one.
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

std::string Hex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        out += kHexDigits[c >> 4];
        out += kHexDigits[c & 15];
    }
    return out;
}

// An odd length is refused first, so text[i + 1] is always inside the text. Empty text is a valid
// empty block. Capital digits are accepted too, though Hex writes small ones.
bool FromHex(const std::string& text, std::string* out) {
    if (text.size() % 2 != 0) return false;
    out->clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return false;
        *out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// Reads exactly `count` whitespace-separated int32 numbers and nothing else.
bool ParseInts(const std::string& text, int32_t* values, int count) {
    const char* p = text.data();
    const char* end = p + text.size();
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // The separator is exactly one space. A second one, or a tab, is left for from_chars,
            // which skips no white space and fails.
            if (p == end || *p != ' ') return false;
            ++p;
        }
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        // Catches numbers outside int32 as well as text that is no number: 2147483647 is read,
        // 2147483648 is refused.
        if (ec != std::errc{}) return false;
        p = next;
    }
    // Anything left over is an error, so "12 " and "12x" do not pass as 12.
    return p == end;
}

// The counterpart of ParseValue: what one writes the other must read, so a change to a form here
// needs the same change there.
std::string FormatValue(const PreferenceValue& value) {
    char buffer[64];
    switch (value.type) {
        case PreferenceType::Bool: return value.boolValue ? "1" : "0";
        case PreferenceType::Int: return std::to_string(value.intValue);
        case PreferenceType::Real: {
            // to_chars ignores the locale, so the decimal sign is a point everywhere. The shortest
            // form of a double fits easily into 64 bytes. No NUL is written, hence the string is
            // built from the two pointers.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.realValue);
            return std::string(buffer, result.ptr);
        }
        case PreferenceType::String: return Escape(value.bytes);
        case PreferenceType::Block: return Hex(value.bytes);
        case PreferenceType::Point:
            return std::to_string(value.point.h) + " " + std::to_string(value.point.v);
        case PreferenceType::Rect:
            return std::to_string(value.rect.left) + " " + std::to_string(value.rect.top) + " " +
                   std::to_string(value.rect.right) + " " + std::to_string(value.rect.bottom);
    }
    return "";
}

// The type is set before the text is checked, so on false the value may be partly filled and must
// not be used.
bool ParseValue(PreferenceType type, const std::string& text, PreferenceValue* value) {
    value->type = type;
    switch (type) {
        case PreferenceType::Bool:
            // Just the two forms FormatValue writes; "true" or "01" is refused.
            if (text != "0" && text != "1") return false;
            value->boolValue = text == "1";
            return true;
        case PreferenceType::Int: return ParseInts(text, &value->intValue, 1);
        case PreferenceType::Real: {
            const auto [next, ec] = std::from_chars(text.data(), text.data() + text.size(), value->realValue);
            return ec == std::errc{} && next == text.data() + text.size();
        }
        case PreferenceType::String: return Unescape(text, &value->bytes);
        case PreferenceType::Block: return FromHex(text, &value->bytes);
        case PreferenceType::Point: {
            // Parsed into a local array first, so the point is set only when both numbers were
            // read.
            int32_t v[2];
            if (!ParseInts(text, v, 2)) return false;
            value->point = hostsdk::IntPoint{v[0], v[1]};
            return true;
        }
        case PreferenceType::Rect: {
            int32_t v[4];
            if (!ParseInts(text, v, 4)) return false;
            value->rect = hostsdk::IntRect{v[0], v[1], v[2], v[3]};
            return true;
        }
    }
    return false;
}

// One line of the file into (prefix, key) and value; false when it is damaged.
bool ParseLine(const std::string& line, Key* key, PreferenceValue* value) {
    std::string fields[4];
    size_t start = 0;
    // Only the first three tabs separate fields; whatever follows the third is the value. A line
    // "ui TAB width TAB int TAB 640" gives prefix ui, key width, type int and text 640, and a line
    // with fewer tabs is damaged.
    for (int i = 0; i < 3; ++i) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) return false;
        fields[i] = line.substr(start, tab - start);
        start = tab + 1;
    }
    fields[3] = line.substr(start);
    PreferenceType type;
    // Prefix and key are unescaped only after the split: doing it earlier would turn an escaped
    // tab into a separator.
    if (!Unescape(fields[0], &key->first) || !Unescape(fields[1], &key->second) || key->first.empty() ||
        key->second.empty() || !TypeFromName(fields[2], &type))
        return false;
    return ParseValue(type, fields[3], value);
}

// A free name beside the file for keeping a damaged copy.
fs::path DamagedName(const fs::path& file) {
    fs::path candidate = file.string() + ".damaged";
    // Earlier copies are never replaced: the first is named .damaged, the next .damaged-2, then
    // .damaged-3.
    for (int n = 2; fs::exists(candidate); ++n) candidate = file.string() + ".damaged-" + std::to_string(n);
    return candidate;
}

}  // namespace

// ---- Values -------------------------------------------------------------------------

PreferenceValue PreferenceValue::Bool(bool value) {
    PreferenceValue v;
    v.type = PreferenceType::Bool;
    v.boolValue = value;
    return v;
}
PreferenceValue PreferenceValue::Int(int32_t value) {
    PreferenceValue v;
    v.type = PreferenceType::Int;
    v.intValue = value;
    return v;
}
PreferenceValue PreferenceValue::Real(double value) {
    PreferenceValue v;
    v.type = PreferenceType::Real;
    v.realValue = value;
    return v;
}
PreferenceValue PreferenceValue::String(const std::string& text) {
    PreferenceValue v;
    v.type = PreferenceType::String;
    v.bytes = text;
    return v;
}
PreferenceValue PreferenceValue::Block(const void* data, size_t length) {
    PreferenceValue v;
    v.type = PreferenceType::Block;
    // With a length of 0 the data pointer may be null, so it is not touched and bytes stays empty.
    if (length > 0) v.bytes.assign(static_cast<const char*>(data), length);
    return v;
}
PreferenceValue PreferenceValue::Point(hostsdk::IntPoint value) {
    PreferenceValue v;
    v.type = PreferenceType::Point;
    v.point = value;
    return v;
}
PreferenceValue PreferenceValue::Rect(hostsdk::IntRect value) {
    PreferenceValue v;
    v.type = PreferenceType::Rect;
    v.rect = value;
    return v;
}

// Compares only the field that the type selects; the others carry no meaning. Reals are compared
// exactly, without a tolerance, so a NaN differs even from itself.
bool PreferenceValue::operator==(const PreferenceValue& other) const {
    if (type != other.type) return false;
    switch (type) {
        case PreferenceType::Bool: return boolValue == other.boolValue;
        case PreferenceType::Int: return intValue == other.intValue;
        case PreferenceType::Real: return realValue == other.realValue;
        // Both types keep their content in bytes. The type check above is what keeps the string
        // "ab" apart from a block of the same two bytes.
        case PreferenceType::String:
        case PreferenceType::Block: return bytes == other.bytes;
        case PreferenceType::Point: return point.h == other.point.h && point.v == other.point.v;
        case PreferenceType::Rect:
            return rect.left == other.rect.left && rect.top == other.rect.top && rect.right == other.rect.right &&
                   rect.bottom == other.rect.bottom;
    }
    return false;
}

namespace detail {

const hostsdk::AIPreferenceSuite* PreferenceSuiteRecord() { return &kPreferenceSuite; }

}  // namespace detail

// ---- Control ------------------------------------------------------------------------------

void SetPreference(const std::string& prefix, const std::string& key, const PreferenceValue& value) {
    State().preferences[Key{prefix, key}] = value;
}

// Returns the entry whatever its type, so the caller must look at type before reading a field. The
// pointer leads into the store: do not keep it across a removal, ClearPreferences or
// LoadPreferenceStore.
const PreferenceValue* FindPreference(const std::string& prefix, const std::string& key) {
    const auto& store = State().preferences;
    auto it = store.find(Key{prefix, key});
    return it == store.end() ? nullptr : &it->second;
}

// Walks the whole store and takes exact matches only: asking for "ui" does not return the keys of
// "ui.panel".
std::vector<std::string> PreferenceKeys(const std::string& prefix) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : State().preferences)
        if (key.first == prefix) keys.push_back(key.second);
    return keys;
}

// Empties the memory only. A save after it writes a file holding just the header.
void ClearPreferences() { State().preferences.clear(); }

// ---- Load and save --------------------------------------------------------------------------

std::string DefaultConfigFolder() {
    // The first usable variable wins. This one is taken as the folder itself, with no subfolder
    // added, and counts as unset when empty.
    if (const char* dir = std::getenv("PLEXHOST_CONFIG_DIR"); dir != nullptr && dir[0] != '\0') return dir;
    // A relative path is ignored, as the XDG base directory rules ask. With /srv/conf the result
    // is /srv/conf/plexhost.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        return (fs::path(xdg) / kConfigSubfolder).string();
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder lies under the current directory: ./.config/plexhost.
    return (fs::path(home != nullptr && home[0] != '\0' ? home : ".") / ".config" / kConfigSubfolder).string();
}

std::string PreferenceFilePath(const std::string& folder) { return (fs::path(folder) / kFileName).string(); }

// Reads text by the rules of the file, so a string is unescaped too: a backslash followed by t
// becomes a tab. On failure, why gets the reason if it is not null.
bool ParsePreferenceValue(const std::string& typeName, const std::string& text, PreferenceValue* value,
                          std::string* why) {
    PreferenceType type;
    if (!TypeFromName(typeName, &type)) {
        if (why != nullptr) {
            *why = "unknown type " + typeName + " (";
            // Joins the names with commas and puts "or" before the last: bool, int, real, string,
            // block, point or rect.
            for (size_t i = 0; i < std::size(kTypeNames); ++i)
                *why += std::string(i == 0 ? "" : i + 1 == std::size(kTypeNames) ? " or " : ", ") + kTypeNames[i];
            *why += ")";
        }
        return false;
    }
    if (ParseValue(type, text, value)) return true;
    if (why != nullptr) *why = "cannot read " + text + " as type " + typeName;
    return false;
}

// Replaces the store with the content of the file. Damage does not stop the load: readable entries
// are kept, and the file is moved aside so that the next save cannot destroy what could not be
// read.
PreferenceLoadReport LoadPreferenceStore(const std::string& folder) {
    PreferenceLoadReport report;
    auto& store = State().preferences;
    // Cleared before the file is opened, so a missing or unreadable file leaves an empty store,
    // not the entries of an earlier load.
    store.clear();
    const fs::path file = PreferenceFilePath(folder);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            report.damaged = true;
            report.problems.push_back(file.string() + ": cannot be read: " + std::strerror(errno));
        }
        return report;  // a first start has no file
    }

    std::string line;
    int number = 0;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        // Counts every line from 1, the header and blank lines included, so the number in a
        // message is the one an editor shows.
        ++number;
        if (!headerSeen) {
            headerSeen = true;
            if (line != kFileHeader) {
                report.problems.push_back(file.string() + ": not a plexhost preference file");
                // No entry is read from a foreign file; the problem just noted gets it moved aside
                // below.
                break;
            }
            continue;
        }
        if (line.empty()) continue;
        // Made anew for each line, so nothing from a line that failed halfway leaks into the next
        // entry.
        Key key;
        PreferenceValue value;
        if (ParseLine(line, &key, &value)) {
            // When a key appears twice, the later line wins.
            store[key] = value;
        } else {
            report.problems.push_back(file.string() + ":" + std::to_string(number) + ": damaged entry skipped");
        }
    }
    // Reached with a file of zero bytes, where getline fails at once and the loop never runs.
    if (!headerSeen) report.problems.push_back(file.string() + ": empty, not a plexhost preference file");
    // The normal end of the file sets only eof and fail; bad means that reading itself broke off,
    // so entries may be missing.
    if (in.bad()) report.problems.push_back(file.string() + ": read error");
    in.close();

    if (!report.problems.empty()) {
        report.damaged = true;
        std::error_code ec;
        const fs::path kept = DamagedName(file);
        fs::rename(file, kept, ec);
        if (ec) {
            report.problems.push_back("cannot move the damaged file aside: " + ec.message() +
                                      "; it will not be overwritten");
            // SavePreferenceStore compares its target with this path and refuses to write, so the
            // only copy of the damaged data survives.
            State().unmovedDamagedFile = file.string();
        } else {
            report.keptAs = kept.string();
        }
    }
    return report;
}

namespace {

// Temporary files of saves that were interrupted: their process is gone.
void RemoveStaleTemporaries(const fs::path& file) {
    // Matches names such as preferences.txt.tmp-4711, the form SavePreferenceStore gives its
    // temporaries; the number is the process id of the writer.
    const std::string prefix = file.filename().string() + ".tmp-";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(file.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        long pid = 0;
        const char* digits = name.c_str() + prefix.size();
        const auto [end, parsed] = std::from_chars(digits, name.c_str() + name.size(), pid);
        // Names with anything but a positive number after the prefix are left alone, and so is
        // this process's own temporary.
        if (parsed != std::errc() || *end != '\0' || pid <= 0 || pid == ::getpid()) continue;
        // Signal 0 sends nothing and only asks whether the process exists. Just ESRCH proves it
        // gone; a process of another user gives EPERM, and its file stays because it may still be
        // writing.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) fs::remove(entry.path(), ec);
    }
}

}  // namespace

// Builds the whole text in memory, compares it with the file, and only on a difference writes,
// syncs and renames. Until the rename succeeds the old file is intact. The error pointer must not
// be null, as failures are written through it unchecked.
bool SavePreferenceStore(const std::string& folder, std::string* error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        *error = folder + ": " + ec.message();
        return false;
    }
    const fs::path file = PreferenceFilePath(folder);
    // Set by a load that could not move the damaged file away.
    if (State().unmovedDamagedFile == file.string()) {
        *error = file.string() + ": damaged and not moved aside; not overwritten";
        return false;
    }
    RemoveStaleTemporaries(file);
    std::string text = std::string(kFileHeader) + "\n";
    for (const auto& [key, value] : State().preferences) {
        text += Escape(key.first) + "\t" + Escape(key.second) + "\t" + TypeName(value.type) + "\t" +
                FormatValue(value) + "\n";
    }
    // A session that changed nothing leaves the file as it is: no rewrite,
    // no sync to wait for.
    if (std::ifstream in(file, std::ios::binary); in) {
        std::ostringstream stored;
        stored << in.rdbuf();
        // Comparing text is enough, since equal values are always formatted the same way. A file
        // that could not be opened or read falls through to a full write.
        if (in && stored.str() == text) return true;
    }
    // The process id keeps two running hosts from writing into one temporary, and lets
    // RemoveStaleTemporaries find out whether the writer still lives.
    const fs::path temporary = file.string() + ".tmp-" + std::to_string(::getpid());

    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        *error = temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // The order matters: fflush hands the buffered bytes to the kernel, fsync then forces them to
    // the disk, and only afterwards may the rename make them the real file. Each call stands left
    // of && so that it runs even after an earlier failure.
    written = std::fflush(out) == 0 && written;
    written = ::fsync(::fileno(out)) == 0 && written;
    // Taken before fclose, which may change errno itself. The file is closed in any case, so no
    // handle is lost on failure.
    const int savedErrno = errno;
    written = std::fclose(out) == 0 && written;
    if (!written) {
        *error = temporary.string() + ": " + std::strerror(savedErrno);
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        *error = file.string() + ": " + ec.message();
        // The message is built first, because remove overwrites ec.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace standin
