#include "platform/scene/json_reader.h"

#include <cmath>
#include <limits>
#include <optional>
#include <unordered_set>

#include "platform/core/file_read.h"
#include "platform/core/log.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/scene_builder.h"

namespace engine {

using nlohmann::json;

namespace {

size_t lineAt(const std::string& text, size_t byte) {
    size_t line = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i)
        if (text[i] == '\n') ++line;
    return line;
}

// Builds the document through nlohmann's own DOM builder while it keeps the path of the value
// being read, so that depth, repeated keys and number overflows can be told by place.
class TrackingReader {
public:
    enum class Stop { None, TooDeep, Overflow, Syntax };

    explicit TrackingReader(json& out) : dom_(out, /*allow_exceptions=*/false) {}

    Stop stop = Stop::None;
    JsonPath stopPath;      // where the read stopped (TooDeep, Overflow)
    size_t stopByte = 0;    // the lexer's position then (Overflow, Syntax)
    std::string stopToken;  // the token it stopped on
    std::string syntaxError;
    std::vector<JsonPath> repeatedKeys;

    bool null() { return value() && dom_.null(); }
    bool boolean(bool v) { return value() && dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return value() && dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value() && dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const std::string& s) {
        return value() && dom_.number_float(v, s);
    }
    bool string(std::string& v) { return value() && dom_.string(v); }
    bool binary(json::binary_t& v) { return value() && dom_.binary(v); }

    bool start_object(size_t n) { return open(true) && dom_.start_object(n); }
    bool start_array(size_t n) { return open(false) && dom_.start_array(n); }
    bool end_object() {
        levels_.pop_back();
        return dom_.end_object();
    }
    bool end_array() {
        levels_.pop_back();
        return dom_.end_array();
    }
    bool key(std::string& k) {
        Level& level = levels_.back();
        if (!level.keys.insert(k).second) {
            repeatedKeys.push_back(path(levels_.size() - 1));
            repeatedKeys.back().push_back(k);
        }
        level.key = k;
        return dom_.key(k);
    }

    template <class Exception>
    bool parse_error(size_t position, const std::string& token, const Exception& e) {
        stopByte = position;
        stopToken = token;
        if (e.id == 406) {
            stop = Stop::Overflow;
            // The number has not been counted as a value yet: name the place it was going to.
            if (!levels_.empty()) {
                const Level& inner = levels_.back();
                stopPath = path(levels_.size() - 1);
                stopPath.push_back(inner.object ? inner.key : std::to_string(inner.count));
            }
        } else {
            stop = Stop::Syntax;
            syntaxError = e.what();
        }
        return false;
    }

    // The place of the value being read, through the outermost `depth` levels.
    JsonPath path(size_t depth) const {
        JsonPath out;
        out.reserve(depth);
        for (size_t i = 0; i < depth; ++i)
            out.push_back(levels_[i].object ? levels_[i].key
                                            : std::to_string(levels_[i].count - 1));
        return out;
    }

private:
    struct Level {
        bool object;
        size_t count = 0;  // values begun in this list
        std::string key;
        std::unordered_set<std::string> keys;
    };

    bool value() {
        if (!levels_.empty() && !levels_.back().object) ++levels_.back().count;
        return true;
    }
    bool open(bool object) {
        value();
        if (levels_.size() >= kMaxJsonNesting) {
            stop = Stop::TooDeep;
            stopPath = path(levels_.size());
            return false;
        }
        levels_.push_back({object, 0, {}, {}});
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Level> levels_;
};

struct Overflow {
    JsonPath path;
    bool negative;
    size_t line;
};

}  // namespace

std::string jsonPathText(const JsonPath& path, size_t from) {
    std::string out;
    for (size_t i = from; i < path.size(); ++i) {
        const std::string& part = path[i];
        const bool index =
            !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
        // Indices of lists and keys of objects look alike here; a key that is all digits is rare
        // enough in a scene file to be written as an index.
        if (index) {
            out += '[';
            out += part;
            out += ']';
        } else {
            if (!out.empty()) out += '.';
            out += part;
        }
    }
    return out;
}

namespace {
// Text that is not UTF-8 at all reads as a syntax error on its first byte; the encoding is what to
// say instead. (A UTF-8 byte-order mark is skipped by the parser.)
void refuseOtherEncodings(const std::string& text, const std::string& file) {
    auto starts = [&](const char* mark, size_t n) { return text.compare(0, n, mark, n) == 0; };
    const char* encoding = nullptr;
    const char* sign = "";
    if (starts("\x00\x00\xfe\xff", 4) || starts("\xff\xfe\x00\x00", 4)) {
        encoding = "UTF-32";
    } else if (starts("\xfe\xff", 2) || starts("\xff\xfe", 2)) {
        encoding = "UTF-16";
    } else if (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')) {
        encoding = "UTF-16 or UTF-32";
        sign = " (a NUL byte among its first two)";
    }
    if (encoding)
        throw SceneFileError(file + ": is " + encoding + " text" + sign + "; the game reads UTF-8");
}
}  // namespace

JsonDocument parseJsonDocument(const std::string& original, const std::string& file) {
    refuseOtherEncodings(original, file);
    // Each number too large for a double stops nlohmann's parser; it is blanked out and the read
    // starts again, and the place gets an infinity afterwards. A file with more of them than
    // this is refused with the line of the last.
    constexpr int kMaxOverflows = 32;
    std::optional<std::string> patched;
    std::vector<Overflow> overflows;  // with the line of each
    for (;;) {
        const std::string& text = patched ? *patched : original;
        JsonDocument doc;
        TrackingReader reader(doc.value);
        bool ok = false;
        try {
            ok = json::sax_parse(text, &reader, json::input_format_t::json, /*strict=*/true,
                                 /*ignore_comments=*/true);
        } catch (const std::exception& e) {
            throw SceneFileError(file + ": not valid JSON (" + e.what() + ")");
        }
        if (ok && reader.stop == TrackingReader::Stop::None) {
            for (const Overflow& o : overflows) {
                json::json_pointer at;
                for (const std::string& part : o.path) at.push_back(part);
                const double inf = std::numeric_limits<double>::infinity();
                // The place holds the 0 put there (unless a repeated key replaced it).
                if (!doc.value.contains(at))
                    throw SceneFileError(file + ": line " + std::to_string(o.line) +
                                         ": a number is too large");
                doc.value[at] = o.negative ? -inf : inf;
            }
            doc.repeatedKeys = std::move(reader.repeatedKeys);
            return doc;
        }
        switch (reader.stop) {
            case TrackingReader::Stop::TooDeep: {
                std::string where = jsonPathText(reader.stopPath);
                if (where.size() > 80) where = where.substr(0, 77) + "...";
                throw SceneFileError(file + ": lists and objects nest more than " +
                                     std::to_string(kMaxJsonNesting) + " deep" +
                                     (where.empty() ? "" : " (at " + where + ")"));
            }
            case TrackingReader::Stop::Overflow: {
                const size_t start = text.rfind(reader.stopToken, reader.stopByte);
                if (start == std::string::npos || overflows.size() >= kMaxOverflows)
                    throw SceneFileError(file + ": line " +
                                         std::to_string(lineAt(text, reader.stopByte)) +
                                         ": the number " + reader.stopToken + " is too large");
                overflows.push_back(
                    {reader.stopPath, reader.stopToken.starts_with("-"), lineAt(text, start)});
                if (!patched) patched = original;
                // The same length, so that line numbers of later errors stay true.
                std::string blank(reader.stopToken.size(), ' ');
                blank[0] = '0';
                patched->replace(start, blank.size(), blank);
                continue;
            }
            case TrackingReader::Stop::Syntax:
            case TrackingReader::Stop::None:
            default: {
                const std::string& what = reader.syntaxError;
                const size_t syntax = what.find("syntax error");
                throw SceneFileError(
                    file + ": line " + std::to_string(lineAt(text, reader.stopByte)) +
                    ": not valid JSON (" +
                    (syntax == std::string::npos ? what : what.substr(syntax)) + ")");
            }
        }
    }
}

json parseJsonText(const std::string& text, const std::string& file) {
    JsonDocument doc = parseJsonDocument(text, file);
    for (const JsonPath& p : doc.repeatedKeys)
        Log::warning(file + ": key '" + jsonPathText(p) + "' is given twice; the last one counts");
    return std::move(doc.value);
}

std::string readTextFile(const std::string& file, std::uintmax_t maxBytes, const char* kind) {
    try {
        return readFileBytes(file, maxBytes, kind);
    } catch (const FileReadError& e) {
        throw SceneFileError(e.what());
    }
}

json readSettingsFile(const std::string& file, const char* kind) {
    JsonDocument doc = parseJsonDocument(readTextFile(file, kMaxSettingsFileBytes, kind), file);
    if (!doc.repeatedKeys.empty())
        throw SceneFileError(file + ": key '" + jsonPathText(doc.repeatedKeys.front()) +
                             "' is given twice");
    return std::move(doc.value);
}

json readJsonFile(const std::string& file) {
    return parseJsonText(readTextFile(file), file);
}

}  // namespace engine
