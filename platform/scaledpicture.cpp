#include "platform/scaledpicture.h"

#include <list>
#include <mutex>

namespace scaledpicture {

namespace {

struct Entry {
    qint64 picture = 0;
    QRect part;
    bool mirrorX = false;
    bool mirrorY = false;
    QSize size;
    QImage reduced;
};

struct Cache {
    std::mutex lock;
    std::list<Entry> entries; // most recently used first
    int64_t bytes = 0;
    int64_t reductions = 0;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

QImage Reduced(const QImage& picture, const QRect& part, bool mirrorX, bool mirrorY, const QSize& size)
{
    Cache& c = cache();
    const qint64 key = picture.cacheKey();
    {
        const std::lock_guard<std::mutex> hold(c.lock);
        for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
            if (it->picture == key && it->part == part && it->mirrorX == mirrorX && it->mirrorY == mirrorY &&
                it->size == size) {
                c.entries.splice(c.entries.begin(), c.entries, it);
                return it->reduced;
            }
        }
    }
    QImage reduced = picture.copy(part).convertToFormat(QImage::Format_RGB32);
    if (mirrorX || mirrorY)
        reduced = reduced.mirrored(mirrorX, mirrorY);
    reduced = reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::lock_guard<std::mutex> hold(c.lock);
    ++c.reductions;
    const int64_t bytes = reduced.sizeInBytes();
    if (reduced.isNull() || bytes > kMaxBytes / 4)
        return reduced;
    c.entries.push_front(Entry{key, part, mirrorX, mirrorY, size, reduced});
    c.bytes += bytes;
    while (c.bytes > kMaxBytes && !c.entries.empty()) {
        c.bytes -= c.entries.back().reduced.sizeInBytes();
        c.entries.pop_back();
    }
    return reduced;
}

int64_t ReductionCount()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    return c.reductions;
}

void Clear()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    c.entries.clear();
    c.bytes = 0;
}

} // namespace scaledpicture
