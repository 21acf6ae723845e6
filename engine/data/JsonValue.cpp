/*
 * Turns JSON text into Values and back, and does the file reading and writing around that. On the
 * way in, bytes come from ReadTextFile or an AssetReader, and ParseJson feeds them to a
 * ValueBuilder, which assembles the tree from parser events on a stack of open containers. On the
 * way out, ToJson builds a library document that WriteJson prints. The reading functions report
 * failure by returning false with a reason in error, and the JSON readers assign the caller's out
 * only once the whole text has parsed.
 */
#include "engine/data/JsonValue.h"

#include "engine/assets/AssetReader.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unordered_set>

namespace engine {
namespace {

using json = nlohmann::ordered_json;

// Builds Values straight from the parser's events: no intermediate document, and the depth limit
// is enforced while reading rather than after.
class ValueBuilder : public nlohmann::json_sax<json> {
public:
    Value root;
    std::string error;

    bool null() override { return Put(Value()); }
    bool boolean(bool v) override { return Put(Value(v)); }
    bool number_integer(number_integer_t v) override { return Put(Value(int64_t(v))); }
    bool number_unsigned(number_unsigned_t v) override {
        // The parser reports non-negative integers here, while Value stores int64_t.
        // 9223372036854775807 still fits; 9223372036854775808 would wrap to a negative number, so
        // it is refused.
        if (v > uint64_t(INT64_MAX)) return Fail("integer " + std::to_string(v) + " is too large");
        return Put(Value(int64_t(v)));
    }
    bool number_float(number_float_t v, const string_t&) override { return Put(Value(double(v))); }
    bool string(string_t& v) override { return Put(Value(std::move(v))); }
    bool binary(binary_t&) override { return Fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(Value(Value::Record{})); }
    bool key(string_t& k) override {
        // One hash set per open object: checking each key against the earlier ones one by one made
        // an object of many keys take quadratic time.
        if (!m_seen.back().insert(k).second) return Fail("duplicate key \"" + k + "\"");
        // Must follow the insert above, which copies k; moving it first would leave nothing to
        // compare. The key waits here until Put receives its value, which may be a whole nested
        // container.
        m_keys.back() = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Value(Value::List{})); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        std::string what = ex.what();
        size_t close = what.find("] ");
        error = close == std::string::npos ? what : what.substr(close + 2);
        return false;
    }

private:
    // Open containers, outermost first. The three vectors grow and shrink together in Open and
    // Close, so the back of each belongs to the same container; lists get a key slot and a set
    // too, which they do not use.
    std::vector<Value> m_stack;
    std::vector<std::string> m_keys;
    std::vector<std::unordered_set<std::string>> m_seen; ///< keys of each open object so far

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
    bool Open(Value container) {
        // The size counts the containers already open, so with a limit of 128 the 128th level
        // still opens and the 129th is refused.
        if (int(m_stack.size()) >= kMaxJsonDepth)
            return Fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        m_stack.push_back(std::move(container));
        m_keys.emplace_back();
        m_seen.emplace_back();
        return true;
    }
    // The finished container comes off all three stacks before Put runs, so Put sees its parent on
    // top. For {"a": [1]}, closing the list drops the list's own key slot and uncovers "a", under
    // which the list is then stored.
    bool Close() {
        Value done = std::move(m_stack.back());
        m_stack.pop_back();
        m_keys.pop_back();
        m_seen.pop_back();
        return Put(std::move(done));
    }
    // Stores a finished value in the innermost open container. With nothing open it is the
    // document itself, either a bare scalar or the outermost container being closed.
    bool Put(Value v) {
        if (m_stack.empty()) {
            root = std::move(v);
            return true;
        }
        Value& top = m_stack.back();
        if (top.GetKind() == Value::Kind::List) {
            top.AsList().push_back(std::move(v));
        } else {
            Value::Record& r = top.AsRecord();
            // Keys and values are pushed as a pair, so the same index in both vectors describes
            // one field. The emptied key slot is filled again by the next key event.
            r.keys.push_back(std::move(m_keys.back()));
            r.values.push_back(std::move(v));
        }
        return true;
    }
};

json ToJson(const Value& v) {
    switch (v.GetKind()) {
    case Value::Kind::Null:
    case Value::Kind::Ref:
        return nullptr;
    case Value::Kind::Bool:
        return v.AsBool();
    case Value::Kind::Int:
        return v.AsInt();
    case Value::Kind::Float: {
        double d = v.AsNumber();
        // JSON has no notation for NaN or infinity.
        if (!std::isfinite(d)) return nullptr;
        return d;
    }
    case Value::Kind::Text:
        return v.AsText();
    case Value::Kind::List: {
        json out = json::array();
        for (const Value& e : v.AsList())
            out.push_back(ToJson(e));
        return out;
    }
    case Value::Kind::Record: {
        json out = json::object();
        const Value::Record& r = v.AsRecord();
        // The ordered document type keeps insertion order, so fields are written in the record's
        // own order.
        for (size_t i = 0; i < r.keys.size(); ++i)
            out[r.keys[i]] = ToJson(r.values[i]);
        return out;
    }
    }
    return nullptr;
}

} // namespace

bool ParseJson(std::string_view text, Value& out, std::string& error) {
    ValueBuilder builder;
    // The last argument asks for strict parsing: anything but white space after the first value is
    // an error, so "[1] x" is refused instead of read as [1].
    bool ok = json::sax_parse(text, &builder, nlohmann::detail::input_format_t::json, true);
    if (!ok) {
        // The fallback text covers a parse that stops without the builder having recorded a
        // reason.
        error = builder.error.empty() ? "malformed JSON" : builder.error;
        return false;
    }
    out = std::move(builder.root);
    return true;
}

bool ReadTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
    // Opened without blocking (a FIFO would wait for a writer for ever) and checked on the open
    // file itself, so that what is read is what was checked.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        error = path + ": not a regular file";
        // Clearing ok skips the read below but still reaches the close, so the descriptor is
        // released on every path from here. A file of exactly maxBytes passes the size check.
        ok = false;
    } else if (ok && uint64_t(st.st_size) > maxBytes) {
        error = path + ": " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                " a file of this kind may have";
        ok = false;
    } else if (!ok) {
        // Reached only when fstat itself failed, so errno still holds its reason.
        error = path + ": cannot be read (" + std::strerror(errno) + ")";
    }
    text.clear();
    if (ok) {
        text.resize(size_t(st.st_size));
        size_t got = 0;
        // A file that grows while it is read stops at its checked size; one that shrinks ends early.
        while (got < text.size()) {
            ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = path + ": read failed (" + std::strerror(errno) + ")";
                ok = false;
                break;
            }
            // End of file before the expected size; the resize below then cuts the unread tail,
            // which would otherwise remain as zero bytes.
            if (n == 0) break;
            got += size_t(n);
        }
        text.resize(got);
    }
    ::close(fd);
    return ok;
}

bool ReadJsonFile(const std::string& path, Value& out, std::string& error) {
    std::string text;
    if (!ReadTextFile(path, kMaxJsonFileBytes, text, error)) return false;
    if (!ParseJson(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool ReadJsonAsset(const AssetReader& assets, std::string_view name, Value& out, std::string& error) {
    std::string text;
    if (!assets.Read(name, text, error, kMaxJsonFileBytes)) return false;
    if (!ParseJson(text, out, error)) {
        error = assets.Describe(name) + ": " + error;
        return false;
    }
    return true;
}

std::string WriteJson(const Value& value, int indent) {
    // Invalid UTF-8 in a text (a player's name typed on a phone keyboard, say) is replaced rather
    // than turned into an exception.
    return ToJson(value).dump(indent < 0 ? -1 : indent, ' ', false, json::error_handler_t::replace);
}

bool WriteJsonFile(const std::string& path, const Value& value, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    out << WriteJson(value) << '\n';
    // Closing flushes the buffered text, so an error that shows up only then, such as a full disk,
    // is caught by the check that follows.
    out.close();
    if (!out) {
        error = path + ": write failed";
        return false;
    }
    return true;
}

// Narrows to float, prints the fewest digits that identify that float, and reads them back as a
// double: 0.10000000149011612 prints as "0.1" and returns 0.1. A value that is not finite as a
// float is returned as it came.
double ShortestFloat(double value) {
    float f = float(value);
    if (!std::isfinite(f)) return value;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    *res.ptr = '\0';
    return std::strtod(buf, nullptr);
}

} // namespace engine
