/*
 * Reads a JSON list of scene names and files, checks each entry and pairs its name with a builder
 * that opens the scene file only when it is called.
 */
#include "engine/data/SceneList.h"

#include "engine/data/JsonValue.h"
#include "engine/data/SceneLoader.h"

namespace engine {

bool LoadSceneList(const std::string& listFile, std::vector<SceneEntry>& out, std::string& error) {
    Value doc;
    if (!ReadJsonFile(listFile, doc, error)) return false;
    if (doc.GetKind() != Value::Kind::List) {
        error = listFile + ": expected a list of {\"name\", \"file\"}";
        return false;
    }
    // "data/list.json" gives the asset folder "data"; a name without a slash gives ".".
    size_t slash = listFile.rfind('/');
    SceneLoader loader(slash == std::string::npos ? std::string(".") : listFile.substr(0, slash));
    std::vector<SceneEntry> result;
    for (size_t i = 0; i < doc.AsList().size(); ++i) {
        const Value& e = doc.AsList()[i];
        std::string where = listFile + ": [" + std::to_string(i) + "]: ";
        const Value* name = e.GetKind() == Value::Kind::Record ? e.AsRecord().Find("name") : nullptr;
        const Value* file = e.GetKind() == Value::Kind::Record ? e.AsRecord().Find("file") : nullptr;
        // Evaluated left to right: a non-null name proves that the entry is a record, so its keys
        // can be read at the end. Two keys exactly means no extra ones.
        if (!name || !file || name->GetKind() != Value::Kind::Text || file->GetKind() != Value::Kind::Text ||
            name->AsText().empty() || e.AsRecord().keys.size() != 2) {
            error = where + "expected {\"name\": text, \"file\": text}";
            return false;
        }
        for (const SceneEntry& earlier : result)
            if (earlier.name == name->AsText()) {
                error = where + "scene name '" + name->AsText() + "' is listed twice";
                return false;
            }
        result.push_back({name->AsText(), loader.Builder(file->AsText())});
    }
    // The caller's list is replaced only after every entry has passed.
    out = std::move(result);
    return true;
}

} // namespace engine
