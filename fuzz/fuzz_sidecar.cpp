// Sidecar loading on arbitrary bytes: the first byte chooses a movie or a WAV
// record, the rest is the sidecar text. It must never crash, whatever the
// members, types, numbers or timecodes it holds.
#include "clips/sidecar.h"
#include "clips/waveparser.h"
#include "prefs/prefs.h"

#include <cstddef>
#include <cstdint>

namespace {

class NoUi : public k64::UserInterface {
public:
    k64::Prefs &prefs() override { return m_prefs; }
    const k64::Prefs &prefs() const override { return m_prefs; }
    void info(const QString &) override {}
    void warnuser(const QString &, const QString &) override {}
    bool askuser(const QString &, const QString &) override { return false; }
    void displayClips() override {}
    QString osName() const override { return QStringLiteral("Linux"); }

private:
    k64::Prefs m_prefs{QString::fromLatin1(k64::kProgramVersion), QStringLiteral("Linux")};
};

class Movie : public k64::ClipRecord {
public:
    using ClipRecord::ClipRecord;
    Kind kind() const override { return Kind::Media; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static NoUi ui;
    const QByteArray text(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QString why;
    if (data[0] & 1) {
        k64::Waveparser w(ui);
        w.info.rate = QStringLiteral("25");
        w.wav().samrate = (data[0] & 2) ? 96000 : 48000;
        k64::applySidecar(w, text, &why);
        (void)k64::sidecarText(w);
    } else {
        Movie m(ui, QStringLiteral("/v/CARD/A/A001.mov"));
        k64::applySidecar(m, text, &why);
        (void)k64::sidecarText(m);
    }
    return 0;
}
