/*
 * Keeps reduced and decoded pictures in one process-wide cache guarded by a mutex. Reduced and
 * DecodedWhole each look up under the lock, do their costly work without it, then take the lock
 * again to count the work and store the result. Both kinds of entry share one list in
 * most-recently-used order and one byte budget, and they are told apart by whether `packed` is
 * empty. Clear drops the entries but keeps the counters.
 */
#include "platform/scaledpicture.h"

#include "platform/dib.h"

#include <list>
#include <mutex>
#include <string>

namespace scaledpicture {

namespace {

// A reduction of a picture (`packed` empty), or a decoded bitmap (`packed`
// its bytes).
struct Entry {
    qint64 picture = 0;
    QRect part;
    bool mirrorX = false;
    bool mirrorY = false;
    QSize size;
    std::string packed;
    QImage image;

    // A decoded entry counts its packed bytes too, because it keeps a copy of them as its key.
    int64_t Bytes() const { return int64_t(image.sizeInBytes()) + int64_t(packed.size()); }
};

struct Cache {
    std::mutex lock;
    std::list<Entry> entries; // most recently used first
    int64_t bytes = 0;
    int64_t reductions = 0;
    int64_t decodes = 0;

    // The entry `same` accepts, made the most recently used; null if none.
    template <typename Same>
    const Entry* Find(Same same)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if (same(*it)) {
                // Moving the hit to the front keeps the list in order of use, so eviction from the
                // back drops the least recently used entry.
                entries.splice(entries.begin(), entries, it);
                return &entries.front();
            }
        return nullptr;
    }

    void Keep(Entry entry)
    {
        const int64_t size = entry.Bytes();
        // A null image, or any entry over a quarter of kMaxBytes (12 MiB of the 48 MiB), is never
        // stored.
        if (entry.image.isNull() || size > kMaxBytes / 4)
            return;
        entries.push_front(std::move(entry));
        bytes += size;
        // The new entry is at most a quarter of the budget and sits at the front, so it survives
        // this loop.
        while (bytes > kMaxBytes && !entries.empty()) {
            bytes -= entries.back().Bytes();
            entries.pop_back();
        }
    }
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
    // Any change to the picture changes this key, so a changed picture misses and is reduced
    // again.
    const qint64 key = picture.cacheKey();
    {
        const std::lock_guard<std::mutex> hold(c.lock);
        if (const Entry* e = c.Find([&](const Entry& e) {
                return e.packed.empty() && e.picture == key && e.part == part && e.mirrorX == mirrorX &&
                       e.mirrorY == mirrorY && e.size == size;
            }))
            return e->image;
    }
    // The steps run crop, convert, mirror, then scale, so the mirror applies to the cropped part
    // before it is resized.
    QImage reduced = picture.copy(part).convertToFormat(QImage::Format_RGB32);
    if (mirrorX || mirrorY)
        reduced = reduced.mirrored(mirrorX, mirrorY);
    reduced = reduced.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const std::lock_guard<std::mutex> hold(c.lock);
    ++c.reductions;
    c.Keep(Entry{key, part, mirrorX, mirrorY, size, std::string(), reduced});
    return reduced;
}

QImage DecodedWhole(std::string_view packed)
{
    Cache& c = cache();
    // An empty input is never looked up or kept, because an empty `packed` marks a reduction
    // entry.
    if (!packed.empty()) {
        const std::lock_guard<std::mutex> hold(c.lock);
        if (const Entry* e = c.Find([packed](const Entry& e) { return !e.packed.empty() && e.packed == packed; }))
            return e->image;
    }
    QImage decoded = dib::PackedToImage(packed);
    const std::lock_guard<std::mutex> hold(c.lock);
    ++c.decodes;
    // Bytes of a picture too large to keep are not copied.
    if (!packed.empty() && int64_t(packed.size()) + int64_t(decoded.sizeInBytes()) <= kMaxBytes / 4)
        c.Keep(Entry{0, QRect(), false, false, QSize(), std::string(packed), decoded});
    return decoded;
}

int64_t ReductionCount()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    return c.reductions;
}

int64_t DecodeCount()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    return c.decodes;
}

void Clear()
{
    Cache& c = cache();
    const std::lock_guard<std::mutex> hold(c.lock);
    c.entries.clear();
    c.bytes = 0;
}

} // namespace scaledpicture
