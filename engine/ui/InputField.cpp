/*
 * Keeps the text of a one-line entry and its focus state. SetText, AppendText and Backspace each
 * finish in Changed, which updates the label, then calls the table's listeners, then the code
 * signal. Typing and Backspace work only between Focus and EndEdit. Cutting is done on whole UTF-8
 * characters, so neither the limit nor Backspace leaves half of one behind.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// In UTF-8 every byte of a character after its first has the bit form 10xxxxxx.
bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Counts first bytes only, so a two-byte letter such as "é" is one character.
size_t CountCharacters(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += !IsContinuation(c);
    return n;
}

/// Byte length of the first `limit` characters of s.
size_t PrefixBytes(std::string_view s, size_t limit) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the first byte of the character after the last allowed one. For "éa" and
            // limit 1 that is index 2, which keeps both bytes of "é".
            if (chars == limit) return i;
            ++chars;
        }
    }
    return s.size();
}

std::string WithoutControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // The test needs the unsigned value: as a signed char, UTF-8 bytes from 0x80 up would be
        // negative and be dropped along with tabs and line breaks.
        if (c >= 0x20 && c != 0x7F) out.push_back(ch);
    }
    return out;
}

UiSystem* System() {
    return Engine::HasCurrent() ? Engine::Current().GetSystem<UiSystem>() : nullptr;
}
} // namespace

ENGINE_DEFINE_COMPONENT(InputField, UiElement) {
    b.Field("m_interactable", &InputField::m_interactable, "takes the focus and typing");
    b.Field("m_text", &InputField::m_text, "the entered text");
    b.Field("m_characterLimit", &InputField::m_characterLimit, "most characters; 0 no limit");
    b.Field("m_placeholder", &InputField::m_placeholder, "shown greyed while empty");
    b.Field("m_textComponent", &InputField::m_textComponent, "label showing the text");
    b.Field("m_fontSize", &InputField::m_fontSize, "canvas units, own text");
    b.Field("m_textColor", &InputField::m_textColor, "own text colour");
    b.Field("m_onValueChanged", &InputField::m_onValueChanged, "calls on each change");
    // Writing "text" goes through SetText, with its cleaning, limit and listeners; the plain field
    // "m_text" above is bound straight to the member.
    b.Property<std::string>(
        "text", [](const InputField& f) { return f.text(); },
        [](InputField& f, const std::string& v) { f.SetText(v); }, "the entered text");
    b.Field("m_onEndEdit", &InputField::m_onEndEdit, "calls when an edit ends");
    b.Method("SetText", &InputField::SetText);
    b.Method("TypeText", &InputField::TypeTextForTable);
    b.Method("EndEdit", &InputField::EndEdit);
}

void InputField::Awake() {
    ShowText();
}

void InputField::OnDisable() {
    // A field switched off in mid-edit still reports its end, so listeners get the text entered so
    // far.
    if (m_focused) EndEdit();
}

void InputField::SetText(const std::string& text) {
    std::string clean = WithoutControls(text);
    // Cut before the comparison, so a longer text that shortens to the present one notifies
    // nobody.
    if (m_characterLimit > 0) clean.resize(PrefixBytes(clean, size_t(m_characterLimit)));
    if (clean == m_text) return;
    m_text = std::move(clean);
    Changed();
}

void InputField::Changed() {
    ShowText();
    const Value arg(m_text);
    InvokeListeners(m_onValueChanged, &arg, gameObject().name());
    onValueChanged.Emit(m_text);
}

void InputField::ShowText() {
    if (Text* t = m_textComponent.Get()) {
        t->m_richText = false; // the label shows what was typed, markup characters included
        t->SetText(m_text);
    }
}

bool InputField::Focus() {
    if (!isActiveAndEnabled() || !m_interactable) return false;
    if (m_focused) return true;
    // With a UiSystem the focus is requested there; without one the field sets its own flag, so
    // typing from code still works.
    if (UiSystem* ui = System())
        ui->SetFocus(this);
    else
        m_focused = true;
    return true;
}

void InputField::EndEdit() {
    if (!m_focused) return;
    // Cleared before anything is called, so a nested EndEdit returns at the check above and the
    // end is reported once.
    m_focused = false;
    if (UiSystem* ui = System()) ui->ClearFocus(this);
    const Value arg(m_text);
    InvokeListeners(m_onEndEdit, &arg, gameObject().name());
    onEndEdit.Emit(m_text);
}

void InputField::AppendText(std::string_view typed) {
    if (!m_focused || typed.empty()) return;
    std::string clean = WithoutControls(typed);
    if (m_characterLimit > 0) {
        const size_t have = CountCharacters(m_text);
        // The sizes are unsigned, so the subtraction must not run when the text is already at or
        // over the limit. With limit 5 and 3 characters present, room is 2 and "abcd" adds "ab".
        const size_t room = have >= size_t(m_characterLimit) ? 0 : size_t(m_characterLimit) - have;
        clean.resize(PrefixBytes(clean, room));
    }
    if (clean.empty()) return;
    m_text += clean;
    Changed();
}

void InputField::Backspace() {
    if (!m_focused || m_text.empty()) return;
    size_t cut = m_text.size() - 1;
    // Steps back to the first byte of the last character. "aé" has 3 bytes: cut goes from 2 to 1,
    // leaving "a".
    while (cut > 0 && IsContinuation(static_cast<unsigned char>(m_text[cut])))
        --cut;
    m_text.resize(cut);
    Changed();
}

// Returns true once focus was gained, even if the limit left no room for the typed characters. It
// also ends an edit that was already under way.
bool InputField::TypeText(std::string_view typed) {
    if (!Focus()) return false;
    AppendText(typed);
    EndEdit();
    return true;
}

void InputField::OnPointerUp(const PointerEvent& e) {
    if (e.inside && !e.canceled) Focus();
}

void InputField::Draw(UiDrawContext& ctx, const UiRect& rect) {
    if (m_textComponent) return; // the label draws itself
    const bool placeholder = m_text.empty() && !m_focused;
    const std::string& shown = placeholder ? m_placeholder : m_text;
    // A focused field is drawn even when empty, so that its caret shows.
    if (shown.empty() && !m_focused) return;
    UiDrawCommand& c = ctx.Add(UiDrawCommand::Kind::Text);
    c.rect = rect;
    c.color = m_textColor;
    if (placeholder) c.color.a *= 0.5f;
    c.runs.resize(1);
    c.runs[0].text = shown;
    if (m_focused) c.runs[0].text += '|'; // the caret
    c.runs[0].color = c.color;
    c.runs[0].bold = false;
    c.fontSize = m_fontSize * ctx.scale * ctx.textScale;
    // Enlarged text keeps its ordinary size as the minimum: font size 24 at scale 2 and text scale
    // 1.5 asks for 72, with 48 as the minimum.
    if (ctx.textScale > 1) c.minFontSize = m_fontSize * ctx.scale;
    c.align = TextAnchor::MiddleLeft;
    c.wrap = false;
    c.rotation = ctx.rotation;
}

} // namespace engine
