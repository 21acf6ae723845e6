/*
 * Shows a loading screen and keeps it moving while a scene is built. LoadScene only records the
 * request; the next EndFrame presents the screen at zero, hooks the engine's build progress and
 * asks for the switch, and the following BeginFrame unhooks it. In between, each progress report
 * calls Present, so the screen is redrawn from inside the build. m_pending holds a request not yet
 * started and m_building marks the time the listener is installed.
 */
#include "engine/platform/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

/// Without a screen: the named scene replaces the current one at the end of the frame.
class PlainLoading : public LoadingScreen {
public:
    bool LoadScene(std::string_view name) override {
        return Engine::HasCurrent() && Engine::Current().LoadScene(name);
    }
    bool isLoading() const override { return false; }
};

UiDrawCommand Box(const UiRect& r, const Color& c) {
    UiDrawCommand d;
    d.kind = UiDrawCommand::Kind::Rect;
    d.rect = r;
    d.color = c;
    return d;
}

UiDrawCommand Label(const UiRect& r, std::string text, float size, const Color& c, bool bold) {
    UiDrawCommand d;
    d.kind = UiDrawCommand::Kind::Text;
    d.rect = r;
    d.fontSize = size;
    d.color = c;
    d.align = TextAnchor::MiddleCenter;
    d.wrap = false;
    d.runs = {{std::move(text), c, bold}};
    return d;
}

} // namespace

LoadingScreen& LoadingScreen::Get() {
    // Resolved through the running engine, which owns the service: nothing outlives it.
    static PlainLoading plain;
    if (Engine::HasCurrent())
        if (LoadingScreen* service = Engine::Current().GetService<LoadingScreen>()) return *service;
    return plain;
}

LocalLoadingScreen::LocalLoadingScreen(std::string title) : m_title(std::move(title)) {}

LocalLoadingScreen::~LocalLoadingScreen() {
    // The listener captures this, so leaving it installed would let the engine call a destroyed
    // object.
    if (m_building && Engine::HasCurrent()) Engine::Current().SetBuildProgressListener({});
}

bool LocalLoadingScreen::LoadScene(std::string_view name) {
    if (!Engine::HasCurrent()) return false;
    const int index = Engine::Current().FindSceneIndex(name);
    if (index < 0) {
        Log::Error("loading screen: there is no scene named " + std::string(name));
        return false;
    }
    // A second request before EndFrame overwrites the first, so the last one wins.
    m_pending = index;
    m_sceneName = std::string(name);
    m_progress = 0;
    Log::Info("loading " + m_sceneName);
    return true;
}

// Without a presenter nothing is counted either, so the counters tell frames really handed over.
void LocalLoadingScreen::Present() {
    if (!m_presenter) return;
    m_presenter(m_progress);
    m_framesPresented++;
    if (!m_building) m_framesBeforeBuild++;
}

void LocalLoadingScreen::EndFrame() {
    if (m_pending < 0 || !Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    const int index = m_pending;
    // Cleared before Present and the switch, so a request made during them is kept for a later
    // frame and not wiped.
    m_pending = -1;
    m_progress = 0;
    Present();
    // Set only after the first Present, so that frame counts as shown before the build.
    m_building = true;
    engine.SetBuildProgressListener([this](float fraction) {
        // Keeps the bar from moving back: a report of 0.4 after 0.6 leaves it at 0.6.
        m_progress = std::max(m_progress, fraction);
        Present();
    });
    // The switch runs right after this hook, at the end of this frame.
    if (!engine.LoadScene(index)) {
        // A refused switch brings no build, so the state is undone here; otherwise the next
        // BeginFrame would warn about a load that never began.
        m_building = false;
        engine.SetBuildProgressListener({});
    }
}

// With m_building still set, the switch asked for by the last EndFrame has had its turn. Progress
// short of 1 is taken to mean that the build failed.
void LocalLoadingScreen::BeginFrame() {
    if (!m_building || !Engine::HasCurrent()) return;
    m_building = false;
    Engine::Current().SetBuildProgressListener({});
    if (m_progress < 1.0f) Log::Warning("loading " + m_sceneName + " did not finish; the scene stays");
}

void LocalLoadingScreen::AppendDrawCommands(UiDrawList& list, float w, float h) const {
    if (!isLoading()) return;
    AppendScreen(list, w, h, m_progress);
}

void LocalLoadingScreen::AppendScreen(UiDrawList& list, float w, float h, float progress) const {
    if (w <= 0 || h <= 0) {
        // A missing size falls back to 1280 by 720, where the unit u is exactly 1.
        w = 1280;
        h = 720;
    }
    // NaN is replaced first because clamp would let it through, its comparisons all being false.
    progress = std::clamp(std::isnan(progress) ? 0.0f : progress, 0.0f, 1.0f);
    // Laid out on the height: a phone's wide screen gets the same proportions with more margin.
    const float u = h / 720.0f;
    const float cx = w * 0.5f;
    list.commands.push_back(Box({0, 0, w, h}, {0.035f, 0.045f, 0.06f, 1}));
    if (!m_backdrop.empty()) {
        UiDrawCommand picture;
        picture.kind = UiDrawCommand::Kind::Image;
        picture.rect = {0, 0, w, h};
        picture.picture = m_backdrop;
        picture.color = {1, 1, 1, 1};
        list.commands.push_back(picture);
        // Darker toward the bottom, where the bar is.
        list.commands.push_back(Box({0, 0, w, h * 0.45f}, {0, 0, 0, 0.45f}));
    } else {
        // Two bands of lighter sky behind the title.
        list.commands.push_back(Box({0, h * 0.42f, w, h * 0.58f}, {0.06f, 0.08f, 0.11f, 1}));
        // Overlaps the upper part of the band before it, so the order of the two matters.
        list.commands.push_back(Box({0, h * 0.62f, w, h * 0.38f}, {0.08f, 0.11f, 0.15f, 1}));
    }
    const Color accent{0.95f, 0.62f, 0.12f, 1};
    // The scope's cross behind the title.
    list.commands.push_back(Box({cx - 1.5f * u, h * 0.5f, 3 * u, 260 * u}, {1, 1, 1, 0.08f}));
    // The arm crosses halfway up the 260-unit upright, near the middle of the title's box.
    list.commands.push_back(Box({cx - 260 * u, h * 0.5f + 130 * u, 520 * u, 3 * u}, {1, 1, 1, 0.08f}));
    list.commands.push_back(Label({0, h * 0.5f + 70 * u, w, 130 * u}, m_title, 112 * u, accent, true));
    // This rule sits in the gap between the title's box, which starts at 70 units, and the scene
    // line's box, which ends at 40.
    list.commands.push_back(Box({cx - 180 * u, h * 0.5f + 52 * u, 360 * u, 4 * u}, accent));
    list.commands.push_back(Label({0, h * 0.5f - 20 * u, w, 60 * u},
                                  m_sceneName.empty() ? std::string("Loading") : "Loading " + m_sceneName,
                                  34 * u, {0.85f, 0.88f, 0.92f, 1}, false));
    // The 80 % limit matters on narrow screens: 1280 by 720 gives 760, while 720 by 1280 gives 576
    // because 760 * u would be about 1351.
    const float barW = std::min(w * 0.8f, 760 * u), barH = 26 * u;
    const UiRect bar{cx - barW * 0.5f, h * 0.28f, barW, barH};
    // Four units larger on each side and pushed before the bar, so it shows as a border.
    list.commands.push_back(
        Box({bar.x - 4 * u, bar.y - 4 * u, bar.w + 8 * u, bar.h + 8 * u}, {0, 0, 0, 0.6f}));
    list.commands.push_back(Box(bar, {0.16f, 0.19f, 0.24f, 1}));
    // The fill grows from the left edge: 0.25 of a 760-wide bar is 190.
    if (progress > 0) list.commands.push_back(Box({bar.x, bar.y, bar.w * progress, bar.h}, accent));
    // Rounded to the nearest whole number, so 0.996 already reads as 100 %.
    list.commands.push_back(Label({0, bar.y - 60 * u, w, 44 * u},
                                  std::to_string(int(std::lround(progress * 100))) + " %", 30 * u,
                                  {1, 1, 1, 1}, true));
    list.commands.push_back(Label({0, h * 0.06f, w, 40 * u}, "Tip: every head shot pays extra cash", 24 * u,
                                  {0.6f, 0.65f, 0.7f, 1}, false));
}

} // namespace engine
