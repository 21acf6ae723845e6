#pragma once
// Listeners added by code (std::function), called after a control's persistent listeners.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... A> class UiSignal {
public:
    using Listener = std::function<void(A...)>;

    /// Returns a token for Remove.
    int Add(Listener listener) {
        m_entries.push_back({++m_nextToken, std::move(listener)});
        return m_nextToken;
    }
    void Remove(int token) {
        std::erase_if(m_entries, [token](const Entry& e) { return e.token == token; });
    }
    void Clear() { m_entries.clear(); }
    size_t size() const { return m_entries.size(); }

    /// Calls every listener present when the call began, in the order they were added; listeners
    /// added or removed meanwhile take effect from the next call.
    void Emit(A... args) const {
        if (m_entries.empty()) return;
        const std::vector<Entry> calls = m_entries;
        for (const Entry& e : calls)
            if (e.listener) e.listener(args...);
    }

private:
    struct Entry {
        int token;
        Listener listener;
    };
    std::vector<Entry> m_entries;
    int m_nextToken = 0;
};

} // namespace engine
