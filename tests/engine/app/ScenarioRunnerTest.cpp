/*
 * Runs ScenarioRunner against a toy scene and checks which sessions it accepts, when their steps
 * fire and what it reports. JSON text becomes a Value, Parse turns that into a session or refuses
 * it with a message, and Run plays it on the fixture's engine and fills a result record. A step
 * that fails while the session runs adds an entry to the result's "errors" list and the run still
 * ends with kRan, whereas a faulty file fails in Parse or comes back from Run as kBadFile. Results
 * are mostly compared as compact JSON text, so key order and number format are checked too.
 */
#include "ToyComponents.h"

#include "engine/app/ScenarioRunner.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

/// A fresh engine whose only scene is the toy range.
struct RunnerFixture : ::testing::Test {
    // One engine per test: gtest builds a new fixture for each TEST_F, so no scene state passes
    // from one test to the next. Runners keep working on this engine, so it has to outlive them.
    Engine engine;
    RunnerFixture() {
        // Step paths such as ToyReferee.volume begin with a type name, so the types must be
        // registered before a session runs. The constructor runs for each test, so this call has
        // to bear being repeated within one process.
        toy::RegisterToyTypes();
        SceneLoader loader(SNIPER_SOURCE_DIR "/tests/scenarios/toy");
        engine.SetSceneList({{"Range", loader.Builder("scenes/range.json")}});
    }
    /// Parses and runs; returns the result, failing the test on a bad file.
    Value Play(const std::string& text) {
        // The checks here are EXPECT, not ASSERT, because ASSERT macros return void and this
        // function returns a Value. After a failed check the code therefore goes on, and the
        // caller gets whatever result holds by then.
        Value doc, result;
        std::string error;
        EXPECT_TRUE(ParseJson(text, doc, error)) << error;
        ScenarioRunner runner(engine);
        EXPECT_TRUE(runner.Parse(doc, error)) << error;
        EXPECT_EQ(runner.Run(result, error), ScenarioRunner::kRan) << error;
        return result;
    }
    // An indent of -1 writes everything on one line without spaces, the form the expected strings
    // are written in.
    static std::string Json(const Value& v) { return WriteJson(v, -1); }
    // The key must be present, as the result of Find is dereferenced directly. The reference
    // points into v, so v has to stay alive while it is used.
    static const Value& At(const Value& v, const std::string& key) { return *v.AsRecord().Find(key); }
};

} // namespace

TEST_F(RunnerFixture, AStepRunsAtTheFirstFrameWhoseTimeIsAtLeastAt) {
    // At 10 fps frame k starts at k/10 s: 0.3 is frame 3 (the 4th), 0.31 is frame 4. The engine's
    // frame counter reads k + 1 inside frame k, and a call before the frame sees the previous value.
    Value r = Play(R"({"fps": 10, "duration": 1, "steps": [
        {"at": 0.3, "call": "ToyReferee.Kill"},
        {"at": 0.3, "read": "ToyReferee.lastCallFrame", "as": "a"},
        {"at": 0.31, "call": "ToyReferee.Kill"},
        {"at": 0.31, "read": "ToyReferee.lastCallFrame", "as": "b"},
        {"at": 0, "read": "ToyReferee.totalKilled", "as": "start"}]})");
    // Readings are keyed by the step's "as" name, then by path, in the order the steps ran:
    // "start" comes first because it is due at 0, though it is last in the file. The calls run
    // before frames 3 and 4 have begun, so the counter still shows 3 and 4, not 4 and 5.
    EXPECT_EQ(Json(At(r, "readings")),
              R"({"start":{"ToyReferee.totalKilled":0},)"
              R"("a":{"ToyReferee.lastCallFrame":3},"b":{"ToyReferee.lastCallFrame":4}})");
    // A duration of 1 s at 10 fps gives 10 frames.
    EXPECT_EQ(Json(At(At(r, "time"), "frames")), "10");
}

// The first step in the file is due at 0.05 and so runs after the ones at 0.02. Among the steps at
// 0.02 file order decides: the two sets come before the "same-frame" read, which must already see
// their values.
TEST_F(RunnerFixture, StepsDueTogetherRunInFileOrderAndSetReadRoundTrips) {
    Value r = Play(R"({"duration": 0.1, "steps": [
        {"at": 0.05, "read": ["ToyReferee.levels[0].title", "ToyReferee.volume"], "as": "after"},
        {"at": 0.02, "set": "ToyReferee.levels[0].title", "value": "Dusk"},
        {"at": 0.02, "set": "ToyReferee.volume", "value": 0.3},
        {"at": 0.02, "read": ["ToyReferee.levels[0].title", "ToyReferee.volume"], "as": "same-frame"},
        {"at": 0.02, "set": "ToyReferee.killsText.text", "value": "hello"},
        {"at": 0.02, "set": "ToyReferee.panels[1].active", "value": true},
        {"at": 0.05, "read": ["ToyReferee.killsText.text", "ToyReferee.panels[1].active", "ToyReferee.levels[0].quarry"], "as": "refs"}]})");
    // "after" precedes "refs" because both are due at 0.05 and "after" is earlier in the file. The
    // volume comes back as 0.3 exactly, with no rounding digits, and the quarry, a reference, is
    // written as the name of the object it points to.
    EXPECT_EQ(
        Json(At(r, "readings")),
        R"({"same-frame":{"ToyReferee.levels[0].title":"Dusk","ToyReferee.volume":0.3},)"
        R"("after":{"ToyReferee.levels[0].title":"Dusk","ToyReferee.volume":0.3},)"
        R"("refs":{"ToyReferee.killsText.text":"hello","ToyReferee.panels[1].active":true,"ToyReferee.levels[0].quarry":"Target"}})");
    EXPECT_EQ(Json(At(r, "errors")), "[]");
}

// Each way a step can fail at run time is put into one session, to show that a failure is recorded
// and the later steps still get their turn.
TEST_F(RunnerFixture, MissingPathsAndRefusedValuesAreErrorEntries) {
    Value r = Play(R"({"duration": 0.1, "steps": [
        {"at": 0, "read": ["ToyReferee.levels[9].title", "NoSuchType.x", "ToyReferee.killsText.nope",
                           "ToyReferee.volume[0]", "ToyReferee..x"]},
        {"at": 0, "set": "ToyReferee.levels[0].timer", "value": "soon"},
        {"at": 0, "call": "ToyReferee.Fly"},
        {"at": 0, "call": "ToyReferee.AddKills", "args": ["many"]},
        {"at": 0, "load": "Nowhere"},
        {"at": 5, "call": "ToyReferee.Kill"}]})");
    const Value::List& errors = At(r, "errors").AsList();
    // Ten entries: the read step gives one for each of its five paths, and the set, the two calls,
    // the load and the step due at 5 s, past the 0.1 s duration, give one each.
    ASSERT_EQ(errors.size(), 10u) << Json(At(r, "errors"));
    // Each phrase has to occur in some entry, in whichever position. Entries name their step by
    // its zero-based place in the file, so the refused "soon" is steps[1] and the call with "many"
    // is steps[3].
    for (const char* words :
         {"out of range", "unknown component type NoSuchType", "no field nope", "not a list", "empty step",
          "steps[1] (set)", "no operation Fly", "steps[3] (call)", "no scene", "after the end"}) {
        bool found = false;
        for (const Value& e : errors)
            found = found || e.AsText().find(words) != std::string::npos;
        EXPECT_TRUE(found) << words;
    }
    // A read without "as" is filed under its step's name. Paths that fail stay in the reading as
    // null, so a reader of the result finds every key that was asked for.
    EXPECT_EQ(Json(At(At(r, "readings"), "steps[0]")),
              R"({"ToyReferee.levels[9].title":null,"NoSuchType.x":null,"ToyReferee.killsText.nope":null,)"
              R"("ToyReferee.volume[0]":null,"ToyReferee..x":null})");
}

// Each row pairs a file with words its error must contain. Parse has to find these faults by
// itself, before a scene is loaded or a step runs, and say where they are. In the rows, 3000000000
// is above the 32-bit limit of 2147483647, and February 30 is no date.
TEST_F(RunnerFixture, BadFilesAreRefusedNamingTheKeyOrStep) {
    const std::vector<std::pair<const char*, const char*>> rows = {
        {R"({"sceen": 0})", "unknown key \"sceen\""},
        {R"({"prefs": {"A": 3000000000}})", "prefs.A"},
        {R"({"prefs": {"A": {"double": 1}}})", "prefs.A"},
        {R"({"fps": 0})", "fps"},
        {R"({"clock": {"start": "2026-02-30T10:00:00"}})", "clock.start"},
        {R"({"steps": [{"at": 1, "call": "A.B"}, {"at": 1, "jump": "x"}]})", "steps[1] (jump)"},
        {R"({"steps": [{"at": 1}]})", "steps[0]: no verb"},
        {R"({"steps": [{"at": 1, "press": "A.b", "call": "A.c"}]})", "steps[0] (press): a second verb"},
        {R"({"steps": [{"press": "A.b"}]})", "steps[0] (press): \"at\""},
        {R"({"steps": [{"at": 1, "slide": "A.b"}]})", "steps[0] (slide): needs a number"},
        {R"({"steps": [{"at": 1, "set": "A.b", "valeu": 1}]})", "steps[0] (set): unknown option \"valeu\""},
        {R"({"steps": [{"at": 1, "call": "A.b", "on": {"type": "T", "nth": -1}}]})", "steps[0] (call)"},
        {R"({"steps": [{"at": 1, "clock": {"weeks": 1}}]})", "steps[0] (clock): unknown key \"weeks\""},
        {R"({"steps": [{"at": 1, "clock": {"days": "one"}}]})", "steps[0] (clock)"},
        {R"({"steps": [{"at": 1, "clock": 3}]})", "steps[0] (clock)"},
        // Sessions that would never end: a far step with no duration; a step whose frame number
        // leaves the 64-bit range; a fake clock run past the calendar's end.
        {R"({"fps": 10000, "clock": {"start": "2024-01-01T00:00:00"}, "steps": [{"at": 1e12, "call": "A.b"}]})",
         "steps[0] (call): \"at\""},
        {R"({"fps": 10000, "steps": [{"at": 1e300, "call": "A.b"}]})", "longest session"},
        {R"({"fps": 10000, "clock": {"start": "9999-12-31T23:59:00"}, "duration": 100})", "clock"},
    };
    // Document, error text and runner are new for each row, so a message left by one row cannot
    // satisfy the next.
    for (const auto& [text, words] : rows) {
        SCOPED_TRACE(text);
        Value doc;
        std::string error;
        // Every row is well-formed JSON, so the refusal has to come from the runner and not from
        // the JSON parser.
        ASSERT_TRUE(ParseJson(text, doc, error)) << error;
        ScenarioRunner runner(engine);
        EXPECT_FALSE(runner.Parse(doc, error));
        EXPECT_NE(error.find(words), std::string::npos) << error;
    }
    // A scene that is not in the list is a bad file too, found when the session starts.
    Value doc, result;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"scene": "Moon"})", doc, error));
    ScenarioRunner runner(engine);
    // Parse accepts an unknown scene name. The name is only looked up in the engine's scene list
    // when Run starts, which then returns kBadFile instead of an entry in "errors".
    ASSERT_TRUE(runner.Parse(doc, error));
    EXPECT_EQ(runner.Run(result, error), ScenarioRunner::kBadFile);
    EXPECT_NE(error.find("scene"), std::string::npos);
}

// RegisterVerb takes only names the runner already knows as open to registration. "jump" is not
// one of them, and "call" is refused because the runner handles it itself.
TEST_F(RunnerFixture, RegisteredVerbsGetTheirStepAndUndocumentedOnesAreRefused) {
    ScenarioRunner runner(engine);
    std::vector<std::string> pressed;
    EXPECT_FALSE(
        runner.RegisterVerb("jump", [](ScenarioRunner::StepContext&, std::string&) { return true; }));
    EXPECT_FALSE(
        runner.RegisterVerb("call", [](ScenarioRunner::StepContext&, std::string&) { return true; }));
    // A handler reports failure by filling error and returning false. The runner puts the step's
    // name in front of that text and adds it to "errors", and the session carries on.
    ASSERT_TRUE(runner.RegisterVerb("press", [&](ScenarioRunner::StepContext& s, std::string& error) {
        // Neither step has an "on" option, so the path alone picks the target. ToyReferee.volume
        // is a plain number, which makes ResolveObject fail and set the error.
        Object* target = s.runner.fields().ResolveObject(s.Get("press")->AsText(), s.Get("on"), error);
        if (!target) return false;
        // The cast result is used unchecked, so the path must lead to a GameObject, as panels[1]
        // does.
        pressed.push_back(dynamic_cast<GameObject*>(target)->name());
        return true;
    }));
    Value doc, result;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"duration": 0.1, "steps": [{"at": 0, "press": "ToyReferee.panels[1]"},
                                                      {"at": 0, "press": "ToyReferee.volume"}]})",
                          doc, error));
    ASSERT_TRUE(runner.Parse(doc, error)) << error;
    ASSERT_EQ(runner.Run(result, error), ScenarioRunner::kRan);
    // "Failed" is the name of the panel object and not a status. The second step adds nothing,
    // since its handler returned before the push.
    EXPECT_EQ(pressed, std::vector<std::string>{"Failed"});
    EXPECT_EQ(WriteJson(At(result, "errors"), -1),
              R"(["steps[1] (press): 'ToyReferee.volume' is not a reference"])");
}

TEST_F(RunnerFixture, ClockStepsMoveTheWallClockOnOrBackAndItKeepsRunning) {
    // A registered verb notes the wall clock when it runs: after a clock step in the same frame, and
    // in later frames.
    struct Row {
        const char* what;
        const char* clock; // the file's clock key, or none
    } rows[] = {{"the file's clock", R"("clock": {"start": "2026-03-01T09:30:00"},)"}, {"the system clock", ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Filled by the handler below through a reference, in step order: a at 0, b and c half a
        // second apart, d in the same frame as c.
        std::vector<int64_t> seen;
        Value doc, result;
        std::string error;
        // The clock text brings its own trailing comma, so the document is valid JSON with or
        // without it. No duration is given, and the session still has to last until the steps at
        // 1.0 have run.
        ASSERT_TRUE(ParseJson(std::string("{") + row.clock + R"( "fps": 10, "steps": [
            {"at": 0, "press": "a"},
            {"at": 0.5, "clock": {"days": 1.5}}, {"at": 0.5, "press": "b"},
            {"at": 1.0, "press": "c"},
            {"at": 1.0, "clock": {"days": -3, "hours": 1}}, {"at": 1.0, "press": "d"}]})",
                              doc, error))
            << error;
        ScenarioRunner runner(engine);
        runner.RegisterVerb("press", [&seen](ScenarioRunner::StepContext&, std::string&) {
            seen.push_back(WallClock::Now());
            return true;
        });
        ASSERT_TRUE(runner.Parse(doc, error)) << error;
        ASSERT_EQ(runner.Run(result, error), ScenarioRunner::kRan) << error;
        EXPECT_EQ(Json(At(result, "errors")), "[]");
        ASSERT_EQ(seen.size(), 4u);
        const double day = double(WallClock::TicksPerDay);
        // From a to b the clock gains the 1.5 days of the step and the 0.5 s of session time
        // between them, which is 0.5 / 86400 of a day. Subtracting the integer ticks before
        // converting to double keeps the difference exact.
        EXPECT_NEAR(double(seen[1] - seen[0]) / day, 1.5 + 0.5 / 86400, 1e-6) << "moved on, plus half a second";
        // Five frames at 10 fps are 0.5 s. The tolerance is a microsecond for the system clock row
        // as well, so the clock has to follow session time during a run and not the real time the
        // test takes.
        EXPECT_NEAR(double(seen[2] - seen[1]) / WallClock::TicksPerSecond, 0.5, 1e-6) << "it keeps running";
        // Both happen in the same frame, so only the step counts: -3 days plus 1 hour, about
        // -2.958 days.
        EXPECT_NEAR(double(seen[3] - seen[2]) / day, -3 + 1.0 / 24, 1e-9) << "and can be set back";
        // A clock left fixed would also spoil the second row, which has to start from the system
        // clock.
        EXPECT_FALSE(WallClock::IsFixed()) << "the system clock is back after the session";
    }
}

// Positions and rotations are read in world space, so the parent group's placement has to be
// included in the target's values.
TEST_F(RunnerFixture, ObjectsReadTheirWorldPositionAndRotation) {
    // Target 2 stands 2 m ahead of its group, which sits at x = 1 turned a quarter to the right.
    Value r = Play(R"({"duration": 0.1, "steps": [
        {"at": 0, "read": ["ToyPerson.position", "ToyPerson.rotation"], "on": {"path": "People/Target 2"}, "as": "t2"},
        {"at": 0, "read": ["ToyReferee.killsText.position"], "as": "label"},
        {"at": 0, "set": "ToyPerson.position", "value": [0, 0, 0], "on": {"path": "People/Target 2"}}]})");
    const Value& t2 = At(At(r, "readings"), "t2");
    const Value::List& pos = At(t2, "ToyPerson.position").AsList();
    const Value::List& rot = At(t2, "ToyPerson.rotation").AsList();
    ASSERT_EQ(pos.size(), 3u);
    ASSERT_EQ(rot.size(), 3u);
    // Turned a quarter to the right, the group's forward axis points along +x. The 2 m ahead
    // therefore add to the group's x: 1 + 2 = 3, with z at 0. The rotation is in degrees about x,
    // y and z.
    const float want[3] = {3, 0, 0}, wantRot[3] = {0, 90, 0};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(pos[i].AsNumber(), want[i], 1e-4) << i;
        EXPECT_NEAR(rot[i].AsNumber(), wantRot[i], 1e-3) << i;
    }
    EXPECT_EQ(Json(At(At(r, "readings"), "label")), R"({"ToyReferee.killsText.position":[0.0,0.0,0.0]})");
    // Read only: a script cannot move an object by its position.
    ASSERT_EQ(At(r, "errors").AsList().size(), 1u) << Json(At(r, "errors"));
    EXPECT_NE(At(r, "errors").AsList()[0].AsText().find("read only"), std::string::npos);
}

TEST_F(RunnerFixture, DevicesAndServicesTakeOnlyDeclaredKeys) {
    std::vector<std::string> applied;
    // Builds a new runner for each row with one declared service key and no device keys. The
    // handler keeps a reference to applied, so the list must outlive the runner.
    auto runner = [&] {
        auto r = std::make_unique<ScenarioRunner>(engine);
        r->DeclareKey(ScenarioRunner::Section::Services, "ready", [&](const Value& v, std::string& e) {
            // The comma expression sets the error text first and then returns false.
            if (v.GetKind() != Value::Kind::Bool) return e = "expected true or false", false;
            applied.push_back("ready=" + Json(v));
            return true;
        });
        return r;
    };
    // An undeclared key is refused by Parse, which also lists the declared ones. The value of a
    // declared key is judged by its handler, and that is called only in Run, so the number 3
    // passes Parse and fails later. An empty string means no error is expected at that stage.
    struct Row {
        std::string doc, parseError, runError;
    } rows[] = {
        {R"({"duration": 0.1, "services": {"ready": true}})", "", ""},
        {R"({"duration": 0.1, "services": {"redy": true}})", "services: unknown key \"redy\" (known: ready)", ""},
        {R"({"duration": 0.1, "devices": {"gyroscope": true}})", "devices: unknown key \"gyroscope\" (known: none)", ""},
        {R"({"duration": 0.1, "services": {"ready": 3}})", "", "services.ready: expected true or false"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.doc);
        applied.clear();
        Value doc, result;
        std::string error;
        ASSERT_TRUE(ParseJson(row.doc, doc, error)) << error;
        auto r = runner();
        const bool parsed = r->Parse(doc, error);
        EXPECT_EQ(parsed, row.parseError.empty());
        if (!parsed) {
            EXPECT_NE(error.find(row.parseError), std::string::npos) << error;
            continue;
        }
        const int code = r->Run(result, error);
        if (row.runError.empty()) {
            EXPECT_EQ(code, ScenarioRunner::kRan) << error;
            // The handler has run exactly once, with the value from the file.
            EXPECT_EQ(applied, std::vector<std::string>{"ready=true"});
        } else {
            EXPECT_EQ(code, ScenarioRunner::kBadFile);
            // The handler supplies only the reason; the runner puts the section and key in front
            // of it.
            EXPECT_EQ(error, row.runError);
        }
    }
}

namespace {
// A store whose writes of one key fail, as a full disk or a lost file would make them.
class RefusingStore final : public KeyValueStore {
public:
    std::string refused;
    int commits = 0, rollbacks = 0;
    // The getters answer as a store with nothing in it would. The test looks only at what the
    // setters and the batch calls report.
    int32_t GetInt(const std::string&) const override { return 0; }
    float GetFloat(const std::string&) const override { return 0; }
    std::string GetString(const std::string&) const override { return {}; }
    bool HasKey(const std::string&) const override { return false; }
    bool SetInt(const std::string& key, int32_t) override { return key != refused; }
    bool SetFloat(const std::string& key, float) override { return key != refused; }
    bool SetString(const std::string& key, const std::string&) override { return key != refused; }
    std::vector<StoredEntry> All() const override { return {}; }
    const std::string& path() const override { return m_path; }
    bool BeginBatch() override { return true; }
    // Counts how each batch ended, so the test can tell a commit from a rollback. The conditional
    // yields the counter itself, which is why it can be incremented. Only a commit reports
    // success.
    bool EndBatch(bool commit) override {
        (commit ? commits : rollbacks)++;
        return commit;
    }

private:
    // Held as a member because path() returns a reference.
    std::string m_path = ":refusing:";
};
} // namespace

TEST_F(RunnerFixture, PrefsThatCannotBeWrittenStopTheSessionBeforeItStarts) {
    Value doc;
    std::string error;
    // A whole number, a fraction and a text, one for each kind of value the store can set.
    ASSERT_TRUE(ParseJson(R"({"prefs": {"TotalCash": 5, "Sound": 0.5, "PlayerName": "Ann"}})", doc, error));
    ScenarioRunner runner(engine);
    ASSERT_TRUE(runner.Parse(doc, error)) << error;
    RefusingStore store;
    store.refused = "Sound";
    // Writes the prefs straight to the given store without running a session, so the refusal can
    // be tested alone.
    EXPECT_FALSE(runner.WritePrefsForTest(store, error));
    EXPECT_NE(error.find("prefs.Sound"), std::string::npos) << error;
    EXPECT_EQ(store.rollbacks, 1) << "the values written before the failure are dropped with it";
    store.refused.clear();
    EXPECT_TRUE(runner.WritePrefsForTest(store, error)) << error;
    // Still one after two attempts, so the refused batch was never committed.
    EXPECT_EQ(store.commits, 1);
}
