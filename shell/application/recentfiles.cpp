/*
 * Keeps the most recent file paths, newest first, in memory and in the settings, one settings key
 * per position.
 */
#include "shell/application/recentfiles.h"

#include "document/frame/document.h"
#include "platform/settings.h"

namespace {

std::string key(int index)
{
    // Position 0 maps to File1, position 1 to File2.
    return "File" + std::to_string(index + 1);
}

} // namespace

void CRecentFileList::Load()
{
    m_paths.clear();
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings::GetPath(settings::kRecentFileList, key(i));
        // Empty and repeated stored paths are skipped, so the list closes up around gaps.
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths << path;
    }
}

void CRecentFileList::Save() const
{
    for (int i = 0; i < kSize; ++i) {
        // Keys past the list's end are removed, so a shorter list leaves no stale entries.
        if (i < m_paths.size())
            settings::WritePath(settings::kRecentFileList, key(i), m_paths[i]);
        else if (settings::HasValue(settings::kRecentFileList, key(i)))
            settings::RemoveValue(settings::kRecentFileList, key(i));
    }
}

void CRecentFileList::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    const QString absolute = AbsoluteFilePath(path);
    // Stored as an absolute path and moved to the front; past kSize entries the oldest are
    // dropped.
    m_paths.removeAll(absolute);
    m_paths.prepend(absolute);
    while (m_paths.size() > kSize)
        m_paths.removeLast();
}

void CRecentFileList::Remove(int index)
{
    // An out-of-range index, such as -1, is ignored.
    if (index >= 0 && index < m_paths.size())
        m_paths.removeAt(index);
}
