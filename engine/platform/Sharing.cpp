#include "engine/platform/Sharing.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/AppPaths.h"
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace engine {
namespace {
// How long the "screenshot saved" notice stays, in real seconds.
constexpr double kNoticeSeconds = 3.0;

// Letters, digits and the few marks an address path keeps as they are; everything else escaped.
std::string EscapePathSegment(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace

ShareService* ShareService::Of() {
    return Engine::HasCurrent() ? Engine::Current().GetService<ShareService>() : nullptr;
}

int ShareService::AddFocusListener(std::function<void(bool)> listener) {
    const int token = m_nextToken++;
    m_listeners.push_back({token, std::move(listener)});
    return token;
}

void ShareService::RemoveFocusListener(int token) {
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                     [token](const Listener& l) { return l.token == token; }),
                      m_listeners.end());
}

void ShareService::NotifyFocus(bool focused) {
    // A listener may remove itself while it runs: call a copy.
    std::vector<Listener> now = m_listeners;
    for (const Listener& l : now)
        if (l.call) l.call(focused);
}

std::string LocalSharing::ContentAddress(const std::string& filePath) const {
    // The address a file provider hands out: its authority, a root name, then the path inside the
    // data folder. Files elsewhere are not the app's to hand out.
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string folder = AppPaths::DataFolderPath();
    if (folder.empty() || filePath.empty()) return {};
    fs::path base = fs::weakly_canonical(folder, ec);
    fs::path file = fs::weakly_canonical(filePath, ec);
    if (ec) return {};
    fs::path rel = file.lexically_relative(base);
    if (rel.empty() || *rel.begin() == "..") return {};
    std::string address = "content://" + AppPaths::PackageId() + ".fileprovider/files";
    for (const fs::path& part : rel) {
        address += '/';
        address += EscapePathSegment(part.string());
    }
    m_handedOut[address] = file.string();
    return address;
}

void LocalSharing::Share(const ShareRequest& r) {
    m_requests.push_back(r);
    Log::Info(Str("share: action ", r.action, ", stream ", r.stream, ", type ", r.type, ", chooser \"",
                  r.chooserTitle, "\", text \"", r.text, "\""));
    auto it = m_handedOut.find(r.stream);
    const std::string file = it != m_handedOut.end() ? it->second : r.stream;
    m_notice = "Screenshot saved: " + file;
    Log::Info("share: " + m_notice);
    m_noticeEndsAt = Time::unscaledTime() + kNoticeSeconds;
    // The chooser takes the focus and gives it back when it closes.
    SetFocus(false);
    m_focusBackAt = Time::unscaledTime() + m_chooserSeconds;
}

void LocalSharing::SetFocus(bool focused) {
    if (focused == m_focused) return;
    m_focused = focused;
    NotifyFocus(focused);
}

void LocalSharing::EndFrame() {
    const double now = Time::unscaledTime();
    if (m_focusBackAt >= 0 && now >= m_focusBackAt) {
        m_focusBackAt = -1;
        SetFocus(true);
    }
    if (!m_notice.empty() && now >= m_noticeEndsAt) m_notice.clear();
}

void LocalSharing::AppendDrawCommands(UiDrawList& list, float w, float h) const {
    if (m_notice.empty()) return;
    const float height = std::max(44.0f, h * 0.07f);
    UiDrawCommand box;
    box.rect = {w * 0.1f, h * 0.06f, w * 0.8f, height};
    box.color = {0.08f, 0.1f, 0.12f, 0.9f};
    list.commands.push_back(box);
    UiDrawCommand text;
    text.kind = UiDrawCommand::Kind::Text;
    text.rect = box.rect;
    text.fontSize = height * 0.38f;
    text.wrap = false;
    text.runs = {{m_notice, {1, 1, 1, 1}, false}};
    list.commands.push_back(text);
}

} // namespace engine
