#pragma once
// The layouts of linear symbols last made, by everything a layout is made
// from (a key the symbology builds): a sheet of labels draws the same
// texts at every paint, measuring each symbol before it draws it. Bounded
// by count; the least recently used make room. Thread-safe.
#include "content/barcodes/encoders.h"

#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace barcodes {

class LayoutCache {
public:
    static constexpr size_t kMaxLayouts = 4096;
    using Result = std::optional<LinearLayout>;

    // The layout `make` returns for `key`, made once while it is kept.
    template <typename Make>
    Result Get(const std::string& key, Make&& make)
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            if (const auto found = m_index.find(key); found != m_index.end()) {
                m_entries.splice(m_entries.begin(), m_entries, found->second);
                return found->second->second;
            }
        }
        Result made = make();
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_made;
        if (m_index.count(key))
            return made;
        if (m_entries.size() >= kMaxLayouts) {
            m_index.erase(m_entries.back().first);
            m_entries.pop_back();
        }
        m_entries.emplace_front(key, made);
        m_index.emplace(m_entries.front().first, m_entries.begin());
        return made;
    }
    // Drops every layout.
    void Clear()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_index.clear();
        m_entries.clear();
    }
    // How many layouts were made (for diagnostics).
    int64_t MadeCount() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_made;
    }

private:
    mutable std::mutex m_lock;
    std::list<std::pair<std::string, Result>> m_entries; // most recently used first
    std::unordered_map<std::string_view, std::list<std::pair<std::string, Result>>::iterator> m_index;
    int64_t m_made = 0;
};

} // namespace barcodes
