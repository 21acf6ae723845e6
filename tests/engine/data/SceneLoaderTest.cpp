/*
 * Exercises the way from JSON text to a live scene. The fixture tests write small files into a
 * temporary folder, load them through SceneLoader, and then look up objects by path or search the
 * error text. Tests of scene switching and templates hand the loader's builders to the engine as a
 * scene list and load by index, so they also cover what the engine keeps between loads. The
 * JsonValue tests at the end need no engine and call the parser, writer and file reader directly.
 */
#include "DataTestComponents.h"

#include "engine/data/JsonValue.h"
#include "engine/data/SceneList.h"
#include "engine/data/SceneLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

using namespace engine;
using datatest::Holder;
using datatest::Mode;

namespace {

/// A fresh engine and an empty asset folder that tests fill with files.
struct DataFixture : ::testing::Test {
    // GoogleTest builds a new fixture for each test, so the template store starts empty here. The
    // object counts checked below depend on that; within one test the store is kept from load to
    // load.
    Engine engine;
    std::string folder;

    DataFixture() {
        datatest::RegisterDataTestTypes();
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/sniper-data-XXXXXX";
        folder = mkdtemp(pattern);
    }
    // Runs even when an ASSERT leaves the test body early, so the folder goes away with a failed
    // test too.
    ~DataFixture() override { std::filesystem::remove_all(folder); }

    // The name may hold a subfolder, as in "t/bullet.json". An ofstream does not create folders,
    // so the parent is made first. The stream is a temporary that closes at the end of its
    // statement, so the text is on file before a loader opens it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
        std::ofstream(folder + "/" + name) << text;
    }
    /// Loads a scene file into a fresh scene; returns the error text ("" when it loaded).
    std::string Load(const std::string& file, Scene& into) {
        SceneLoader loader(folder);
        std::string error;
        bool ok = loader.LoadScene(file, into, error);
        // Holds the result and the text together: a failure without a message, or a success that
        // leaves one, fails the test that called.
        EXPECT_EQ(ok, error.empty()) << error;
        return error;
    }
};

// Gives null both when the path finds no object and when the object carries no Holder.
Holder* HolderAt(Scene& s, const std::string& path) {
    GameObject* g = s.FindByPath(path);
    return g ? g->GetComponent<Holder>() : nullptr;
}

} // namespace

// Root names "Root/Spot" and "Other" before either object appears in the text, so this also proves
// that references are resolved only once the objects they name exist. Modes are given both by name
// and by number.
TEST_F(DataFixture, FieldsOfEveryKindLoadAndUnlistedOnesKeepDefaults) {
    Write("s.json", R"({"objects": [
      {"name": "Root", "tag": "Player", "layer": 8, "position": [1, 2, 3], "rotation": [0, 90, 0],
       "scale": [2, 2, 2],
       "components": [{"type": "Holder", "flag": true, "speed": 0.25, "mode": "Endless",
                       "tint": "#ff8000", "turn": [0, 0, 0, 1], "offset": [1, 0, -1],
                       "numbers": [3, 4], "target": "Root/Spot", "peer": "Other",
                       "panels": ["Root/Spot", null, "Other"],
                       "stages": [{"count": 5, "mode": 2, "spot": "Root/Spot"}, {"timer": 60}]}],
       "children": [{"name": "Spot", "active": false}]},
      {"name": "Other", "rotation": [0, 0, 0, 2], "components": [{"type": "Holder", "mode": 1, "tint": [0, 1, 0]}]}
    ]})");
    Scene s("S", 0);
    ASSERT_EQ(Load("s.json", s), "");
    GameObject* root = s.FindByPath("Root");
    GameObject* spot = s.FindByPath("Root/Spot");
    GameObject* other = s.FindByPath("Other");
    // Stops the test here if a lookup failed, since the lines below dereference all three.
    ASSERT_TRUE(root && spot && other);
    EXPECT_EQ(root->tag(), "Player");
    EXPECT_EQ(root->layer(), 8);
    EXPECT_FALSE(spot->activeSelf());
    // A rotation of three numbers is read as Euler angles in degrees, one of four as a quaternion
    // with w last. Other's [0, 0, 0, 2] has length 2, so it comes out with w = 1.
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.0f, 1e-3);
    EXPECT_FLOAT_EQ(root->transform().localScale().x, 2.0f);
    EXPECT_FLOAT_EQ(other->transform().localRotation().w, 1.0f); // normalised quaternion

    Holder* h = root->GetComponent<Holder>();
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->flag);
    EXPECT_EQ(h->number, 7); // unlisted: the class's default
    EXPECT_EQ(h->label, "default");
    EXPECT_FLOAT_EQ(h->speed, 0.25f);
    EXPECT_EQ(h->mode, Mode::Endless);
    // In "#ff8000" the green part is hex 80, which is 128 of 255. No alpha is given, so it stays
    // 1.
    EXPECT_FLOAT_EQ(h->tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(h->tint.a, 1.0f);
    EXPECT_EQ(h->numbers, (std::vector<int>{3, 4}));
    EXPECT_EQ(h->target.Get(), spot);
    // The file gives an object path in both cases. For a handle to a component, the loader goes on
    // from the object to its component of that type, here Other's Holder.
    EXPECT_EQ(h->peer.Get(), other->GetComponent<Holder>());
    ASSERT_EQ(h->panels.size(), 3u);
    EXPECT_EQ(h->panels[0].Get(), spot);
    // A null in a list keeps its place as an empty handle, so the entries after it do not move up.
    EXPECT_EQ(h->panels[1].Get(), nullptr);
    EXPECT_EQ(h->panels[2].Get(), other);
    ASSERT_EQ(h->stages.size(), 2u);
    EXPECT_EQ(h->stages[0].count, 5);
    // Written as the number 2 in the file, which is the same value as "Endless".
    EXPECT_EQ(h->stages[0].mode, Mode::Endless);
    EXPECT_EQ(h->stages[0].spot.Get(), spot);
    EXPECT_EQ(h->stages[1].count, 1); // record default
    EXPECT_FLOAT_EQ(h->stages[1].timer, 60.0f);
    EXPECT_EQ(other->GetComponent<Holder>()->mode, Mode::Training);
}

// Every row is a file set that must be refused, with words the message must contain.
TEST_F(DataFixture, BadInputIsRefusedWithFileObjectFieldAndReason) {
    // Each entry of expect must occur somewhere in the one error text. Only these fragments are
    // pinned, so the wording around them can change.
    struct Row {
        const char* what;
        std::map<std::string, std::string> files; // "s.json" is the scene
        std::vector<std::string> expect;
    };
    // Builds 40 objects, each the only child of the one before. That makes 82 levels of JSON: two
    // for the outer object and its list, then two per object. The parser has to accept this depth,
    // because the row expects the loader's "nested deeper" and not the parser's "nesting deeper".
    const std::string deep = [] {
        std::string s = R"({"objects": [)";
        for (int i = 0; i < 40; ++i)
            s += R"({"name": "n", "children": [)";
        for (int i = 0; i < 40; ++i)
            s += "]}";
        // Closes the outer list and object, so that depth is the only thing wrong with the text.
        return s + "]}";
    }();
    // The brackets balance, so the parser has nothing but the depth to object to.
    const std::string deepJson = std::string(200, '[') + std::string(200, ']');
    // The numbers sit just past their ranges: mode 3 follows Endless = 2, and layer 32 follows 31.
    // Where the message must say which item is at fault, objects go by their full path, as in
    // 'A/B', and list entries by an index from 0, so [1] is the second stage, the one with count
    // 1.5.
    const std::vector<Row> rows = {
        {"malformed JSON", {{"s.json", R"({"objects": [)"}}, {"s.json", "line"}},
        {"duplicate key",
         {{"s.json", R"({"objects": [{"name": "A", "name": "B"}]})"}},
         {"duplicate key", "name"}},
        {"JSON nested too deep", {{"s.json", deepJson}}, {"s.json", "nesting deeper"}},
        {"objects nested too deep", {{"s.json", deep}}, {"s.json", "nested deeper"}},
        {"object without a name", {{"s.json", R"({"objects": [{"tag": "x"}]})"}}, {"name"}},
        {"unknown object key",
         {{"s.json", R"({"objects": [{"name": "A", "colour": 1}]})"}},
         {"'A'", "colour"}},
        {"unknown component type",
         {{"s.json",
           R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})"}},
         {"s.json", "'A/B'", "Nope", "unknown component type"}},
        {"unknown field",
         {{"s.json", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speeed": 1}]}]})"}},
         {"'A'", "Holder.speeed", "unknown field"}},
        {"wrong type",
         {{"s.json", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "speed": "fast"}]}]})"}},
         {"Holder.speed", "expected a number"}},
        {"wrong type inside a record list",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "stages": [{}, {"count": 1.5}]}]}]})"}},
         {"Holder.stages", "[1]", "count"}},
        {"unknown record field",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "stages": [{"cnt": 1}]}]}]})"}},
         {"Holder.stages", "unknown field cnt"}},
        {"enum out of range",
         {{"s.json", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mode": 3}]}]})"}},
         {"Holder.mode", "out of range"}},
        {"unknown enum name",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "mode": "Arcade"}]}]})"}},
         {"Holder.mode", "Arcade"}},
        {"bad colour",
         {{"s.json", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "tint": "#12"}]}]})"}},
         {"Holder.tint", "colour"}},
        {"layer out of range",
         {{"s.json", R"({"objects": [{"name": "A", "layer": 32}]})"}},
         {"layer", "0-31"}},
        {"dangling reference",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "A/Missing"}]}]})"}},
         {"'A'", "Holder.target", "A/Missing"}},
        {"reference to the wrong component type",
         {{"s.json",
           R"({"objects": [{"name": "M", "components": [{"type": "Marker"}]}, {"name": "A", "components": [{"type": "Holder", "peer": "M"}]}]})"}},
         {"Holder.peer", "has no Holder"}},
        {"ambiguous path",
         {{"s.json", R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "A/B"}],
                          "children": [{"name": "B"}, {"name": "B"}]}]})"}},
         {"Holder.target", "ambiguous"}},
        {"template file missing",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": {"template": "t/none.json"}}]}]})"}},
         {"Holder.target", "t/none.json"}},
        {"template outside the asset folder",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": {"template": "../x.json"}}]}]})"}},
         {"Holder.target", ".."}},
        {"template referencing itself",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": {"template": "t/a.json"}}]}]})"},
          {"t/a.json",
           R"({"object": {"name": "TA", "components": [{"type": "Holder", "target": {"template": "t/a.json"}}]}})"}},
         {"template cycle", "t/a.json -> "}},
        {"templates referencing each other",
         {{"s.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": {"template": "t/a.json"}}]}]})"},
          {"t/a.json",
           R"({"object": {"name": "TA", "components": [{"type": "Holder", "target": {"template": "t/b.json"}}]}})"},
          {"t/b.json",
           R"({"object": {"name": "TB", "components": [{"type": "Holder", "peer": {"template": "t/a.json"}}]}})"}},
         {"template cycle", "t/b.json"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Several rows use the same file names with other contents, such as t/a.json. Emptying the
        // folder keeps one row's files from being found by the next.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (const auto& [name, text] : row.files)
            Write(name, text);
        Scene s("S", 0);
        std::string error = Load("s.json", s);
        // An ASSERT leaves the whole test, so a row that loads by mistake also ends the run of the
        // rows after it. The word checks below use EXPECT and go on.
        ASSERT_FALSE(error.empty());
        for (const std::string& word : row.expect)
            EXPECT_NE(error.find(word), std::string::npos) << error;
    }
    // All rows share the fixture's engine, so this one count catches objects left behind by any of
    // them, including the two template cycles.
    EXPECT_EQ(engine.templateStore().objectCount(), 0u) << "a failed template left objects in the store";
}

TEST_F(DataFixture, AFailedSceneKeepsTheOldOne) {
    Write("good.json", R"({"objects": [{"name": "Good"}]})");
    // The JSON is well formed and the component is known. The load fails because "Nowhere" matches
    // no object, which can be told only after the rest has been read.
    Write("bad.json",
          R"({"objects": [{"name": "Bad", "components": [{"type": "Holder", "target": "Nowhere"}]}]})");
    SceneLoader loader(folder);
    // Scenes are loaded by their position in this list: 0 is the good file, 1 the bad one.
    engine.SetSceneList({{"Good", loader.Builder("good.json")}, {"Bad", loader.Builder("bad.json")}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    EXPECT_FALSE(engine.LoadSceneNow(1));
    EXPECT_EQ(engine.activeScene().name(), "Good");
    EXPECT_NE(engine.activeScene().FindByPath("Good"), nullptr);
}

TEST_F(DataFixture, TemplatesLoadOnceAndCopiesRemapInnerReferences) {
    // Bullet holds both kinds of reference: target leads to its own child, peer to another
    // template. Paths in a template file start at the template's own root object.
    Write("t/bullet.json", R"({"object": {"name": "Bullet",
        "components": [{"type": "Holder", "target": "Bullet/Trail", "peer": {"template": "t/fx.json"}}],
        "children": [{"name": "Trail"}]}})");
    Write("t/fx.json", R"({"object": {"name": "Fx", "components": [{"type": "Holder"}]}})");
    Write("s.json", R"({"objects": [
        {"name": "Gun1", "components": [{"type": "Holder", "target": {"template": "t/bullet.json"}}]},
        {"name": "Gun2", "components": [{"type": "Holder", "target": {"template": "t/bullet.json"}}]}]})");
    SceneLoader loader(folder);
    engine.SetSceneList({{"S", loader.Builder("s.json")}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
    Holder* g1 = HolderAt(engine.activeScene(), "Gun1");
    Holder* g2 = HolderAt(engine.activeScene(), "Gun2");
    ASSERT_TRUE(g1 && g2 && g1->target.Get());
    // Both guns name the same file and must share one template object, not get a copy each.
    EXPECT_EQ(g1->target.Get(), g2->target.Get());
    EXPECT_EQ(engine.templateStore().objectCount(), 3u); // Bullet, Trail, Fx: once each

    // This reference is used again after the scene has been reloaded. That works because templates
    // live in the engine's template store and not in the scene.
    GameObject& bullet = *g1->target.Get();
    Holder* original = bullet.GetComponent<Holder>();
    GameObject* copy = engine.Instantiate(bullet);
    Holder* copied = copy->GetComponent<Holder>();
    ASSERT_TRUE(copied);
    // The expected target is the Trail under the copy, looked up afresh. The conditional only
    // avoids dereferencing a missing child.
    EXPECT_EQ(copied->target.Get(),
              copy->transform().Find("Trail") ? &copy->transform().Find("Trail")->gameObject() : nullptr);
    // A plain field-by-field copy would still point at the template's own Trail.
    EXPECT_NE(copied->target.Get(), original->target.Get());
    EXPECT_EQ(copied->peer.Get(), original->peer.Get()); // outside the copy: stays

    // Another scene load reuses the cached template.
    ASSERT_TRUE(engine.LoadSceneNow(0));
    EXPECT_EQ(HolderAt(engine.activeScene(), "Gun1")->target.Get(), &bullet);
    EXPECT_EQ(engine.templateStore().objectCount(), 3u);
}

TEST_F(DataFixture, SceneListNamesScenesInOrderAndRefusesDuplicates) {
    Write("scenes/a.json", R"({"objects": [{"name": "InA"}]})");
    Write("scenes/b.json", R"({"objects": [{"name": "InB"}]})");
    Write("scenes.json",
          R"([{"name": "Menu", "file": "scenes/a.json"}, {"name": "Training", "file": "scenes/b.json"}])");
    std::vector<SceneEntry> list;
    std::string error;
    // Only the path of the list is passed in, so "scenes/a.json" has to be found from the folder
    // that holds the list.
    ASSERT_TRUE(LoadSceneList(folder + "/scenes.json", list, error)) << error;
    engine.SetSceneList(list);
    // The index is the position in the file, counted from 0, so index 1 must load b.json and its
    // object InB.
    EXPECT_EQ(engine.FindSceneIndex("Training"), 1);
    ASSERT_TRUE(engine.LoadSceneNow(1));
    EXPECT_NE(engine.activeScene().FindByPath("InB"), nullptr);

    Write("dup.json",
          R"([{"name": "Menu", "file": "scenes/a.json"}, {"name": "Menu", "file": "scenes/b.json"}])");
    // Both entries are called Menu. The message has to point at [1], the entry that repeats the
    // name, not at the first one.
    EXPECT_FALSE(LoadSceneList(folder + "/dup.json", list, error));
    EXPECT_NE(error.find("[1]"), std::string::npos) << error;
}

TEST(JsonValue, KeepsIntegersFloatsAndKeyOrder) {
    Value v;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"b": 3, "a": 3.0, "c": 1e2, "d": [true, null, "x"]})", v, error)) << error;
    const Value::Record& r = v.AsRecord();
    // Keys come back in the order of the text, not sorted, and values[i] belongs to keys[i].
    EXPECT_EQ(r.keys, (std::vector<std::string>{"b", "a", "c", "d"}));
    // The spelling decides the kind: 3 is an integer, while 3.0 and 1e2 are floats although their
    // values are whole.
    EXPECT_EQ(r.values[0].GetKind(), Value::Kind::Int);
    EXPECT_EQ(r.values[1].GetKind(), Value::Kind::Float);
    EXPECT_EQ(r.values[2].GetKind(), Value::Kind::Float);
    // Here -1 gives the compact form on one line. Floats keep a decimal point, so 3.0 does not
    // turn into 3, which would read back as an Int, and 1e2 is written as 100.0.
    EXPECT_EQ(WriteJson(v, -1), R"({"b":3,"a":3.0,"c":100.0,"d":[true,null,"x"]})");
    // Widened to double, 0.4f is about 0.400000006. ShortestFloat drops the digits that the float
    // never held.
    EXPECT_EQ(WriteJson(Value(ShortestFloat(double(0.4f))), -1), "0.4");
}

// Each special file would hurt a reader that simply opened it and read to the end, so the kind and
// size must be settled first. The link also shows that the check looks at the target, not at the
// link itself.
TEST(JsonValue, OnlyRegularFilesUnderTheCapAreRead) {
    char pattern[] = "/tmp/sniper-json-XXXXXX";
    std::string folder = mkdtemp(pattern);
    std::ofstream(folder + "/ok.json") << R"({"a": 1})";
    std::filesystem::create_symlink("/dev/zero", folder + "/zero.json");
    std::filesystem::create_directory(folder + "/folder.json");
    ASSERT_EQ(mkfifo((folder + "/fifo.json").c_str(), 0600), 0);
    {
        // The inner block closes the stream, so its buffered "[" is written before the file is
        // resized.
        std::ofstream big(folder + "/big.json");
        big << "[";
    }
    // One byte over the cap is the smallest size that must be refused.
    std::filesystem::resize_file(folder + "/big.json", kMaxJsonFileBytes + 1); // sparse: no disk used
    struct Row {
        const char* file;
        const char* reason; ///< nullptr: reads
    } rows[] = {{"ok.json", nullptr},
                {"zero.json", "not a regular file"}, // a template linked to a device
                {"folder.json", "not a regular file"},
                {"fifo.json", "not a regular file"}, // would block for ever waiting for a writer
                {"big.json", "more than"},
                {"missing.json", "cannot be read"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        Value v;
        std::string error;
        bool ok = ReadJsonFile(folder + "/" + row.file, v, error);
        EXPECT_EQ(ok, row.reason == nullptr) << error;
        if (row.reason) {
            EXPECT_NE(error.find(row.reason), std::string::npos) << error;
            // The message must name the file as well as the reason.
            EXPECT_NE(error.find(row.file), std::string::npos) << error;
        }
    }
    // This test does not use the fixture, so it clears its folder itself.
    std::filesystem::remove_all(folder);
}

TEST(JsonValue, DuplicateKeysAreFoundInObjectsOfManyKeys) {
    // 160,000 keys: comparing each new key with every earlier one took minutes.
    std::string text = "{";
    // The text is left open after a trailing comma, so each use below can add its own last key and
    // the closing brace: "last" makes 160,001 distinct keys, while "k123456" repeats one from the
    // middle.
    for (int i = 0; i < 160000; ++i)
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    Value v;
    std::string error;
    ASSERT_TRUE(ParseJson(text + "\"last\": 0}", v, error)) << error;
    EXPECT_EQ(v.AsRecord().keys.size(), 160001u);
    EXPECT_FALSE(ParseJson(text + "\"k123456\": 0}", v, error));
    EXPECT_NE(error.find("duplicate key \"k123456\""), std::string::npos) << error;
    // The same key in two objects is no duplicate.
    EXPECT_TRUE(ParseJson(R"({"a": {"x": 1}, "b": {"x": 2}})", v, error)) << error;
}
