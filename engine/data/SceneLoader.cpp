/*
 * Builds game objects from JSON scene and template files in two passes. The first walks the JSON
 * tree, checks it strictly and creates objects, components and plain field values. Fields that can
 * hold references are queued for the second pass, so a reference may name an object that comes
 * later in the file. Resolving a template reference calls back into LoadTemplate, which can nest,
 * so the loader keeps a stack of the templates in progress to detect cycles. Finished templates
 * live in the current engine's template store and are found again through a cache shared by all
 * loaders in the process.
 */
#include "engine/data/SceneLoader.h"

#include "engine/assets/AssetName.h"
#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/data/JsonValue.h"

#include <map>

namespace engine {
namespace {

// The root is kept by id and not by pointer because the cache outlives engines; CachedRoot
// resolves the id anew at each lookup.
struct CachedTemplate {
    ObjectId root;
    std::string file; ///< as named relative to the asset folder
};

// Templates are loaded once per engine; the cache checks that an entry still names a live root in
// the current engine's template store, so a new engine (tests make many) starts over.
std::map<std::string, CachedTemplate>& TemplateCache() {
    static std::map<std::string, CachedTemplate> cache;
    return cache;
}

// Gives null both for a key never cached and for a stale entry. In either case LoadTemplate builds
// the template again and overwrites the entry.
GameObject* CachedRoot(const std::string& key) {
    auto it = TemplateCache().find(key);
    if (it == TemplateCache().end()) return nullptr;
    auto* g = dynamic_cast<GameObject*>(Object::Resolve(it->second.root));
    if (!g || !Engine::HasCurrent() || g->scene() != &Engine::Current().templateStore()) return nullptr;
    return g;
}

// Any other key fails the load, so a misspelling such as "postion" is reported instead of silently
// leaving the default. A new key must be added here as well as read in Build::Object.
const char* const kObjectKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                   "rotation", "scale", "components", "children"};

} // namespace

// A field held back for the second pass. `input` points into the parsed document, so that document
// must stay alive and unchanged until References has run.
struct SceneLoader::Pending {
    Component* component;
    const FieldInfo* field;
    const Value* input;
    std::string where;
};

// One build of one file's objects: pass one creates objects, components and plain fields; pass
// two (References) converts the fields that can hold references, once every object exists.
class SceneLoader::Build : public RefResolver {
public:
    Build(SceneLoader& loader, std::string file, Scene& scene)
        : m_loader(loader), m_file(std::move(file)), m_scene(scene) {}

    std::string error;
    // Objects made without a parent, in file order. Reference paths are searched from these, and
    // LoadTemplate returns the first one, or destroys them when its second build fails.
    std::vector<GameObject*> roots;

    // Works depth first: an object's own settings and components are applied before its children
    // are made, and the first error stops the whole walk.
    bool Object(const Value& in, Transform* parent, const std::string& parentPath, int depth) {
        if (in.GetKind() != Value::Kind::Record)
            return Fail(parentPath, "", "an object must be a JSON object");
        const Value::Record& r = in.AsRecord();
        const Value* name = r.Find("name");
        if (!name || name->GetKind() != Value::Kind::Text || name->AsText().empty())
            return Fail(parentPath, "", "an object needs a non-empty \"name\"");
        // '/' separates the names in an object path; with it allowed in names, "A/B" could mean
        // one object or a child B under A.
        if (name->AsText().find('/') != std::string::npos)
            return Fail(parentPath, "", "object name '" + name->AsText() + "' contains '/'");
        std::string path = parentPath.empty() ? name->AsText() : parentPath + "/" + name->AsText();
        // Roots are at depth 1, so depth 32 is accepted and 33 refused. The limit also bounds the
        // recursion of this method.
        if (depth > kMaxObjectDepth)
            return Fail(path, "",
                        "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        for (const std::string& key : r.keys) {
            bool known = false;
            for (const char* k : kObjectKeys)
                known = known || key == k;
            if (!known) return Fail(path, "", "unknown key \"" + key + "\"");
        }
        GameObject* g = m_scene.CreateObject(name->AsText(), parent);
        if (!parent) roots.push_back(g);
        std::string why;
        if (const Value* v = r.Find("tag")) {
            if (v->GetKind() != Value::Kind::Text)
                return Fail(path, "tag", "expected a text, got " + v->Describe());
            g->SetTag(v->AsText());
        }
        if (const Value* v = r.Find("layer")) {
            if (v->GetKind() != Value::Kind::Int || v->AsInt() < 0 || v->AsInt() > 31)
                return Fail(path, "layer", "expected an integer 0-31, got " + v->Describe());
            g->SetLayer(int(v->AsInt()));
        }
        if (const Value* v = r.Find("active")) {
            if (v->GetKind() != Value::Kind::Bool)
                return Fail(path, "active", "expected true or false, got " + v->Describe());
            g->SetActive(v->AsBool());
        }
        if (const Value* v = r.Find("position")) {
            Vec3 p;
            if (!Codec<Vec3>::From(p, *v, why)) return Fail(path, "position", why);
            g->transform().SetLocalPosition(p);
        }
        if (const Value* v = r.Find("rotation")) {
            Value q;
            Quat rot;
            // Two steps because a file may give angles or a quaternion: ConvertFieldValue brings
            // either to the form that Codec<Quat> reads. A rotation holds no references, so no
            // resolver is passed.
            if (!ConvertFieldValue(*v, Codec<Quat>::Desc(), nullptr, q, why) ||
                !Codec<Quat>::From(rot, q, why))
                return Fail(path, "rotation", why);
            g->transform().SetLocalRotation(rot);
        }
        if (const Value* v = r.Find("scale")) {
            Vec3 s;
            if (!Codec<Vec3>::From(s, *v, why)) return Fail(path, "scale", why);
            g->transform().SetLocalScale(s);
        }
        if (const Value* v = r.Find("components")) {
            if (v->GetKind() != Value::Kind::List) return Fail(path, "components", "expected a list");
            for (const Value& c : v->AsList())
                if (!AddComponent(*g, c, path)) return false;
        }
        if (const Value* v = r.Find("children")) {
            if (v->GetKind() != Value::Kind::List) return Fail(path, "children", "expected a list");
            // The path so far becomes the prefix of the children's paths: "Title" under "Canvas"
            // is reported as "Canvas/Title".
            for (const Value& c : v->AsList())
                if (!Object(c, &g->transform(), path, depth + 1)) return false;
        }
        return true;
    }

    // The second pass, to be run after Object has succeeded for every root. It passes this build
    // as the resolver, so the conversion can turn paths and template names into objects through
    // the two overrides below.
    bool References() {
        for (const Pending& p : m_pending) {
            Value converted;
            std::string why;
            if (!ConvertFieldValue(*p.input, *p.field->type, this, converted, why) ||
                !p.field->set(p.component, converted, why))
                return Fail(p.where, p.component->Type().Name() + "." + p.field->name, why);
        }
        return true;
    }

    // The search starts from this build's own roots, so a path does not reach objects that another
    // file put into the same scene.
    GameObject* ResolvePath(const std::string& path, std::string& why) override {
        return FindUniqueByPath(roots, path, why);
    }
    // Re-enters the same loader, and so shares its template stack; that is how a cycle running
    // through several files is noticed.
    GameObject* ResolveTemplate(const std::string& file, std::string& why) override {
        return m_loader.LoadTemplate(file, why);
    }

private:
    SceneLoader& m_loader;
    std::string m_file;
    Scene& m_scene;
    std::vector<Pending> m_pending;

    // Returns false so that callers can fail in one statement. A bad layer gives, for example,
    // "scenes/a.json: object 'Canvas/Title': layer: expected an integer 0-31, got ...".
    bool Fail(const std::string& path, const std::string& field, const std::string& why) {
        error = m_file + ": object '" + (path.empty() ? std::string("(root)") : path) + "'" +
                (field.empty() ? "" : ": " + field) + ": " + why;
        return false;
    }

    // Plain fields are set in the order the file lists them; reference fields are set later, in
    // References, whatever their place in the list.
    bool AddComponent(GameObject& g, const Value& in, const std::string& path) {
        if (in.GetKind() != Value::Kind::Record)
            return Fail(path, "components", "a component must be a JSON object");
        const Value::Record& r = in.AsRecord();
        const Value* typeName = r.Find("type");
        if (!typeName || typeName->GetKind() != Value::Kind::Text)
            return Fail(path, "components", "a component needs a \"type\"");
        const TypeInfo* type = TypeRegistry::Find(typeName->AsText());
        if (!type) return Fail(path, typeName->AsText(), "unknown component type");
        if (type->IsAbstract()) return Fail(path, typeName->AsText(), "abstract component type");
        Component* c = g.AddComponent(*type);
        for (size_t i = 0; i < r.keys.size(); ++i) {
            if (r.keys[i] == "type") continue;
            const FieldInfo* f = type->Fields().Find(r.keys[i]);
            if (!f) return Fail(path, type->Name() + "." + r.keys[i], "unknown field");
            // The field's type decides, not the value found, so a reference field waits for the
            // second pass even when its value names nothing.
            if (HoldsReference(*f->type)) {
                m_pending.push_back({c, f, &r.values[i], path});
                continue;
            }
            Value converted;
            std::string why;
            if (!ConvertFieldValue(r.values[i], *f->type, nullptr, converted, why) ||
                !f->set(c, converted, why))
                return Fail(path, type->Name() + "." + r.keys[i], why);
        }
        return true;
    }
};

SceneLoader::SceneLoader(std::shared_ptr<const AssetReader> assets) : m_assets(std::move(assets)) {
    if (!m_assets) m_openError = "no asset root to read from";
}

SceneLoader::SceneLoader(const std::string& root) : m_assets(AssetReader::Open(root, m_openError)) {}

SceneLoader::~SceneLoader() = default;

// The result is a reference, so the case with no root needs a static empty string to refer to.
const std::string& SceneLoader::assetFolder() const {
    static const std::string none;
    return m_assets ? m_assets->root() : none;
}

// The name is checked before the root, so a bad name is reported as such even by a loader with no
// root. `full` receives the reader's description of the file, which LoadTemplate uses as cache key
// and stack entry.
bool SceneLoader::Resolve(const std::string& file, std::string& full, std::string& error) const {
    // Data names files inside the asset root only: no absolute names, no climbing out.
    if (!CheckAssetName(file, error)) return false;
    if (!m_assets) {
        error = file + ": " + m_openError;
        return false;
    }
    full = m_assets->Describe(file);
    return true;
}

bool SceneLoader::LoadScene(const std::string& file, Scene& into, std::string& error) {
    std::string full;
    Value doc;
    if (!Resolve(file, full, error)) return false;
    if (!ReadJsonAsset(*m_assets, file, doc, error)) return false;
    // `doc` lives until BuildScene has returned, which keeps the pointers in the pending fields
    // valid.
    return BuildScene(doc, file, into, error);
}

bool SceneLoader::BuildScene(const Value& doc, const std::string& file, Scene& into, std::string& error) {
    if (doc.GetKind() != Value::Kind::Record) {
        error = file + ": a scene file must be a JSON object with \"objects\"";
        return false;
    }
    for (const std::string& key : doc.AsRecord().keys)
        if (key != "objects") {
            error = file + ": unknown key \"" + key + "\"";
            return false;
        }
    const Value* objects = doc.AsRecord().Find("objects");
    if (!objects || objects->GetKind() != Value::Kind::List) {
        error = file + ": \"objects\" must be a list";
        return false;
    }
    // A loading screen draws a frame per stage: the file is read, each tenth of the root objects
    // is made, the references are resolved.
    const bool reporting = Engine::HasCurrent() && Engine::Current().isBuildingScene();
    // Does nothing unless the current engine is building a scene, so the calls below need no check
    // of their own.
    auto report = [reporting](float fraction) {
        if (reporting) Engine::Current().ReportBuildProgress(fraction);
    };
    report(0.1f);
    Build build(*this, file, into);
    const std::vector<Value>& roots = objects->AsList();
    // The + 1 keeps the step above zero for short lists. With 25 roots the step is 3: reports
    // follow objects 3, 6 and so on to 24, then 25, rising from 0.172 to 0.7.
    const size_t step = roots.size() / 10 + 1;
    for (size_t i = 0; i < roots.size(); ++i) {
        if (!build.Object(roots[i], nullptr, "", 1)) {
            error = build.error;
            return false;
        }
        if ((i + 1) % step == 0 || i + 1 == roots.size())
            report(0.1f + 0.6f * float(i + 1) / float(roots.size()));
    }
    if (!build.References()) {
        error = build.error;
        return false;
    }
    report(0.8f);
    return true;
}

GameObject* SceneLoader::LoadTemplate(const std::string& file, std::string& error) {
    std::string full;
    if (!Resolve(file, full, error)) return nullptr;
    // Asked before the cycle test: a template enters the cache after its build is complete, so one
    // still in progress is not found here.
    if (GameObject* cached = CachedRoot(full)) return cached;
    for (const std::string& loading : m_templateStack)
        if (loading == full) {
            std::string chain;
            // If a.json refers to b.json and b.json back to a.json, the chain reads a.json ->
            // b.json -> a.json, each name in its described form.
            for (const std::string& f : m_templateStack)
                chain += f + " -> ";
            error = "template cycle: " + chain + full;
            return nullptr;
        }
    Value doc;
    if (!ReadJsonAsset(*m_assets, file, doc, error)) return nullptr;
    const Value* object = doc.GetKind() == Value::Kind::Record ? doc.AsRecord().Find("object") : nullptr;
    // A null `object` ends the test early, so AsRecord is not called on a document of another
    // kind.
    if (!object || doc.AsRecord().keys.size() != 1) {
        error = file + ": a template file must be {\"object\": {...}}";
        return nullptr;
    }
    // Stays on the stack through both builds. Each way out pops it, since a leftover entry would
    // make a later load of this file look like a cycle.
    m_templateStack.push_back(full);
    // First a trial build in a scratch scene, so that a bad template leaves nothing in the store
    // (templates it references and that loaded fine stay cached: they are sound on their own).
    {
        Scene scratch("template", -1);
        Build trial(*this, file, scratch);
        if (!trial.Object(*object, nullptr, "", 1) || !trial.References()) {
            m_templateStack.pop_back();
            error = trial.error;
            return nullptr;
        }
    }
    Scene& store = Engine::Current().templateStore();
    // The trial has already resolved the references, so templates named by this one are now served
    // from the cache.
    Build real(*this, file, store);
    bool ok = real.Object(*object, nullptr, "", 1) && real.References();
    m_templateStack.pop_back();
    if (!ok) {
        for (GameObject* root : real.roots)
            Engine::Current().Destroy(root);
        error = real.error;
        return nullptr;
    }
    // Object ran once without a parent, so there is exactly one root. The entry is written last,
    // when both passes have succeeded.
    TemplateCache()[full] = {real.roots.front()->Id(), file};
    return real.roots.front();
}

// The returned function copies what it needs instead of holding `this`, so it may outlive the
// loader. Each call makes its own SceneLoader and starts with an empty template stack.
SceneBuilder SceneLoader::Builder(const std::string& file) const {
    std::shared_ptr<const AssetReader> assets = m_assets;
    std::string openError = m_openError;
    return [assets, openError, file](Scene& into, std::string& error) {
        // The comma operator sets the message first and then yields false as the result.
        if (!assets) return error = file + ": " + openError, false;
        SceneLoader loader(assets);
        return loader.LoadScene(file, into, error);
    };
}

// Scans the entries because the cache is keyed by file, not by object. A template's children are
// not roots and give an empty result.
std::string SceneLoader::TemplateFileOf(const GameObject& root) {
    for (const auto& [key, entry] : TemplateCache())
        if (entry.root == root.Id()) return entry.file;
    return {};
}

} // namespace engine
