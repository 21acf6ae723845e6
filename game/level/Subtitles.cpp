/*
 * Turns sounds started by the audio system into timed lines of text. LateUpdate takes the sounds
 * whose serial is above m_seen, looks their clips up in the two parallel tables and passes the
 * captions to Show, which edits m_lines; Refresh writes that list into the label and sizes the
 * box. Start sets m_seen first, so earlier sounds stay out. Lines expire on unscaled time, so a
 * changed time scale does not lengthen them.
 */
#include "game/level/Subtitles.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/state/GameOptions.h"

#include <algorithm>

namespace game {

ENGINE_DEFINE_COMPONENT(Subtitles, engine::Component) {
    b.Field("Box", &Subtitles::Box, "shown while there is a caption");
    b.Field("Label", &Subtitles::Label, "the captions");
    b.Field("Clips", &Subtitles::Clips, "caption table: clip names");
    b.Field("Captions", &Subtitles::Captions, "caption table: the caption of each clip");
    b.Field("ShowSeconds", &Subtitles::ShowSeconds, "real seconds a caption stays up");
    b.Field("MinGain", &Subtitles::MinGain, "quieter sounds get no caption, 0..1");
    b.Field("MaxLines", &Subtitles::MaxLines, "captions shown at once");
    b.Field("LineHeight", &Subtitles::LineHeight, "canvas units per caption, at Normal text");
    b.Field("Padding", &Subtitles::Padding, "canvas units above and below the captions");
    b.Field("Avoid", &Subtitles::Avoid, "while this shows, the box sits higher");
    b.Field("AvoidRaise", &Subtitles::AvoidRaise, "canvas units the box moves up");
    b.Method("Show", &Subtitles::Show);
}

const std::string* Subtitles::CaptionFor(const std::string& clip) const {
    const size_t n = std::min(Clips.size(), Captions.size());
    // The first match decides, even when its caption is empty: a later duplicate of the clip is
    // not reached. The result points into Captions and holds only while that vector is unchanged.
    for (size_t i = 0; i < n; ++i)
        if (Clips[i] == clip) return Captions[i].empty() ? nullptr : &Captions[i];
    return nullptr;
}

bool Subtitles::On() {
    // m_optionRead forces the first read, since the initial stored revision of 0 could equal the
    // current one.
    if (!m_optionRead || m_optionsRevision != GameOptions::Revision()) {
        m_optionRead = true;
        m_optionsRevision = GameOptions::Revision();
        m_on = GameOptions::On(Option::Subtitles);
    }
    return m_on;
}

void Subtitles::Show(std::string caption) {
    if (caption.empty() || !On()) return;
    const double until = engine::Time::unscaledTime() + std::max(0.0f, ShowSeconds);
    auto same = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line& l) { return l.text == caption; });
    if (same != m_lines.end()) {
        // Heard again: it moves to the bottom and stays up longer.
        m_lines.erase(same);
    }
    m_lines.push_back({std::move(caption), until});
    const size_t most = size_t(std::max(1, MaxLines));
    // New lines go to the back, so the surplus is cut from the front: with MaxLines 2 and three
    // lines, the first is erased. A MaxLines of 0 or less still keeps one.
    if (m_lines.size() > most) m_lines.erase(m_lines.begin(), m_lines.end() - std::ptrdiff_t(most));
    Refresh();
}

std::vector<std::string> Subtitles::Showing() const {
    std::vector<std::string> out;
    for (const Line& l : m_lines)
        out.push_back(l.text);
    return out;
}

void Subtitles::Start() {
    if (!m_tableChecked) {
        m_tableChecked = true;
        if (Clips.size() != Captions.size())
            engine::Log::Warning("subtitles: " + std::to_string(Clips.size()) + " clips but " +
                                 std::to_string(Captions.size()) + " captions; the extra entries are ignored");
    }
    m_optionRead = false; // the scene's saved options, whatever was read before
    // Sounds from before the scene's screen was up are not captioned.
    if (auto* audio = engine::Engine::Current().GetSystem<engine::AudioSystem>())
        m_seen = audio->lastStartedSerial();
    // With no lines yet, this clears any text the label was given in the scene and hides the box.
    Refresh();
}

void Subtitles::FollowSounds(bool on) {
    auto* audio = engine::Engine::Current().GetSystem<engine::AudioSystem>();
    if (!audio) return;
    for (const engine::AudioSystem::StartedSound& s : audio->startedSounds()) {
        if (s.serial <= m_seen) continue;
        // Skipped sounds are not held back for later: m_seen moves past them below, so turning the
        // option on does not caption them.
        if (!on || s.gain < MinGain) continue;
        if (const std::string* caption = CaptionFor(s.clip)) Show(*caption);
    }
    m_seen = audio->lastStartedSerial();
}

void Subtitles::LateUpdate() {
    const bool on = On();
    const size_t before = m_lines.size();
    if (!on) m_lines.clear();
    FollowSounds(on);
    const double now = engine::Time::unscaledTime();
    std::erase_if(m_lines, [now](const Line& l) { return l.until <= now; });
    if (m_lines.size() != before || !on) Refresh();
    if (engine::GameObject* box = Box.Get(); box && box->activeSelf())
        if (auto* rt = box->GetComponent<engine::RectTransform>()) {
            // Set every frame the box is active, not just on a caption change, so the box moves as
            // soon as Avoid appears or goes.
            const bool raised = Avoid && Avoid->activeInHierarchy();
            rt->m_anchoredPosition.y = raised ? AvoidRaise : 0.0f;
        }
}

void Subtitles::Refresh() {
    std::string text;
    for (const Line& l : m_lines) {
        if (!text.empty()) text += '\n';
        text += l.text;
    }
    if (engine::Text* label = Label.Get()) {
        if (label->text() != text) label->SetText(text);
    }
    if (engine::GameObject* box = Box.Get()) {
        const bool show = !m_lines.empty();
        if (box->activeSelf() != show) box->SetActive(show);
        if (auto* rt = box->GetComponent<engine::RectTransform>(); rt && show) {
            const auto* ui = engine::Engine::Current().GetSystem<engine::UiSystem>();
            const float textScale = ui ? ui->textScale() : 1.0f;
            // Only the line part grows with the text scale: with Padding 16, LineHeight 32, two
            // lines and a scale of 1.5, the height is 32 + 96 = 128.
            rt->m_sizeDelta.y = 2 * Padding + float(m_lines.size()) * LineHeight * textScale;
        }
    }
}

} // namespace game
