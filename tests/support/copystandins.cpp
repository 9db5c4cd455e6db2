#include "copystandins.h"

#include "testsupport.h"

#include <QDir>
#include <QFile>

namespace k64::test {

namespace {

// rsync: the fault is taken only for targets that hold K64_FAULT_AT, so the
// other copies of a job are real.
constexpr const char *kRsync = R"SH(#!/bin/bash
{ printf '%s\0' "$@"; printf '\n\0'; } >> "$K64_RSYNC_LOG"
src="${@: -2:1}"; dst="${@: -1}"
real=$(PATH="$K64_REALPATH" command -v rsync)
if [ -z "$K64_FAULT_AT" ] || [[ "$dst" != *"$K64_FAULT_AT"* ]]; then exec "$real" "$@"; fi
case "$K64_FAULT" in
  short)
    size=$(stat -c %s "$src"); head -c $((size / 2)) "$src" > "$dst"
    echo "rsync: [receiver] write failed on \"$dst\": Input/output error (5)" >&2
    echo "rsync error: some files/attrs were not transferred (see previous errors) (code 23) at main.c(1338) [sender=3.2.7]" >&2
    exit 23;;
  corrupt)
    "$real" "$@" || exit $?
    printf 'X' | dd of="$dst" bs=1 seek=100 conv=notrunc 2>/dev/null
    exit 0;;
  full)
    ulimit -f 64
    exec "$real" "$@";;
  slow)
    printf '      32,768  50%%    1.00MB/s    0:00:01\r'
    sleep 2.5
    exec "$real" "$@";;
esac
exit 99
)SH";

// robocopy as far as the job uses it: [/J] source-folder target-folder [file]
// options; exit statuses from K64_ROBO_CODES, one per run.
constexpr const char *kRobocopy = R"SH(#!/bin/bash
printf '%s\n' "$*" >> "$K64_ROBO_LOG"
n=$(wc -l < "$K64_ROBO_LOG")
code=$(echo "$K64_ROBO_CODES" | cut -d, -f"$n"); [ -z "$code" ] && code=1
pos=()
for a in "$@"; do case "$a" in /J|/R:*|/W:*|/COPY:*|/DCOPY:*) ;; *) pos+=("${a//\\//}");; esac; done
if [ "$code" -lt 8 ]; then
  if [ ${#pos[@]} -ge 3 ]; then cp -p -- "${pos[0]}/${pos[2]}" "${pos[1]}/${pos[2]}"; else cp -p -- "${pos[0]}"/* "${pos[1]}/"; fi
  printf '  50%%\r 100%%\n'
else
  echo "2026/01/01 12:00:00 ERROR 112 (0x00000070) Copying File ${pos[0]}"
fi
exit "$code"
)SH";

void install(const QString &path, const char *script)
{
    writeAll(path, script);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
}

} // namespace

CopyStandIns::CopyStandIns(const QString &folder) : m_folder(folder), m_path(qgetenv("PATH"))
{
    QDir().mkpath(folder);
    install(folder + "/rsync", kRsync);
    install(folder + "/robocopy", kRobocopy);
    qputenv("K64_REALPATH", m_path);
    qputenv("PATH", QFile::encodeName(folder) + ":" + m_path);
    qputenv("K64_RSYNC_LOG", QFile::encodeName(folder + "/rsync.log"));
    qputenv("K64_ROBO_LOG", QFile::encodeName(folder + "/robocopy.log"));
    fault(QString());
    robocopyCodes({});
}

CopyStandIns::~CopyStandIns()
{
    qputenv("PATH", m_path);
    for (const char *v : {"K64_REALPATH", "K64_RSYNC_LOG", "K64_ROBO_LOG", "K64_FAULT", "K64_FAULT_AT", "K64_ROBO_CODES"})
        qunsetenv(v);
}

void CopyStandIns::fault(const QString &kind, const QString &at)
{
    qputenv("K64_FAULT", kind.toUtf8());
    qputenv("K64_FAULT_AT", kind.isEmpty() ? QByteArray() : at.toUtf8());
}

QVector<QStringList> CopyStandIns::rsyncRuns() const
{
    QVector<QStringList> runs;
    QStringList run;
    for (const QByteArray &arg : readAll(m_folder + "/rsync.log").split('\0')) {
        if (arg == "\n") {
            runs << run;
            run.clear();
        } else if (!arg.isEmpty()) {
            run << QString::fromUtf8(arg);
        }
    }
    return runs;
}

void CopyStandIns::robocopyCodes(const QList<int> &codes)
{
    QStringList list;
    for (int c : codes)
        list << QString::number(c);
    qputenv("K64_ROBO_CODES", list.join(',').toUtf8());
    QFile::remove(m_folder + "/robocopy.log");
}

QStringList CopyStandIns::robocopyRuns() const
{
    return QString::fromUtf8(readAll(m_folder + "/robocopy.log")).split('\n', Qt::SkipEmptyParts);
}

} // namespace k64::test
