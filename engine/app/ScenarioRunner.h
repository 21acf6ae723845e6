#pragma once
#include "engine/app/FieldAccess.h"
#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/KeyValueStore.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Plays a scripted session (docs/scenario-format.md) on an engine whose scene list is set:
/// saved values written before start, seed, frame rate, a fake wall clock, timed steps, and a
/// result with the final saved state, the log lines and the readings.
///
/// Steps `call`, `set`, `read`, `load` and `clock` are built in. The player's verbs (`press`, `slide`,
/// `type`, `key`, `controller`, `touch`, `aim`, `screenshot`) are handled by the modules that know widgets,
/// input, the view and rendering; they register here. A documented verb with no handler records
/// an error and the session goes on.
class ScenarioRunner {
public:
    /// What a verb handler gets: the whole step (a record: "at", the verb key and its options).
    struct StepContext {
        ScenarioRunner& runner;
        int index;
        const std::string& verb;
        const Value& step;
        /// The step's option, or nullptr.
        const Value* Get(const std::string& key) const { return step.AsRecord().Find(key); }
    };
    /// Returns false with a reason to record an error; the session continues either way.
    using VerbHandler = std::function<bool(StepContext& step, std::string& error)>;

    /// Exit codes of a run: the session ran; the file is bad; the session could not start.
    static constexpr int kRan = 0;
    static constexpr int kCouldNotStart = 1;
    static constexpr int kBadFile = 2;
    /// A stop was asked for (SIGINT or SIGTERM through StopSignal): the session ended at the start
    /// of the next frame with the store closed; `result` is filled as far as the session went.
    static constexpr int kStopped = 3;
    /// The session ran, but the store did not keep some of its writes (a full or failing disk, a
    /// store opened read-only): `result` is filled and `error` names the first write not kept.
    static constexpr int kNotSaved = 4;

    /// Every verb of the format, built in or not.
    static const std::vector<std::string>& Verbs();

    /// `engine` must have its scene list; `assetFolder` names templates in written values ("" for none).
    explicit ScenarioRunner(Engine& engine, std::string assetFolder = "");
    ~ScenarioRunner();

    /// Handles a player verb. False (and nothing registered) for a built-in or unknown verb.
    bool RegisterVerb(const std::string& verb, VerbHandler handler);
    /// Called once per run after the prefs and the seed are in place and before the start scene
    /// loads: where modules apply `devices` and `services`. Several may be added; they run in order.
    void AddSessionStart(std::function<void(ScenarioRunner&)> hook) { m_sessionStart.push_back(std::move(hook)); }

    /// The two sections of a session that modules read: device abilities and stand-in services.
    enum class Section { Devices, Services };
    /// Sets a key's value up; false with a reason refuses it (the file is then bad).
    using KeyApply = std::function<bool(const Value& value, std::string& error)>;
    /// A module declares each key of `devices` or `services` it reads. As a session starts, after
    /// the prefs and the seed and before the start scene loads, `apply` gets the key's value when
    /// the file gives one. A key no module declared makes the file bad (Parse names it), so a
    /// misspelt key never passes silently. Declare before Parse.
    void DeclareKey(Section section, const std::string& key, KeyApply apply);

    /// Reads and checks a scenario; false with a message naming the key or the step (index and verb).
    bool Parse(const Value& document, std::string& error);
    bool ParseFile(const std::string& path, std::string& error);

    /// Where the store goes when the scenario names no "data_dir"; empty: a fresh temporary folder
    /// that is removed after the run.
    void SetDefaultDataFolder(std::string folder) { m_defaultDataFolder = std::move(folder); }

    /// Plays the parsed session. Returns kRan with `result` filled, kBadFile when the start scene is
    /// not in the list, kCouldNotStart when the data folder, the store, the saved values of
    /// `prefs` or the start scene fail (`error` says why), kStopped when a stop was asked for.
    int Run(Value& result, std::string& error);

    /// For tests: WritePrefs on a store of their own.
    bool WritePrefsForTest(KeyValueStore& store, std::string& error) const { return WritePrefs(store, error); }

    // --- for verb handlers and the modules that read the session's settings ---
    FieldAccess& fields() { return *m_fields; }
    const Value& devices() const { return m_devices; }
    const Value& services() const { return m_services; }
    double fps() const { return m_fps; }
    /// The data folder of the running session.
    const std::string& dataFolder() const { return m_dataFolder; }
    /// An absolute path as it is; a relative one inside the data folder.
    std::string DataPath(const std::string& path) const;

private:
    struct Pref {
        std::string key;
        StoredType type;
        Value value;
    };
    struct Step {
        int index;
        double at;
        std::string verb;
        Value body;
    };
    struct Clock {
        int64_t startTicks;
        int32_t offsetMinutes;
    };
    /// What a running session holds open: the saved state, its temporary folder, the log sink.
    struct Session {
        std::unique_ptr<KeyValueStore> store;
        bool temporary = false; ///< the data folder is removed at the end
        int sink = -1;          ///< the log sink collecting `logLines`, -1 once removed
        Value::List logLines;
    };
    class LiveRefs;

    Engine& m_engine;
    std::string m_assetFolder;
    std::map<std::string, VerbHandler> m_handlers;
    std::vector<std::function<void(ScenarioRunner&)>> m_sessionStart;
    std::map<std::string, KeyApply> m_declared[2]; ///< by Section: key -> apply
    std::unique_ptr<LiveRefs> m_refs;
    std::unique_ptr<FieldAccess> m_fields;

    Value m_scene{int64_t(0)};
    std::vector<Pref> m_prefs;
    std::optional<uint64_t> m_seed;
    double m_fps = 60;
    std::optional<double> m_duration;
    std::optional<Clock> m_clock;
    std::optional<Clock> m_runClock; ///< the running session's clock (the file's, or fixed by a clock step)
    int64_t m_clockShift = 0;        ///< ticks the clock steps moved it by
    double m_currentNow = 0;         ///< real time of the frame being run
    Value m_devices{Value::Record{}};
    Value m_services{Value::Record{}};
    std::string m_dataDirKey;
    std::vector<Step> m_steps;
    std::vector<std::string> m_endReads;

    std::string m_defaultDataFolder;
    std::string m_dataFolder;
    Value::Record m_readings;
    Value::List m_errors;

    // Parse's passes, in file order; each resets what it parses.
    bool ParsePrefs(const Value::Record& r, std::string& error);
    bool ParseTiming(const Value::Record& r, std::string& error); ///< seed, fps and duration
    bool ParseClock(const Value::Record& r, std::string& error);
    bool ParseSections(const Value::Record& r, std::string& error); ///< devices and services
    bool ParseReads(const Value::Record& r, std::string& error);    ///< data_dir and read
    bool ParseSteps(const Value::Record& r, std::string& error);    ///< sorted by time, clock checked
    bool ParseStep(int index, const Value& step, std::string& error);

    // Run's passes, in order.
    /// The start scene's index, or -1 with the error.
    int StartSceneIndex(std::string& error) const;
    /// The data folder, the saved state with the file's prefs written, and the seed; on failure
    /// everything opened is closed again.
    bool OpenSession(Session& session, std::string& error);
    void StartClock();
    /// Applies the devices and services sections; false naming the key that refused its value.
    bool ApplySections(std::string& error);
    /// Runs the frames and the steps due in them; returns the frames run.
    int64_t PlayFrames(bool& stopped);
    Value SessionResult(Session& session, int64_t frames);
    void CloseSession(Session& session);
    /// Writes the parsed `prefs` as one transaction; false naming the key that could not be written.
    bool WritePrefs(KeyValueStore& store, std::string& error) const;
    void Execute(const Step& step);
    void ApplyClock(double now);
    void Record(const Step& step, const std::string& message);
};

} // namespace engine
