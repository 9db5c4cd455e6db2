#pragma once
// A movie file as its header readers see it: the movie atom read from the
// disk in one piece, the first time any of it is asked for, and served from
// memory after that; the few other reads (the headers of the top-level atoms)
// go to the file. The tree walk, the track analysis and the stream reading
// then cost one read of the movie atom together, however many small fields
// they look at. Media data is never read.
#include "io/bytes.h"

namespace k64 {

class MovieHeaderSource : public ByteSource {
public:
    // `file` must outlive this source. Its top-level atoms are walked here
    // (their headers only) to find the first movie atom; one larger than
    // `maxCached` is left to be read piece by piece as before.
    explicit MovieHeaderSource(ByteSource &file, int64_t maxCached = int64_t(64) << 20);

    int64_t size() const override { return m_file.size(); }
    QByteArray read(int64_t pos, int64_t len) override;
    const QString &name() const override { return m_file.name(); }

private:
    ByteSource &m_file;
    int64_t m_moovPos = -1, m_moovSize = 0;
    QByteArray m_moov; // empty until first asked for
};

} // namespace k64
