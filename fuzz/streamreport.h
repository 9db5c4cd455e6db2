#pragma once
// What our own stream reading must give, whatever the container, so that it can
// stand in for a probe: a decided report has a duration, and its streams are
// numbered in order, each video stream with a rate "N/D" and each audio stream
// with its channels. A report that breaks this traps, so the fuzzer keeps the
// input.
#include "io/bytes.h"

#include <QByteArray>
#include <QLatin1String>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace k64::fuzzing {

inline BufferSource sourceOf(const uint8_t *data, size_t size, const QString &name)
{
    return BufferSource(QByteArray(reinterpret_cast<const char *>(data), int(size)), name);
}

template <class Report>
void checkStreamReport(const Report &rep)
{
    if (!rep.decided())
        return;
    if (rep.duration.isEmpty())
        __builtin_trap();
    for (int i = 0; i < rep.streams.size(); ++i) {
        const auto &s = rep.streams[i];
        if (s.index != i)
            __builtin_trap();
        if (s.type == QLatin1String("video") && !s.rFrameRate.contains('/'))
            __builtin_trap();
        if (s.type == QLatin1String("audio") && s.channels <= 0)
            __builtin_trap();
    }
}

} // namespace k64::fuzzing
