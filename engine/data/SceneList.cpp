/*
 * Reads a JSON list of scenes into SceneEntry items, pairing each name with a builder that
 * SceneLoader makes for its file. The path overload splits the path into an asset root and a file
 * name, then hands over to the asset overload, which does the checking. Entries keep the list's
 * order, and a single bad one rejects the whole list.
 */
#include "engine/data/SceneList.h"

#include "engine/assets/AssetReader.h"
#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"

namespace engine {

bool LoadSceneList(const std::shared_ptr<const AssetReader>& assets, const std::string& listName,
                   std::vector<SceneEntry>& out, std::string& error) {
    if (!assets) {
        error = listName + ": no asset root to read it from";
        return false;
    }
    const std::string listFile = assets->Describe(listName);
    Value doc;
    if (!ReadJsonAsset(*assets, listName, doc, error)) return false;
    if (doc.GetKind() != Value::Kind::List) {
        error = listFile + ": expected a list of {\"name\", \"file\"}";
        return false;
    }
    SceneLoader loader(assets);
    // Collected apart from out, so a failure at a later entry leaves the caller's list as it was.
    std::vector<SceneEntry> result;
    for (size_t i = 0; i < doc.AsList().size(); ++i) {
        const Value& e = doc.AsList()[i];
        std::string where = listFile + ": [" + std::to_string(i) + "]: ";
        const Value* name = e.GetKind() == Value::Kind::Record ? e.AsRecord().Find("name") : nullptr;
        const Value* file = e.GetKind() == Value::Kind::Record ? e.AsRecord().Find("file") : nullptr;
        // Both pointers are null for an entry that is not a record, so the tests stop before
        // AsRecord is called on it. Requiring exactly two keys refuses extra or misspelt fields.
        if (!name || !file || name->GetKind() != Value::Kind::Text || file->GetKind() != Value::Kind::Text ||
            name->AsText().empty() || e.AsRecord().keys.size() != 2) {
            error = where + "expected {\"name\": text, \"file\": text}";
            return false;
        }
        // Names are compared exactly, so "Menu" and "menu" count as different scenes.
        for (const SceneEntry& earlier : result)
            if (earlier.name == name->AsText()) {
                error = where + "scene name '" + name->AsText() + "' is listed twice";
                return false;
            }
        result.push_back({name->AsText(), loader.Builder(file->AsText())});
    }
    out = std::move(result);
    return true;
}

bool LoadSceneList(const std::string& listFile, std::vector<SceneEntry>& out, std::string& error) {
    const size_t slash = listFile.rfind('/');
    // "data/scenes.json" gives root "data" and name "scenes.json"; a bare "scenes.json" is looked
    // up in the current folder.
    const std::string root = slash == std::string::npos ? std::string(".") : listFile.substr(0, slash);
    std::shared_ptr<const AssetReader> assets = AssetReader::Open(root, error);
    if (!assets) return false;
    return LoadSceneList(assets, slash == std::string::npos ? listFile : listFile.substr(slash + 1), out, error);
}

} // namespace engine
