#pragma once
#include "engine/ui/Text.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiListener.h"
#include "engine/ui/UiSignal.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A one-line text entry. A tap on it gives it the keyboard focus; typed characters are appended,
/// Backspace removes the last character, Return or a tap elsewhere ends the edit.
/// Control characters are dropped; the limit counts characters (UTF-8 code points), not bytes.
class InputField : public UiElement {
    ENGINE_COMPONENT(InputField)
public:
    bool m_interactable = true;               ///< takes the focus and typing
    std::string m_text;                       ///< the entered text
    int m_characterLimit = 0;                 ///< most characters kept; 0: no limit
    std::string m_placeholder;                ///< shown greyed while empty
    Handle<Text> m_textComponent;             ///< label that shows the text; none: the field draws it
    float m_fontSize = 24;                    ///< canvas units, when the field draws its own text
    Color m_textColor{0.1f, 0.1f, 0.1f, 1};   ///< when the field draws its own text
    std::vector<UiListener> m_onValueChanged; ///< on each change of the text; Dynamic passes it
    std::vector<UiListener> m_onEndEdit;      ///< when an edit ends; Dynamic passes the text

    UiSignal<const std::string&> onValueChanged;
    UiSignal<const std::string&> onEndEdit;

    const std::string& text() const { return m_text; }
    /// Sets the text (cut to the limit), notifying if it changed.
    void SetText(const std::string& text);
    bool isFocused() const { return m_focused; }
    /// Takes the keyboard focus; false if not active, enabled and interactable.
    bool Focus();
    /// Ends the edit if focused: drops the focus and calls the end-edit listeners.
    void EndEdit();
    /// Typing while focused: appends what fits under the limit.
    void AppendText(std::string_view typed);
    void Backspace();
    /// Types as a player would: focus, type `typed`, end the edit. False (nothing typed) when the
    /// field is not active, enabled and interactable.
    bool TypeText(std::string_view typed);
    void TypeTextForTable(const std::string& typed) { TypeText(typed); }

    PointerRole pointerRole() const override { return PointerRole::Control; }
    void Draw(UiDrawContext& ctx, const UiRect& rect) override;
    void OnPointerUp(const PointerEvent& e) override;

    /// Focus bookkeeping, for the UiSystem.
    void SetFocusedFlag(bool focused) { m_focused = focused; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    bool m_focused = false;

    void Changed();
    void ShowText();
};

} // namespace engine
