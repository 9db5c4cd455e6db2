#pragma once
// Clip records for tests of the batch operations that read no file: the names
// derived from the path as a loaded record has them, analysed, with plain
// values. FakeWav is a real Waveparser record whose file was never read.
#include "clips/cliprecord.h"
#include "clips/waveparser.h"

#include <memory>
#include <vector>

namespace k64::test {

// Plain values for what analysis would have filled in.
inline void fillAnalysed(ClipRecord &c)
{
    c.processed = true;
    c.info.rate = QStringLiteral("25");
    c.info.setStartLabel(QStringLiteral("25"), QStringLiteral("00:00:00:00"));
    c.info.length = 10.0;
    c.info.modDate = c.info.creationDate = QStringLiteral("2021-03-04");
    c.modtime = c.info.modTime = QStringLiteral("12:00:00:00");
    c.creationtime = c.info.creationTime = QStringLiteral("11:00:00:00");
}

class FakeClip : public ClipRecord {
public:
    FakeClip(UserInterface &ui, const QString &path) : ClipRecord(ui, path)
    {
        initNames();
        fillAnalysed(*this);
    }
    Kind kind() const override { return Kind::Media; }
};

class FakeWav : public Waveparser {
public:
    FakeWav(UserInterface &ui, const QString &path, int rate = 48000) : Waveparser(ui)
    {
        fullpath = newpath = path;
        initNames();
        fillAnalysed(*this);
        wav().samrate = rate;
        info.reel = QString();
    }
    // The length in seconds follows the sample count, as in a read record.
    void setDursam(int64_t n)
    {
        wav().dursam = n;
        info.length = double(n) / wav().samrate;
    }
};

// Owns the records and hands out the batch in load order.
struct FakeBatch {
    std::vector<std::unique_ptr<ClipRecord>> owned;
    template <typename T, typename... A>
    T &add(A &&...args)
    {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T &ref = *p;
        owned.push_back(std::move(p));
        return ref;
    }
    std::vector<ClipRecord *> list() const
    {
        std::vector<ClipRecord *> out;
        for (const auto &c : owned)
            out.push_back(c.get());
        return out;
    }
};

} // namespace k64::test
