#pragma once
#include "engine/core/EngineSystem.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct UiDrawList;

/// What the game hands the operating system's share chooser: on a phone the fields of a send
/// intent ("android.intent.action.SEND", the stream's address, the text, the declared type) and
/// the chooser's title.
struct ShareRequest {
    std::string action;
    std::string stream; ///< address of the shared file, from ShareService::ContentAddress
    std::string text;
    std::string type;   ///< the file's media type, e.g. "image/png"
    std::string chooserTitle;
};

/// The share sheet and the application's input focus. On a phone this is the intent bridge;
/// here `LocalSharing` stands in for it. Found through the engine that owns it
/// (Engine::ProvideService<ShareService>, then `ShareService::Of`).
class ShareService {
public:
    virtual ~ShareService() = default;
    /// The action of a plain send.
    static constexpr const char* kActionSend = "android.intent.action.SEND";

    /// The services of the current engine, or nullptr.
    static ShareService* Of();

    /// The address another application may read one of the app's own files by (a content address:
    /// the platform refuses plain file addresses). Empty for a path outside the data folder.
    virtual std::string ContentAddress(const std::string& filePath) const = 0;
    /// Opens the chooser with the request. The game loses the focus while the chooser is up.
    virtual void Share(const ShareRequest& request) = 0;
    virtual bool hasFocus() const = 0;

    /// Called with the new state whenever the application gains or loses the input focus. Returns a
    /// token for RemoveFocusListener; listeners run on the main thread.
    int AddFocusListener(std::function<void(bool)> listener);
    void RemoveFocusListener(int token);

protected:
    void NotifyFocus(bool focused);

private:
    struct Listener {
        int token;
        std::function<void(bool)> call;
    };
    std::vector<Listener> m_listeners;
    int m_nextToken = 1;
};

/// The desktop stand-in: there is no chooser, so a share keeps the file where it is, writes the
/// request to the log and shows a short notice with the file's place. The focus goes away while
/// the "chooser" would be up and comes back `SetChooserSeconds` of real time later.
class LocalSharing : public ShareService, public EngineSystem {
public:
    const char* Name() const override { return "Sharing"; }

    std::string ContentAddress(const std::string& filePath) const override;
    void Share(const ShareRequest& request) override;
    bool hasFocus() const override { return m_focused; }

    // --- stand-in controls ---
    void SetChooserSeconds(double seconds) { m_chooserSeconds = seconds < 0 ? 0 : seconds; }
    /// The window gains or loses the focus (the desktop window reports it).
    void SetFocus(bool focused);
    const std::vector<ShareRequest>& requests() const { return m_requests; }
    /// The notice on screen now ("Screenshot saved: <file>"), empty when none.
    const std::string& notice() const { return m_notice; }

    void AppendDrawCommands(UiDrawList& list, float screenWidth, float screenHeight) const;
    void EndFrame() override; ///< gives the focus back and ends the notice on real time

private:
    bool m_focused = true;
    double m_chooserSeconds = 0.5;
    double m_focusBackAt = -1;
    double m_noticeEndsAt = 0;
    std::string m_notice;
    std::vector<ShareRequest> m_requests;
    mutable std::map<std::string, std::string> m_handedOut; ///< content address -> file
};

} // namespace engine
