#pragma once
#include "engine/core/EngineSystem.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct UiDrawList;

/// The scene-loading service: loads a scene by name in place of the current one behind a loading
/// screen. Main thread only.
class LoadingScreen {
public:
    virtual ~LoadingScreen() = default;

    /// Starts loading the named scene; the screen shows from this frame on and the scene replaces
    /// the current one once it is built. An unknown name is logged and refused (false); a request
    /// while another load is under way replaces it.
    virtual bool LoadScene(std::string_view name) = 0;
    /// A load was asked for and has not finished.
    virtual bool isLoading() const = 0;

    /// The service of the running engine (provided with Engine::ProvideService<LoadingScreen>),
    /// else a plain one that switches scenes without a screen.
    static LoadingScreen& Get();
};

/// The stand-in drawn by the engine: a dark screen with the game's title, the scene's name and a
/// progress bar. The frame in which the load is asked for already shows it over the old scene; at
/// the end of that frame one loading frame is presented before the build starts, then one more
/// after each stage of the build (file read, objects made, references resolved, old scene gone,
/// new scene awake), so the window never freezes on a half-drawn picture.
class LocalLoadingScreen : public LoadingScreen, public EngineSystem {
public:
    /// Draws one frame that holds only the loading screen at `progress` (AppendScreen gives its
    /// picture at the presenter's size) and puts it on screen.
    using Presenter = std::function<void(float progress)>;

    explicit LocalLoadingScreen(std::string title = "SNIPER");
    ~LocalLoadingScreen() override;
    const char* Name() const override { return "LoadingScreen"; }

    bool LoadScene(std::string_view name) override;
    bool isLoading() const override { return m_pending >= 0 || m_building; }

    void SetPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    void SetTitle(std::string title) { m_title = std::move(title); }
    /// A picture drawn over the whole screen behind the title (none: plain dark bands).
    void SetBackdrop(std::string picture) { m_backdrop = std::move(picture); }
    const std::string& title() const { return m_title; }
    /// How far the current load has come, 0 to 1.
    float progress() const { return m_progress; }
    /// Loading frames presented since the service was made, and how many of them came before a
    /// build started (for tests and the frame counter).
    int framesPresented() const { return m_framesPresented; }
    int framesBeforeBuild() const { return m_framesBeforeBuild; }

    /// The loading screen at the current progress, while a load is under way; nothing otherwise.
    void AppendDrawCommands(UiDrawList& list, float screenWidth, float screenHeight) const;
    /// The loading screen at a given progress, whatever the state (for pictures of it).
    void AppendScreen(UiDrawList& list, float screenWidth, float screenHeight, float progress) const;

    void BeginFrame() override; ///< a finished load stops showing
    void EndFrame() override;   ///< a pending load presents its first frame and starts the build

private:
    void Present();

    std::string m_title;
    std::string m_sceneName;
    std::string m_backdrop;
    Presenter m_presenter;
    int m_pending = -1;
    bool m_building = false;
    float m_progress = 0;
    int m_framesPresented = 0;
    int m_framesBeforeBuild = 0;
};

} // namespace engine
