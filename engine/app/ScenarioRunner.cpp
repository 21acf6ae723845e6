/*
 * Turns a JSON scenario into checked settings and timed steps, then plays them against an engine
 * frame by frame and returns one record with the readings, saved values, log and errors. Parse
 * fills the members; Run then finds the start scene, opens the data folder and store, fixes the
 * clock, applies the declared sections, loads the scene, plays the frames, builds the result and
 * closes the session. Section keys must be declared before Parse, which refuses unknown ones,
 * while verb handlers are looked up only when a step executes. Once the frames play, a failing
 * step is noted and the session goes on. The store, log sink and clock override belong to one
 * session, and CloseSession gives them back.
 */
#include "engine/app/ScenarioRunner.h"

#include "engine/app/GameStore.h"
#include "engine/app/StopSignal.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/JsonValue.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/WallClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>

namespace engine {
namespace {

// A session longer than this many frames is a mistake in the file, not a test.
constexpr double kMaxFrames = 10'000'000;
// Steps due "at the start of the first frame whose real time is at least at": frame k starts at
// k / fps, compared with this allowance so that 1.5 s at 60 fps is frame 90, not 91.
constexpr double kTimeEpsilon = 1e-9;

// Parse refuses a top-level key that is not listed here, so a new section needs an entry here as
// well as its own parser.
const char* const kTopKeys[] = {"scene",   "prefs",    "seed",  "fps",  "duration", "clock",
                                "devices", "services", "steps", "read", "data_dir"};

// The options each verb takes besides "at" and the verb key itself.
struct VerbShape {
    // Must point at a string that outlives the table; the entries below use literals.
    const char* verb;
    // ParseStep takes a key as a verb before it looks at options, so an option must not share its
    // name with a verb.
    std::vector<const char*> options;
    // True when Execute handles the verb itself. RegisterVerb refuses these; the others do nothing
    // but record an error until a handler is registered.
    bool builtIn;
};
// Built on first use and never changed, so the pointers FindShape hands out stay valid.
const std::vector<VerbShape>& Shapes() {
    static const std::vector<VerbShape> shapes = {
        {"call", {"args", "on"}, true},
        {"set", {"value", "on"}, true},
        {"read", {"as", "on"}, true},
        {"load", {}, true},
        {"clock", {}, true},
        {"app", {}, true},
        {"press", {"on"}, false},
        {"slide", {"value", "on"}, false},
        {"type", {"text", "on"}, false},
        {"key", {"hold"}, false},
        {"controller", {"value", "hold"}, false},
        {"touch", {}, false},
        {"aim", {"part"}, false},
        {"screenshot", {"size"}, false},
    };
    return shapes;
}
// nullptr is an ordinary answer here: ParseStep asks about each key of a step to tell the verb
// from its options.
const VerbShape* FindShape(const std::string& verb) {
    for (const VerbShape& s : Shapes())
        if (verb == s.verb) return &s;
    return nullptr;
}

// Accepts null, so the result of a Find can be passed straight in; a missing key, another kind and
// an empty text all give false.
bool IsText(const Value* v) {
    return v && v->GetKind() == Value::Kind::Text && !v->AsText().empty();
}

// Reads a local date and time and checks it against the calendar. `ticks` is written only on
// success.
bool ParseDate(const std::string& text, int64_t& ticks) {
    int y, mo, d, h, mi, s;
    char sep, end;
    // Seven conversions mean the text ended right after the seconds. An eighth means something
    // follows, so "2024-05-01T10:00:30Z" is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &y, &mo, &d, &sep, &h, &mi, &s, &end) != 7)
        return false;
    if (sep != 'T' && sep != ' ') return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    // Must come after the month check, which keeps the index within 0..11. February allows 28 + 1
    // days in a leap year, so 2024-02-29 passes and 2023-02-29 does not.
    if (d < 1 || d > days[mo - 1] + (mo == 2 && leap ? 1 : 0)) return false;
    ticks = WallClock::Ticks(y, mo, d, h, mi, s);
    return true;
}

} // namespace

// Answers the references FieldAccess meets in written values, against the engine that is current
// at the time of the lookup.
class ScenarioRunner::LiveRefs : public RefResolver {
public:
    explicit LiveRefs(std::string assetFolder) : m_loader(std::move(assetFolder)) {}
    GameObject* ResolvePath(const std::string& path, std::string& error) override {
        Engine& e = Engine::Current();
        // The active scene is searched before the persistent one, so an object there wins over one
        // with the same path in the persistent scene.
        if (GameObject* g = FindUniqueByPath(e.activeScene(), path, error)) return g;
        // The second lookup reports into its own string: if both fail, the caller sees the reason
        // from the active scene.
        std::string again;
        if (GameObject* g = FindUniqueByPath(e.persistentScene(), path, again)) {
            // The first lookup has already left its reason in `error`; a success must not return
            // with it.
            error.clear();
            return g;
        }
        return nullptr;
    }
    GameObject* ResolveTemplate(const std::string& file, std::string& error) override {
        if (m_loader.assetFolder().empty()) {
            error = "no asset folder to load template " + file + " from";
            return nullptr;
        }
        return m_loader.LoadTemplate(file, error);
    }

private:
    SceneLoader m_loader;
};

// Derived from the shape table, so the list cannot drift from what ParseStep accepts.
const std::vector<std::string>& ScenarioRunner::Verbs() {
    static const std::vector<std::string> verbs = [] {
        std::vector<std::string> v;
        for (const VerbShape& s : Shapes())
            v.push_back(s.verb);
        return v;
    }();
    return verbs;
}

// The initialisers read m_assetFolder because the parameter has been moved from by then.
// FieldAccess keeps the raw pointer to the resolver, so m_refs has to exist before m_fields and
// outlive its use.
ScenarioRunner::ScenarioRunner(Engine& engine, std::string assetFolder)
    : m_engine(engine), m_assetFolder(std::move(assetFolder)),
      m_refs(std::make_unique<LiveRefs>(m_assetFolder)),
      m_fields(std::make_unique<FieldAccess>(m_refs.get())) {}

// Out of line and below LiveRefs, because destroying a unique_ptr needs the complete type of what
// it owns and LiveRefs is defined only in this source file.
ScenarioRunner::~ScenarioRunner() = default;

// Refuses a verb missing from the shape table, a built-in one and an empty handler. Registering
// the same verb again replaces its handler.
bool ScenarioRunner::RegisterVerb(const std::string& verb, VerbHandler handler) {
    const VerbShape* shape = FindShape(verb);
    if (!shape || shape->builtIn || !handler) return false;
    m_handlers[verb] = std::move(handler);
    return true;
}

// `apply` runs at the start of Run, not here. Declare before parsing, since ParseSections compares
// the file with what is declared at that moment.
void ScenarioRunner::DeclareKey(Section section, const std::string& key, KeyApply apply) {
    m_declared[int(section)][key] = std::move(apply);
}

bool ScenarioRunner::ParseFile(const std::string& path, std::string& error) {
    Value doc;
    if (!ReadJsonFile(path, doc, error)) return false;
    return Parse(doc, error);
}

namespace {
/// A parse error naming the key it is about.
bool Fail(std::string& error, const std::string& key, const std::string& why) {
    // Returning false lets a parser report and leave in one statement. Nested keys are given in
    // dotted form, such as "prefs.Gold".
    error = key + ": " + why;
    return false;
}
} // namespace

// Members are filled as the parsing goes and are not rolled back, so after a failure the runner
// holds a mixture and should not be run.
bool ScenarioRunner::Parse(const Value& doc, std::string& error) {
    if (doc.GetKind() != Value::Kind::Record) {
        error = "a scenario must be a JSON object";
        return false;
    }
    const Value::Record& r = doc.AsRecord();
    for (const std::string& key : r.keys) {
        bool known = false;
        for (const char* k : kTopKeys)
            known = known || key == k;
        if (!known) {
            error = "unknown key \"" + key + "\"";
            return false;
        }
    }
    if (const Value* v = r.Find("scene")) {
        if (!(v->GetKind() == Value::Kind::Int && v->AsInt() >= 0) && !IsText(v))
            return Fail(error, "scene", "expected a scene name or index");
        m_scene = *v;
    }
    // The order matters: ParseTiming sets the frame rate and duration, and ParseClock the start
    // time, that ParseSteps needs for its limits. The first failure stops the chain and keeps its
    // message.
    return ParsePrefs(r, error) && ParseTiming(r, error) && ParseClock(r, error) && ParseSections(r, error) &&
           ParseReads(r, error) && ParseSteps(r, error);
}

// A plain value takes its type from its JSON kind: 3 is stored as an int, 3.5 as a float, "a" as a
// text. An object with one key, such as {"float": 3}, names the type instead.
bool ScenarioRunner::ParsePrefs(const Value::Record& r, std::string& error) {
    m_prefs.clear();
    const Value* v = r.Find("prefs");
    if (!v) return true;
    if (v->GetKind() != Value::Kind::Record) return Fail(error, "prefs", "expected an object of saved values");
    const Value::Record& p = v->AsRecord();
    for (size_t i = 0; i < p.keys.size(); ++i) {
        const std::string& key = p.keys[i];
        const Value* value = &p.values[i];
        std::string forced;
        if (key.empty()) return Fail(error, "prefs", "empty key");
        if (value->GetKind() == Value::Kind::Record) {
            if (value->AsRecord().keys.size() != 1)
                return Fail(error, "prefs." + key, "expected {\"int\"|\"float\"|\"text\": value}");
            forced = value->AsRecord().keys[0];
            // From here `value` is the inner value, so the checks below are the same for the plain
            // and the typed form.
            value = &value->AsRecord().values[0];
        }
        Pref pref{key, StoredType::Int, *value};
        bool isInt = value->GetKind() == Value::Kind::Int;
        if ((forced.empty() && isInt) || forced == "int") {
            // The kind is tested first because the range test reads an integer. The range matters
            // since WritePrefs narrows to int32_t: 2147483647 passes, 2147483648 is refused.
            if (!isInt || value->AsInt() < std::numeric_limits<int32_t>::min() ||
                value->AsInt() > std::numeric_limits<int32_t>::max())
                return Fail(error, "prefs." + key, "expected a 32-bit integer, got " + value->Describe());
            pref.type = StoredType::Int;
        } else if ((forced.empty() && value->GetKind() == Value::Kind::Float) || forced == "float") {
            // Tested after narrowing to float: 1e39 is finite as a double but infinite as a float,
            // and is refused.
            if (!value->IsNumber() || !std::isfinite(float(value->AsNumber())))
                return Fail(error, "prefs." + key, "expected a finite number, got " + value->Describe());
            pref.type = StoredType::Float;
        } else if ((forced.empty() && value->GetKind() == Value::Kind::Text) || forced == "text") {
            if (value->GetKind() != Value::Kind::Text)
                return Fail(error, "prefs." + key, "expected a text, got " + value->Describe());
            pref.type = StoredType::Text;
        } else {
            return Fail(error, "prefs." + key,
                        forced.empty() ? "expected an integer, a number or a text"
                                       : "unknown type \"" + forced + "\" (int, float or text)");
        }
        m_prefs.push_back(std::move(pref));
    }
    return true;
}

// The frame rate is read before the duration, whose limit is counted in frames: 200000 s is
// 12,000,000 frames at 60 fps and refused, but 6,000,000 at 30 fps and accepted.
bool ScenarioRunner::ParseTiming(const Value::Record& r, std::string& error) {
    m_seed.reset();
    if (const Value* v = r.Find("seed")) {
        if (v->GetKind() != Value::Kind::Int || v->AsInt() < 0)
            return Fail(error, "seed", "expected a non-negative integer");
        m_seed = uint64_t(v->AsInt());
    }
    m_fps = 60;
    if (const Value* v = r.Find("fps")) {
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused too.
        if (!v->IsNumber() || !(v->AsNumber() > 0) || v->AsNumber() > 10000)
            return Fail(error, "fps", "expected a number in (0, 10000]");
        m_fps = v->AsNumber();
    }
    m_duration.reset();
    if (const Value* v = r.Find("duration")) {
        if (!v->IsNumber() || !(v->AsNumber() >= 0) || v->AsNumber() * m_fps > kMaxFrames)
            return Fail(error, "duration", "expected a number of seconds >= 0, at most " +
                                               std::to_string(int64_t(kMaxFrames)) + " frames");
        m_duration = v->AsNumber();
    }
    return true;
}

// "start" is required once a clock is given; the offset defaults to 0. m_clock stays empty unless
// the whole section is valid.
bool ScenarioRunner::ParseClock(const Value::Record& r, std::string& error) {
    m_clock.reset();
    const Value* v = r.Find("clock");
    if (!v) return true;
    if (v->GetKind() != Value::Kind::Record)
        return Fail(error, "clock", "expected {\"start\": ..., \"utc_offset_minutes\": ...}");
    Clock c{0, 0};
    const Value* start = v->AsRecord().Find("start");
    // A missing "start" arrives as null, which IsText turns into this same error.
    if (!IsText(start) || !ParseDate(start->AsText(), c.startTicks))
        return Fail(error, "clock.start", "expected a local date and time \"YYYY-MM-DDThh:mm:ss\"");
    for (size_t i = 0; i < v->AsRecord().keys.size(); ++i) {
        const std::string& k = v->AsRecord().keys[i];
        const Value& o = v->AsRecord().values[i];
        if (k == "start") continue;
        if (k != "utc_offset_minutes") return Fail(error, "clock", "unknown key \"" + k + "\"");
        if (o.GetKind() != Value::Kind::Int || o.AsInt() <= -1440 || o.AsInt() >= 1440)
            return Fail(error, "clock.utc_offset_minutes", "expected whole minutes between -1439 and 1439");
        c.offsetMinutes = int32_t(o.AsInt());
    }
    m_clock = c;
    return true;
}

// Only the keys are checked here. The values go to the declared functions in ApplySections, so a
// bad value shows up when the session runs.
bool ScenarioRunner::ParseSections(const Value::Record& r, std::string& error) {
    // Empty records rather than empty values, because ApplySections reads both as records even
    // when the file has neither section.
    m_devices = Value(Value::Record{});
    m_services = Value(Value::Record{});
    for (Section section : {Section::Devices, Section::Services}) {
        const char* name = section == Section::Devices ? "devices" : "services";
        const Value* v = r.Find(name);
        if (!v) continue;
        if (v->GetKind() != Value::Kind::Record) return Fail(error, name, "expected an object");
        const auto& declared = m_declared[int(section)];
        for (const std::string& key : v->AsRecord().keys) {
            if (declared.count(key)) continue;
            std::string known;
            for (const auto& [k, apply] : declared)
                known += (known.empty() ? "" : ", ") + k;
            return Fail(error, name,
                        "unknown key \"" + key + "\" (known: " + (known.empty() ? "none" : known) + ")");
        }
        (section == Section::Devices ? m_devices : m_services) = *v;
    }
    return true;
}

// Only the shape of the paths is checked; whether they lead anywhere is known when SessionResult
// reads them from the live scene.
bool ScenarioRunner::ParseReads(const Value::Record& r, std::string& error) {
    m_dataDirKey.clear();
    if (const Value* v = r.Find("data_dir")) {
        if (!IsText(v)) return Fail(error, "data_dir", "expected a folder name");
        m_dataDirKey = v->AsText();
    }
    m_endReads.clear();
    if (const Value* v = r.Find("read")) {
        if (IsText(v)) {
            m_endReads.push_back(v->AsText());
        } else if (v->GetKind() == Value::Kind::List) {
            for (const Value& p : v->AsList()) {
                if (!IsText(&p)) return Fail(error, "read", "expected field paths");
                m_endReads.push_back(p.AsText());
            }
        } else {
            return Fail(error, "read", "expected a field path or a list of them");
        }
    }
    return true;
}

bool ScenarioRunner::ParseSteps(const Value::Record& r, std::string& error) {
    m_steps.clear();
    if (const Value* v = r.Find("steps")) {
        if (v->GetKind() != Value::Kind::List) return Fail(error, "steps", "expected a list");
        // The index is the position in the file and travels with the step through the sort, so
        // messages point at what the author wrote.
        for (size_t i = 0; i < v->AsList().size(); ++i)
            if (!ParseStep(int(i), v->AsList()[i], error)) return false;
    }
    // Steps due together run in file order: a stable sort by time keeps it.
    std::stable_sort(m_steps.begin(), m_steps.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
    // The length checked is the duration, or without one the last step's time plus one frame.
    if (m_clock) {
        // The fake wall clock advances with the session's real time; it must stay in the calendar.
        double seconds = m_duration ? *m_duration : m_steps.empty() ? 0.0 : m_steps.back().at + 1.0 / m_fps;
        // Rounded up to whole seconds: a last step at 2 s at 60 fps ends at about 2.017 s and
        // counts as 3. Jumps made by "clock" steps are not counted; ApplyClock clamps those.
        double last = double(m_clock->startTicks) + std::ceil(seconds) * double(WallClock::TicksPerSecond);
        if (last > double(WallClock::MaxTicks))
            return Fail(error, "clock", "the session would run past the end of the calendar (9999-12-31)");
    }
    return true;
}

// Finds the verb first, since JSON keys may come in any order, then checks the options it allows,
// the time, its argument and its required options. Execute relies on these checks and reads the
// step without repeating them.
bool ScenarioRunner::ParseStep(int index, const Value& step, std::string& error) {
    std::string where = "steps[" + std::to_string(index) + "]";
    if (step.GetKind() != Value::Kind::Record) {
        error = where + ": a step must be an object";
        return false;
    }
    const Value::Record& r = step.AsRecord();
    std::string verb;
    for (const std::string& key : r.keys) {
        if (key == "at") continue;
        if (const VerbShape* shape = FindShape(key)) {
            if (!verb.empty()) {
                error = where + " (" + verb + "): a second verb \"" + key + "\"";
                return false;
            }
            verb = shape->verb;
        }
    }
    if (verb.empty()) {
        // The first key that is neither "at" nor a known option is what the author meant as a verb.
        std::string guess;
        // Options of the whole table are skipped, not those of one verb: {"at": 1, "on": {...},
        // "clik": "X"} names "clik" and not "on".
        for (const std::string& key : r.keys) {
            bool option = key == "at";
            for (const VerbShape& s : Shapes())
                for (const char* o : s.options)
                    option = option || key == o;
            if (!option) {
                guess = key;
                break;
            }
        }
        error = where + (guess.empty() ? ": no verb" : " (" + guess + "): unknown verb \"" + guess + "\"");
        return false;
    }
    where += " (" + verb + ")";
    // `where` already contains the verb here, so messages read like "steps[2] (set): needs a
    // "value"".
    auto fail = [&](const std::string& why) {
        error = where + ": " + why;
        return false;
    };
    // Cannot be null: `verb` was copied from an entry of the same table.
    const VerbShape& shape = *FindShape(verb);
    for (const std::string& key : r.keys) {
        if (key == "at" || key == verb) continue;
        bool allowed = false;
        for (const char* o : shape.options)
            allowed = allowed || key == o;
        if (!allowed) return fail("unknown option \"" + key + "\"");
    }
    const Value* at = r.Find("at");
    if (!at || !at->IsNumber() || !(at->AsNumber() >= 0) || !std::isfinite(at->AsNumber()))
        return fail("\"at\" must be a number of seconds >= 0");
    // Without a duration the session runs until its last step: a step far away would make it
    // run for ever (and its frame number would not fit a 64-bit integer).
    if (at->AsNumber() * m_fps > kMaxFrames)
        return fail("\"at\" " + at->Describe() + " s is past the longest session (" +
                    std::to_string(int64_t(kMaxFrames)) + " frames at " + Value(m_fps).Describe() + " fps)");
    // Present for certain, as the verb was found among this record's keys.
    const Value& arg = *r.Find(verb);
    // CheckSelector's reason is both the input and the target of `fail`, which works because the
    // full text is built before it is assigned.
    if (const Value* on = r.Find("on"); on && !FieldAccess::CheckSelector(*on, error)) return fail(error);
    if (verb == "read") {
        bool ok = IsText(&arg) || arg.GetKind() == Value::Kind::List;
        if (arg.GetKind() == Value::Kind::List)
            for (const Value& p : arg.AsList())
                ok = ok && IsText(&p);
        if (!ok) return fail("expected a field path or a list of them");
        if (const Value* as = r.Find("as"); as && !IsText(as)) return fail("\"as\" must be a text");
    } else if (verb == "load") {
        // Only the shape is checked; a scene that does not exist is recorded when the step runs.
        if (!IsText(&arg) && !(arg.GetKind() == Value::Kind::Int && arg.AsInt() >= 0))
            return fail("expected a scene name or index");
    } else if (verb == "app") {
        if (!IsText(&arg) || (arg.AsText() != "background" && arg.AsText() != "foreground" &&
                              arg.AsText() != "terminating" && arg.AsText() != "lowmemory"))
            return fail("expected \"background\", \"foreground\", \"terminating\" or \"lowmemory\"");
    } else if (verb == "clock") {
        bool ok = arg.GetKind() == Value::Kind::Record && !arg.AsRecord().keys.empty();
        if (ok)
            for (const std::string& k : arg.AsRecord().keys) {
                const Value* v = arg.AsRecord().Find(k);
                // An unknown unit returns at once to be named, while a bad number only clears `ok`
                // and gets the general message after the loop.
                if (k != "days" && k != "hours" && k != "minutes" && k != "seconds")
                    return fail("unknown key \"" + k + "\" (days, hours, minutes, seconds)");
                // Limits each unit before Execute turns the sum into 64-bit ticks. Three million
                // days is about 8,200 years, in either direction.
                ok = ok && v->IsNumber() && std::isfinite(v->AsNumber()) && std::fabs(v->AsNumber()) <= 3.0e6;
            }
        if (!ok) return fail("expected {\"days\": n, \"hours\": n, \"minutes\": n, \"seconds\": n} (any of them)");
    } else if (verb == "touch") {
        bool ok = arg.GetKind() == Value::Kind::List;
        if (ok)
            for (const Value& t : arg.AsList())
                ok = ok && t.GetKind() == Value::Kind::Record;
        if (!ok) return fail("expected a list of touches");
    } else if (verb == "aim") {
        if (!IsText(&arg) && !FieldAccess::CheckSelector(arg, error)) return fail(error);
        if (const Value* part = r.Find("part"); part && !IsText(part)) return fail("\"part\" must be a name");
    } else {
        // The verbs left over take a text as their argument; only the wording of the error
        // differs.
        if (!IsText(&arg))
            return fail(verb == "key"          ? "expected a key name"
                        : verb == "screenshot" ? "expected a file name"
                                               : "expected a field path");
    }
    // A second chain, for the options a verb cannot do without or whose type matters. It is
    // separate because some of these verbs shared the text check above.
    if (verb == "call") {
        if (const Value* args = r.Find("args"); args && args->GetKind() != Value::Kind::List)
            return fail("\"args\" must be a list");
    } else if (verb == "set" && !r.Find("value")) {
        return fail("needs a \"value\"");
    } else if (verb == "slide") {
        const Value* v = r.Find("value");
        if (!v || !v->IsNumber()) return fail("needs a number \"value\"");
    } else if (verb == "type") {
        const Value* t = r.Find("text");
        // Tests the kind rather than using IsText, so an empty text is allowed: typing nothing is
        // a valid step.
        if (!t || t->GetKind() != Value::Kind::Text) return fail("needs a \"text\"");
    } else if (verb == "key") {
        const Value* h = r.Find("hold");
        if (h && (!h->IsNumber() || !(h->AsNumber() >= 0))) return fail("\"hold\" must be seconds >= 0");
    }
    // The whole step is kept because Execute and the handlers read the options from it again.
    m_steps.push_back({index, at->AsNumber(), verb, step});
    return true;
}

// Adds to what the store already holds: keys the scenario does not name keep their values when the
// data folder is reused.
bool ScenarioRunner::WritePrefs(KeyValueStore& store, std::string& error) const {
    // One transaction: a session starts from all of its saved values or from none of them.
    if (!store.BeginBatch()) {
        error = "saved state: cannot start writing the prefs";
        return false;
    }
    for (const Pref& p : m_prefs) {
        // The casts lose no range, since ParsePrefs has checked both against the narrower types.
        bool ok = p.type == StoredType::Int     ? store.SetInt(p.key, int32_t(p.value.AsInt()))
                  : p.type == StoredType::Float ? store.SetFloat(p.key, float(p.value.AsNumber()))
                                                : store.SetString(p.key, p.value.AsText());
        if (!ok) {
            // Ends the batch without keeping it, so the values written before the failing one are
            // dropped too.
            store.EndBatch(false);
            error = "saved state: prefs." + p.key + " could not be written";
            return false;
        }
    }
    if (!store.EndBatch(true)) {
        error = "saved state: the prefs could not be written";
        return false;
    }
    return true;
}

// Absolute paths pass unchanged; "shots/a.png" lands in the session's data folder. That folder is
// chosen in OpenSession, so the answer depends on a session having been opened.
std::string ScenarioRunner::DataPath(const std::string& path) const {
    if (!path.empty() && path[0] == '/') return path;
    return m_dataFolder + "/" + path;
}

// Errors are collected for the result instead of ending the session, and they do not change Run's
// return code.
void ScenarioRunner::Record(const Step& step, const std::string& message) {
    m_errors.push_back(Value("steps[" + std::to_string(step.index) + "] (" + step.verb + "): " + message));
}

// Runs one step between frames. The lookups dereferenced without a test are those ParseStep has
// required.
void ScenarioRunner::Execute(const Step& step) {
    const Value::Record& r = step.body.AsRecord();
    const Value& arg = *r.Find(step.verb);
    const Value* on = r.Find("on");
    std::string error;
    if (step.verb == "call") {
        const Value* args = r.Find("args");
        if (!m_fields->Call(arg.AsText(), on, args ? args->AsList() : Value::List{}, error))
            Record(step, error);
    } else if (step.verb == "set") {
        if (!m_fields->Write(arg.AsText(), on, *r.Find("value"), error))
            Record(step, arg.AsText() + ": " + error);
    } else if (step.verb == "read") {
        const Value* as = r.Find("as");
        // An unnamed reading is filed under its place in the file, such as "steps[3]".
        std::string label = as ? as->AsText() : "steps[" + std::to_string(step.index) + "]";
        Value::List paths = arg.GetKind() == Value::Kind::List ? arg.AsList() : Value::List{arg};
        // Steps with the same "as" share one group: the earlier record is fetched, extended and
        // put back.
        Value group = m_readings.Find(label) ? *m_readings.Find(label) : Value(Value::Record{});
        for (const Value& p : paths) {
            Value out;
            if (!m_fields->Read(p.AsText(), on, out, error)) {
                Record(step, p.AsText() + ": " + error);
                // The path still gets an entry, an empty value, so a reader of the result finds it
                // beside the recorded error.
                out = Value();
            }
            group.AsRecord().Set(p.AsText(), std::move(out));
        }
        m_readings.Set(label, std::move(group));
    } else if (step.verb == "load") {
        bool ok = arg.GetKind() == Value::Kind::Int ? m_engine.LoadScene(int(arg.AsInt()))
                                                    : m_engine.LoadScene(arg.AsText());
        if (!ok) Record(step, "no scene " + arg.Describe());
    } else if (step.verb == "app") {
        // What the operating system does to a phone app, through the same path as SDL's events.
        const std::string& what = arg.AsText();
        if (what == "background") {
            // Both events are posted, in the order a phone sends them, because listeners may react
            // to either one.
            m_engine.PostAppEvent(AppEvent::WillEnterBackground);
            m_engine.PostAppEvent(AppEvent::DidEnterBackground);
        } else if (what == "foreground") {
            m_engine.PostAppEvent(AppEvent::WillEnterForeground);
            m_engine.PostAppEvent(AppEvent::DidEnterForeground);
        } else if (what == "terminating") {
            // PlayFrames looks at the app state after each step, so once the engine is terminating
            // the later steps are reported as not run.
            m_engine.PostAppEvent(AppEvent::Terminating);
        } else {
            m_engine.PostAppEvent(AppEvent::LowMemory);
        }
    } else if (step.verb == "clock") {
        // Moves the wall clock on (or back): the session's clock keeps running from there.
        double seconds = 0;
        // The units add up and may be negative: {"days": 1, "hours": -2} is 86400 - 7200 = 79200
        // s.
        const Value::Record& by = arg.AsRecord();
        if (const Value* v = by.Find("days")) seconds += v->AsNumber() * 86400.0;
        if (const Value* v = by.Find("hours")) seconds += v->AsNumber() * 3600.0;
        if (const Value* v = by.Find("minutes")) seconds += v->AsNumber() * 60.0;
        if (const Value* v = by.Find("seconds")) seconds += v->AsNumber();
        // Shifts accumulate, so two steps of one hour leave the clock two hours ahead.
        m_clockShift += int64_t(std::llround(seconds * double(WallClock::TicksPerSecond)));
        // Applied at once, so later steps of the same frame already see the new time.
        ApplyClock(m_currentNow);
    } else {
        auto it = m_handlers.find(step.verb);
        // Parsing accepts a verb that has a shape but no handler, so the gap is reported here and
        // the session continues.
        if (it == m_handlers.end()) {
            Record(step, "nothing handles \"" + step.verb + "\" in this build");
            return;
        }
        StepContext ctx{*this, step.index, step.verb, step.body};
        if (!it->second(ctx, error)) Record(step, error.empty() ? "failed" : error);
    }
}

// Does nothing when the session runs on the system clock. The time is computed afresh from start,
// shift and elapsed seconds on each call, so rounding does not build up over the frames.
void ScenarioRunner::ApplyClock(double now) {
    if (!m_runClock) return;
    int64_t ticks = m_runClock->startTicks + m_clockShift + int64_t(std::llround(now * double(WallClock::TicksPerSecond)));
    // Only the result is clamped, not the shift: after a jump past the end of the calendar, a step
    // back counts from the unclamped time.
    WallClock::SetFixed(std::clamp<int64_t>(ticks, 0, WallClock::MaxTicks), m_runClock->offsetMinutes);
}

// `result` is written only once frames have been played; the earlier returns leave it alone. A
// stopped session and one with unsaved progress still deliver it, and being stopped takes
// precedence in the return code.
int ScenarioRunner::Run(Value& result, std::string& error) {
    // Comes first because nothing is open yet, so a wrong scene needs no clean-up.
    const int sceneIndex = StartSceneIndex(error);
    if (sceneIndex < 0) return kBadFile;
    Session session;
    if (!OpenSession(session, error)) return kCouldNotStart;
    StartClock();
    // The sink writes into `session` by reference and must be removed before its lines are moved
    // or the session goes away. Lines logged while the store was opening come too early to be in
    // the result.
    session.sink = Log::AddSink([&lines = session.logLines](LogLevel, std::string_view line) {
        lines.push_back(Value(std::string(line)));
    });
    m_readings = {};
    m_errors.clear();
    // Before the hooks and the scene load, so the scene's first code already meets the requested
    // devices and services.
    if (!ApplySections(error)) {
        CloseSession(session);
        return kBadFile;
    }
    for (auto& hook : m_sessionStart) hook(*this);
    if (!m_engine.LoadSceneNow(sceneIndex)) {
        CloseSession(session);
        error = "the start scene " + m_engine.sceneList()[size_t(sceneIndex)].name + " could not be loaded";
        return kCouldNotStart;
    }
    bool stopped = false;
    const int64_t frames = PlayFrames(stopped);
    // Has to precede CloseSession, since it reads the open store.
    result = SessionResult(session, frames);
    CloseSession(session);
    if (stopped) {
        error = "stopped by a signal after " + std::to_string(frames) + " frames; the store was closed";
        return kStopped;
    }
    // OpenAndInstall cleared this count at the start, so it covers this session alone.
    if (PlayerPrefs::UnsavedWrites() > 0) {
        error = "progress was not saved: " + PlayerPrefs::FirstUnsaved() + " (" +
                std::to_string(PlayerPrefs::UnsavedWrites()) + " writes or events not kept)";
        return kNotSaved;
    }
    return kRan;
}

int ScenarioRunner::StartSceneIndex(std::string& error) const {
    int sceneIndex = -1;
    if (m_scene.GetKind() == Value::Kind::Int) {
        // Compared as 64-bit before narrowing, so a huge index cannot wrap round to a valid one.
        if (m_scene.AsInt() < int64_t(m_engine.sceneList().size())) sceneIndex = int(m_scene.AsInt());
    } else {
        sceneIndex = m_engine.FindSceneIndex(m_scene.AsText());
    }
    if (sceneIndex < 0)
        error = "scene: there is no scene " + m_scene.Describe() + " (the game has " +
                std::to_string(m_engine.sceneList().size()) + ")";
    return sceneIndex;
}

// Uses the scenario's "data_dir", then the runner's default folder, then a new temporary one. On
// failure it releases what it had opened, so Run returns without calling CloseSession.
bool ScenarioRunner::OpenSession(Session& session, std::string& error) {
    // The data folder and the saved state.
    m_dataFolder = !m_dataDirKey.empty() ? m_dataDirKey : m_defaultDataFolder;
    std::error_code ec;
    if (m_dataFolder.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "sniper-session-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in the string itself, which afterwards
        // holds the real path.
        if (!mkdtemp(pattern.data())) {
            error = "cannot make a temporary data folder";
            return false;
        }
        m_dataFolder = pattern;
        // Marks the folder for deletion in CloseSession; a folder that was named is kept for later
        // sessions.
        session.temporary = true;
    } else {
        std::filesystem::create_directories(m_dataFolder, ec);
        // Made absolute so that DataPath does not depend on the working directory.
        m_dataFolder = std::filesystem::absolute(m_dataFolder, ec).string();
    }
    // Must come before OpenAndInstall, which asks AppPaths where the store file is.
    AppPaths::SetDataFolder(m_dataFolder);
    session.store = GameStore::OpenAndInstall(error);
    if (!session.store) {
        CloseSession(session);
        error = "saved state: " + error;
        return false;
    }
    if (!WritePrefs(*session.store, error)) {
        CloseSession(session);
        return false;
    }
    if (m_seed) Random::Seed(*m_seed);
    return true;
}

// Copes with a half-opened session: a sink of -1 and a null store are passed over.
void ScenarioRunner::CloseSession(Session& session) {
    if (session.sink >= 0) Log::RemoveSink(session.sink);
    session.sink = -1;
    // PlayerPrefs refers to the store through a raw pointer, so it lets go before the store is
    // destroyed. The store in turn is closed before its folder is removed.
    GameStore::Uninstall();
    session.store.reset();
    AppPaths::SetDataFolder("");
    if (m_runClock) WallClock::UseSystemClock();
    std::error_code ec;
    // A failed removal is ignored: the error code only keeps it from throwing.
    if (session.temporary) std::filesystem::remove_all(m_dataFolder, ec);
}

void ScenarioRunner::StartClock() {
    // Without a clock in the file the session runs on the system clock until a step moves it: then
    // the clock is fixed where the system clock was at the start.
    m_runClock = m_clock;
    m_clockShift = 0;
    m_currentNow = 0;
    bool clockStep = false;
    for (const Step& st : m_steps) clockStep = clockStep || st.verb == "clock";
    // A "clock" step anywhere fixes the clock from the first frame, not from that step on. With a
    // one-hour step at 10 s, the clock then shows the start plus 1 h 10 s.
    if (!m_runClock && clockStep) m_runClock = Clock{WallClock::Now(), WallClock::UtcOffsetMinutes()};
    ApplyClock(0);
}

// Devices are applied before services, each in file order, and the first refused value ends the
// run.
bool ScenarioRunner::ApplySections(std::string& error) {
    for (Section section : {Section::Devices, Section::Services}) {
        const Value::Record& given = (section == Section::Devices ? m_devices : m_services).AsRecord();
        for (size_t i = 0; i < given.keys.size(); ++i) {
            auto it = m_declared[int(section)].find(given.keys[i]);
            std::string why;
            // The function is called inside the condition: an undeclared key is passed over, and
            // an accepted one moves on to the next.
            if (it == m_declared[int(section)].end() || it->second(given.values[i], why)) continue;
            error = std::string(section == Section::Devices ? "devices." : "services.") + given.keys[i] + ": " + why;
            return false;
        }
    }
    return true;
}

// Returns the number of frames that really ran, which is smaller than planned after a stop or a
// termination.
int64_t ScenarioRunner::PlayFrames(bool& stopped) {
    int64_t frames = 0;
    if (m_duration) {
        // At 60 fps, 1.5 s gives frames 0 to 89, so a step at exactly 1.5 s is not run. The
        // allowance keeps a product just above a whole number from adding a frame.
        frames = int64_t(std::ceil(*m_duration * m_fps - kTimeEpsilon));
    } else if (!m_steps.empty()) {
        // With the last step at 1.5 s and 60 fps this is 90 + 1 = 91 frames, because the step runs
        // at the start of frame 90.
        frames = int64_t(std::floor(m_steps.back().at * m_fps + kTimeEpsilon)) + 1; // until the last step ran
    }
    size_t next = 0;
    stopped = false;
    for (int64_t k = 0; k < frames; ++k) {
        // Asked once a frame, before its steps, so a stop falls between whole frames.
        if (StopSignal::Requested()) {
            stopped = true;
            frames = k;
            break;
        }
        // Computed from the frame number instead of summed, so a long session does not drift.
        double now = double(k) / m_fps;
        m_currentNow = now;
        // Set before the steps, which therefore see the wall-clock time of their own frame.
        ApplyClock(now);
        // The state is tested again for each step, so a step due in the same frame after
        // "terminating" is not executed.
        while (next < m_steps.size() && m_steps[next].at <= now + kTimeEpsilon && !m_engine.appState().terminating())
            Execute(m_steps[next++]);
        // The system ended the app: no frame runs after it.
        if (m_engine.appState().terminating()) {
            // Frame k had its steps but was not run, so it is not counted.
            frames = k;
            break;
        }
        m_engine.Frame(1.0 / m_fps);
    }
    const bool terminated = m_engine.appState().terminating();
    // Whatever is left gets an error with its cause, so a step cannot go missing from the result
    // unnoticed.
    for (; next < m_steps.size(); ++next)
        Record(m_steps[next], stopped      ? std::string("not run: the session was stopped")
                              : terminated ? std::string("not run: the app was terminated")
                                           : "not run: at " + Value(m_steps[next].at).Describe() +
                                                 " s is after the end of the session");
    return frames;
}

// Must run while the scene is live and the store open. The end reads come first because their
// failures still have to reach the error list copied out below.
Value ScenarioRunner::SessionResult(Session& session, int64_t frames) {
    Value::Record end;
    for (const std::string& path : m_endReads) {
        Value out;
        std::string why;
        if (!m_fields->Read(path, nullptr, out, why)) {
            m_errors.push_back(Value("read " + path + ": " + why));
            out = Value();
        }
        end.Set(path, std::move(out));
    }

    Value::Record prefs;
    // Taken from the store, so it shows what the game saved as well as the scenario's own values.
    // The typed form, such as {"int": 5}, is one ParsePrefs accepts, so it can serve as "prefs" of
    // another scenario.
    for (const StoredEntry& e : session.store->All()) {
        Value::Record typed;
        if (e.type == StoredType::Int) typed.Set("int", Value(int64_t(e.intValue)));
        if (e.type == StoredType::Float) typed.Set("float", Value(ShortestFloat(e.floatValue)));
        if (e.type == StoredType::Text) typed.Set("text", Value(e.textValue));
        prefs.Set(e.key, Value(std::move(typed)));
    }
    // The log ends here: what follows only reads the session back.
    Log::RemoveSink(session.sink);
    // Tells CloseSession that the sink is already gone.
    session.sink = -1;

    Value::Record scene;
    scene.Set("index", Value(m_engine.activeScene().buildIndex()));
    scene.Set("name", Value(m_engine.activeScene().name()));
    Value::Record time;
    // Frames over frame rate, so 90 frames at 60 fps are 1.5 s however long the machine took.
    time.Set("real", Value(double(frames) / m_fps));
    // The game clock sums float frame times: report it at float precision.
    time.Set("game", Value(ShortestFloat(Time::time())));
    time.Set("frames", Value(frames));
    time.Set("time_scale", Value(ShortestFloat(Time::timeScale())));
    Value::Record out;
    out.Set("scene", Value(std::move(scene)));
    out.Set("time", Value(std::move(time)));
    out.Set("prefs", Value(std::move(prefs)));
    // Moved out, which is allowed because the sink that appended to these lines was removed above.
    out.Set("log", Value(std::move(session.logLines)));
    out.Set("readings", Value(m_readings));
    out.Set("end", Value(std::move(end)));
    out.Set("errors", Value(m_errors));
    return Value(std::move(out));
}

} // namespace engine
