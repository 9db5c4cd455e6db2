// Build-time maker of what is installed beside the program:
//
//   kestrana64-makedocs shots OUTDIR          pictures of the real window, made offscreen
//   kestrana64-makedocs pdf MANUAL.md IMAGEDIR OUT.pdf
//   kestrana64-makedocs icons ICON.svg OUTDIR  OUTDIR/NxN/kestrana64.png for the usual sizes
//
// The PDF is typeset by Qt's own Markdown reader and PDF writer. Every picture
// the manual names must exist: a missing one fails the build rather than
// leaving a silent gap in the manual.
#include "downloadinfo.h"
#include "mywindow.h"
#include "theme.h"
#include "tools/childprocess.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QVector>
#include <cstdio>

using namespace k64;

namespace {

int fail(const QString &text)
{
    std::fprintf(stderr, "kestrana64-makedocs: %s\n", qPrintable(text));
    return 1;
}

bool ffmpeg(const QStringList &args)
{
    const SyncResult r = runSync(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args, 120000);
    if (!r.finished || r.exitCode != 0)
        std::fprintf(stderr, "ffmpeg failed: %s %s\n", qPrintable(r.error.english()), r.err.constData());
    return r.finished && r.exitCode == 0;
}

// A small card like one straight from a shoot: two cameras, a proxy and a sound file.
bool makeCard(const QString &root)
{
    struct Movie {
        const char *path;
        const char *tc;
        const char *rate;
        bool sound;
    };
    const Movie movies[] = {{"/A_CAM/A003R1AB/A003C001_230614.mov", "14:03:22:05", "25", true},
                            {"/A_CAM/A003R1AB/A003C002_230614.mov", "14:07:51:12", "25", true},
                            {"/B_CAM/B001R2CD/B001C001_230614.mp4", "09:58:00:00", "24000/1001", false}};
    for (const Movie &m : movies) {
        const QString p = root + QLatin1String(m.path);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QStringList args = {"-f", "lavfi", "-i", QStringLiteral("testsrc=size=64x36:rate=%1").arg(m.rate)};
        if (m.sound)
            args << "-f" << "lavfi" << "-i" << "anullsrc=r=48000:cl=stereo" << "-c:a" << "pcm_s16le";
        args << "-t" << "2" << "-timecode" << m.tc << "-c:v" << "mpeg4" << p;
        if (!ffmpeg(args))
            return false;
    }
    QDir().mkpath(root + "/SOUND");
    return ffmpeg({"-f", "lavfi", "-i", "anullsrc=r=48000:cl=stereo", "-t", "2", "-c:a", "pcm_s24le",
                   root + "/SOUND/T012_SC4_TK2.wav"});
}

bool analysed(Mywindow &w)
{
    if (w.batch().empty())
        return false;
    for (const auto &rec : w.batch().todolist)
        if (!rec->processed && rec->failure.isEmpty())
            return false;
    return true;
}

int shots(const QString &outDir)
{
    // The pictures show a first start: settings of their own, never the builder's.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QDir().mkpath(outDir);
    const QString card = home.path() + "/Volumes/SHOOT_DAY_03";
    const bool haveCard = !QStandardPaths::findExecutable("ffmpeg").isEmpty() && makeCard(card);
    {
        Prefs p;
        p.loadprefs();
        p.setStr("outputtimecode", "Rec Run style, first TC:");
        p.setStr("timecode", "01:00:00:00");
        p.set("secs", 3600.0);
        p.set("samples", int64_t(3600) * 48000 + 1);
        p.setStr("sourcefolderdepth", "1");
        p.setStr("reelname", "DAY03");
        p.setFlag("customreelname", true);
        p.saveprefs();
    }
    Mywindow w;
    // No message box may wait for a person during a build.
    w.warnHook = [](const QString &text, const QString &) { std::printf("message: %s\n", qPrintable(text)); };
    w.askHook = [](const QString &, const QString &) { return false; };
    // As it opens on a 1366x768 laptop, the smallest screen it is made for.
    w.resize(1366, 753);
    w.show();
    if (haveCard) {
        w.getfiles({card});
        QElapsedTimer clock;
        clock.start();
        while (!analysed(w) && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        w.refreshNow();
        w.form().tableWidget->selectRow(1);
    }
    QCoreApplication::processEvents();
    if (!w.grab().save(outDir + "/window.png"))
        return fail("cannot write " + outDir + "/window.png");

    Downloadinfo info;
    info.label_info->setText(QStringLiteral("downloading FFmpeg: 42%"));
    info.show();
    QCoreApplication::processEvents();
    if (!info.grab().save(outDir + "/downloadinfo.png"))
        return fail("cannot write " + outDir + "/downloadinfo.png");
    return 0;
}

int pdf(const QString &manual, const QString &imageDir, const QString &out)
{
    QFile f(manual);
    if (!f.open(QIODevice::ReadOnly))
        return fail("cannot read " + manual);
    const QString text = QString::fromUtf8(f.readAll());

    QPdfWriter writer(out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The document printer adds margins of 2 cm itself, with page numbers.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(QStringLiteral("Kestrana64 manual"));
    writer.setCreator(QStringLiteral("Kestrana64 %1").arg(QString::fromLatin1(kProgramVersion)));

    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);

    // Set first: setting the text clears the document's resources.
    doc.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);
    static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    for (auto it = image.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured(1);
        QImage picture(imageDir + "/" + QFileInfo(name).fileName());
        if (picture.isNull())
            return fail(QStringLiteral("the manual shows %1, but %2 holds no such picture").arg(name, imageDir));
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }

    // Pictures are sized in screen pixels (96 per inch) and scaled to the
    // writer's resolution by the printer; the text is 17 cm wide.
    const double textWidth = 17.0 / 2.54 * 96.0;
    // Formats are collected first and set afterwards: setting one may merge
    // the fragments being walked.
    struct Restyle {
        int from, length;
        QTextCharFormat format;
    };
    QVector<Restyle> restyles;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.charFormat().isImageFormat()) {
                QTextImageFormat fmt = frag.charFormat().toImageFormat();
                const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(fmt.name())).value<QImage>();
                if (picture.isNull())
                    return fail("cannot place " + fmt.name());
                const double w = qMin<double>(picture.width(), textWidth);
                fmt.setWidth(w);
                fmt.setHeight(picture.height() * w / picture.width());
                restyles.push_back({frag.position(), frag.length(), fmt});
            } else if (frag.charFormat().fontFixedPitch()) {
                // Commands and file names in a typewriter face, as readers expect.
                QTextCharFormat mono = frag.charFormat();
                mono.setFontFamily(QStringLiteral("DejaVu Sans Mono"));
                restyles.push_back({frag.position(), frag.length(), mono});
            }
        }
    }
    for (const Restyle &r : restyles) {
        QTextCursor c(&doc);
        c.setPosition(r.from);
        c.setPosition(r.from + r.length, QTextCursor::KeepAnchor);
        c.setCharFormat(r.format);
    }
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(frame)) {
            QTextTableFormat fmt = table->format();
            fmt.setCellPadding(3);
            fmt.setCellSpacing(0);
            fmt.setBorderCollapse(true);
            fmt.setBorderBrush(QColor(0x99, 0x99, 0x99));
            table->setFormat(fmt);
        }
    }
    doc.print(&writer);
    return QFileInfo(out).size() > 0 ? 0 : fail("cannot write " + out);
}

int icons(const QString &svg, const QString &outDir)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return fail("cannot read the icon " + svg);
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p);
        p.end();
        const QString folder = outDir + QStringLiteral("/%1x%1").arg(size);
        QDir().mkpath(folder);
        if (!img.save(folder + "/kestrana64.png"))
            return fail("cannot write " + folder + "/kestrana64.png");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString cmd = args.value(0);
    if (cmd == QLatin1String("shots") && args.size() == 2) {
        applyTheme(app);
        return shots(args[1]);
    }
    if (cmd == QLatin1String("pdf") && args.size() == 4)
        return pdf(args[1], args[2], args[3]);
    if (cmd == QLatin1String("icons") && args.size() == 3)
        return icons(args[1], args[2]);
    return fail("usage: shots OUTDIR | pdf MANUAL.md IMAGEDIR OUT.pdf | icons ICON.svg OUTDIR");
}
