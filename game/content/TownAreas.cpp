/*
 * Turns the table of ground kinds into checked entries of name, number and cost, and answers
 * lookups on them. Both Load overloads parse JSON into an engine::Value and hand it to Read, which
 * stops at the first bad entry and replaces the caller's table only once the whole document has
 * passed. Lookups by name build on each other: Mask calls Numbers, and Numbers calls Find for each
 * name. Install is the start-up path, running Load and then ApplyCosts, so a table that fails sets
 * no cost on the navigation service.
 */
#include "game/content/TownAreas.h"

#include "engine/assets/AssetReader.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"
#include "engine/data/JsonValue.h"
#include "engine/nav/NavigationSystem.h"

#include <filesystem>

namespace game {
namespace {

// Compares each key of the record with the short allowed list and stops at the first stranger, so
// a misspelt "cots" in the third entry is reported as areas[2]: unknown key "cots" instead of
// quietly leaving the default cost.
bool OnlyKeys(const engine::Value::Record& r, std::initializer_list<const char*> keys,
              const std::string& where, std::string& error) {
    for (const std::string& k : r.keys) {
        bool known = false;
        for (const char* allowed : keys)
            known = known || k == allowed;
        if (!known) {
            error = where + ": unknown key \"" + k + "\"";
            return false;
        }
    }
    return true;
}

} // namespace

bool TownAreas::Read(const engine::Value& document, TownAreas& out, std::string& error) {
    using Kind = engine::Value::Kind;
    if (document.GetKind() != Kind::Record) {
        error = "expected an object";
        return false;
    }
    const engine::Value::Record& root = document.AsRecord();
    if (!OnlyKeys(root, {"about", "areas"}, "the table", error)) return false;
    const engine::Value* list = root.Find("areas");
    if (!list || list->GetKind() != Kind::List) {
        error = "expected \"areas\", a list";
        return false;
    }
    // Entries collect in a local table that is moved into `out` at the very end, so an early
    // return leaves the caller's table as it was.
    TownAreas table;
    for (size_t i = 0; i < list->AsList().size(); ++i) {
        const std::string where = "areas[" + std::to_string(i) + "]";
        const engine::Value& e = list->AsList()[i];
        if (e.GetKind() != Kind::Record) {
            error = where + ": expected an object";
            return false;
        }
        const engine::Value::Record& r = e.AsRecord();
        if (!OnlyKeys(r, {"name", "number", "cost"}, where, error)) return false;
        Area area;
        const engine::Value* name = r.Find("name");
        if (!name || name->GetKind() != Kind::Text || name->AsText().empty()) {
            error = where + ": expected a \"name\"";
            return false;
        }
        area.name = name->AsText();
        const engine::Value* number = r.Find("number");
        // A missing number and one that is not an integer both become -1, which the range check
        // below rejects along with real out-of-range values. The check runs on the 64-bit value,
        // before the cast to NavArea could change it.
        const int64_t n = number && number->GetKind() == Kind::Int ? number->AsInt() : -1;
        if (n < engine::kNavFirstArea || n > engine::kNavLastArea) {
            error = where + " (" + area.name + "): expected a \"number\" from " +
                    std::to_string(engine::kNavFirstArea) + " to " + std::to_string(engine::kNavLastArea);
            return false;
        }
        area.number = engine::NavArea(n);
        // An entry without a cost keeps the 1.0 that Area starts with.
        if (const engine::Value* cost = r.Find("cost")) {
            if (!cost->IsNumber() || !engine::NavAreaCostValid(area.number, float(cost->AsNumber()))) {
                error = where + " (" + area.name + "): the cost must be a number of at least 1";
                return false;
            }
            area.cost = float(cost->AsNumber());
        }
        // Each entry is compared with those accepted before it, so the later of two clashing
        // entries is the one reported. If areas[0] is Road with number 1, an areas[2] that also
        // has 1 fails with "number 1 is Road's already".
        for (const Area& other : table.m_areas) {
            if (other.name == area.name) {
                error = where + ": the name \"" + area.name + "\" is given twice";
                return false;
            }
            if (other.number == area.number) {
                error = where + " (" + area.name + "): number " + std::to_string(area.number) + " is " +
                        other.name + "'s already";
                return false;
            }
        }
        table.m_areas.push_back(std::move(area));
    }
    out = std::move(table);
    return true;
}

bool TownAreas::Load(const std::string& path, TownAreas& out, std::string& error) {
    engine::Value document;
    if (!engine::ReadJsonFile(path, document, error)) return false;
    if (!Read(document, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool TownAreas::Load(const engine::AssetReader& assets, TownAreas& out, std::string& error) {
    engine::Value document;
    if (!engine::ReadJsonAsset(assets, kFile, document, error)) return false;
    if (!Read(document, out, error)) {
        error = assets.Describe(kFile) + ": " + error;
        return false;
    }
    return true;
}

// The comparison is exact, case included. On failure `number` is left alone, and the error lists
// the known names, or "none" for an empty table.
bool TownAreas::Find(std::string_view name, engine::NavArea& number, std::string& error) const {
    for (const Area& a : m_areas)
        if (a.name == name) {
            number = a.number;
            return true;
        }
    std::string known;
    for (const Area& a : m_areas)
        known += (known.empty() ? "" : ", ") + a.name;
    error =
        "unknown area \"" + std::string(name) + "\" (the areas are " + (known.empty() ? "none" : known) + ")";
    return false;
}

bool TownAreas::Numbers(const std::vector<std::string>& names, std::vector<engine::NavArea>& numbers,
                        std::string& error) const {
    // Gathered apart from `numbers`, so an unknown name leaves the caller's list intact. Repeated
    // names give repeated numbers, and an empty list succeeds with an empty result.
    std::vector<engine::NavArea> found;
    for (const std::string& n : names) {
        engine::NavArea number = engine::kNavNotWalkable;
        if (!Find(n, number, error)) return false;
        found.push_back(number);
    }
    numbers = std::move(found);
    return true;
}

bool TownAreas::Mask(const std::vector<std::string>& names, uint16_t& mask, std::string& error) const {
    std::vector<engine::NavArea> numbers;
    if (!Numbers(names, numbers, error)) return false;
    mask = engine::NavAreaMask(numbers);
    return true;
}

// The pointer leads into m_areas, so it must not be kept beyond the life of the table or across a
// new Read into it.
const TownAreas::Area* TownAreas::ByNumber(engine::NavArea number) const {
    for (const Area& a : m_areas)
        if (a.number == number) return &a;
    return nullptr;
}

void TownAreas::ApplyCosts(engine::NavigationSystem& navigation) const {
    for (const Area& a : m_areas)
        navigation.SetAreaCost(a.number, a.cost);
}

bool TownAreas::Install(engine::NavigationSystem& navigation, const engine::AssetReader* assets) {
    // Having no table is a valid setup: it returns true and sets nothing on the service. Only a
    // file that exists but cannot be read or checked returns false.
    if (!assets || !assets->Exists(kFile)) {
        engine::Log::Info(std::string("navigation: no ") + (assets ? assets->Describe(kFile) : kFile) +
                          "; every area costs 1");
        return true;
    }
    TownAreas table;
    std::string error;
    if (!Load(*assets, table, error)) {
        engine::Log::Error("navigation areas: " + error);
        return false;
    }
    table.ApplyCosts(navigation);
    return true;
}

} // namespace game
