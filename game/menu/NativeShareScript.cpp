/*
 * Sends a screenshot with a short text to the platform's share chooser. ShareBtnPress starts
 * ShareRoutine, which waits for the frame to end, asks the renderer for a capture, leaves time for
 * the file to be written and then fills in the request. The focus listener added in Start keeps
 * isFocus current, and the routine waits on that flag before it lets another press through.
 */
#include "game/menu/NativeShareScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AppPaths.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Sharing.h"
#include "engine/render/RenderSystem.h"

namespace game {

engine::Handle<NativeShareScript> NativeShareScript::Instance;

ENGINE_DEFINE_COMPONENT(NativeShareScript, engine::Component) {
    b.Field("isProcessing", &NativeShareScript::isProcessing, "a share is under way");
    b.Field("isFocus", &NativeShareScript::isFocus, "the application has the focus");
    b.Method("ShareBtnPress", &NativeShareScript::ShareBtnPress);
    b.Method("OnApplicationFocus", &NativeShareScript::OnApplicationFocus);
}

void NativeShareScript::Start() {
    // An instance that starts while another is live does not take over.
    if (!Instance) Instance = engine::Handle<NativeShareScript>(this);
    if (engine::ShareService* share = engine::ShareService::Of()) {
        isFocus = share->hasFocus();
        // The callback holds a handle, not a bare pointer, so a notification after this component
        // is gone does nothing.
        engine::Handle<NativeShareScript> self(this);
        m_focusToken = share->AddFocusListener([self](bool focus) {
            if (self) self->OnApplicationFocus(focus);
        });
    }
}

void NativeShareScript::OnDestroy() {
    // Token 0 means no listener was added, so there is nothing to remove.
    if (engine::ShareService* share = engine::ShareService::Of(); share && m_focusToken)
        share->RemoveFocusListener(m_focusToken);
    m_focusToken = 0;
}

void NativeShareScript::OnApplicationFocus(bool focus) {
    isFocus = focus;
}

std::string NativeShareScript::ShareText() const {
    return "Check Out This Game \n" + engine::Browser::StorePageAddress(engine::AppPaths::PackageId());
}

void NativeShareScript::ShareBtnPress() {
    if (isProcessing) return;
    StartCoroutine(ShareRoutine());
}

engine::Routine NativeShareScript::ShareRoutine() {
    isProcessing = true;
    // The capture takes the finished frame.
    co_await engine::WaitForEndOfFrame();
    m_destination = engine::AppPaths::DataFile(kFileName);
    auto* render = engine::Engine::Current().GetSystem<engine::RenderSystem>();
    if (render && render->hasContext() && !m_destination.empty())
        render->CaptureAfterFrame(m_destination, 2.0f);
    else
        engine::Log::Info("share: no screen to capture on this machine");
    // The picture is written while the next frame is drawn.
    co_await engine::WaitForSecondsRealtime(0.3);
    if (engine::ShareService* share = engine::ShareService::Of()) {
        engine::ShareRequest request;
        request.action = engine::ShareService::kActionSend;
        // The platform hands other applications the app's own files by content address only.
        request.stream = share->ContentAddress(m_destination);
        request.text = ShareText();
        request.type = kMediaType;
        request.chooserTitle = kChooserTitle;
        share->Share(request);
        // Gives the chooser time to take the focus; without this pause isFocus could still be true
        // and the wait below would end at once.
        co_await engine::WaitForSecondsRealtime(1.0);
    }
    co_await engine::WaitUntil([this] { return isFocus; });
    isProcessing = false;
}

} // namespace game
