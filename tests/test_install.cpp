// What `cmake --install` puts where a desktop looks for it (program, manual,
// menu entry, icons, man page), that the installed program finds its manual
// and names its version, and the Debian package CPack makes from it.
#include "loadedlibraries.h"
#include "manualfile.h"
#include "prefs/prefs.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>
#include <QtTest>

using namespace k64;
using namespace k64::test;

// The build is installed once into a temporary prefix before any other slot runs. Each
// installedFiles row then checks one installed file, chosen by its kind, and debianPackage makes
// the .deb in the same temporary folder, which QTemporaryDir deletes when the object goes.
class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The temporary folder plus "/usr". Every row path is relative to it, and it is empty until
    // initTestCase sets it.
    QString m_prefix;

    // A failed gzip run yields an empty string, so a caller's startsWith check fails instead of
    // reading garbage.
    QString gunzip(const QString &path)
    {
        const ToolResult r = runTool("gzip", {"-dc", path});
        return r.ok() ? QString::fromUtf8(r.out) : QString();
    }

private slots:
    void initTestCase()
    {
        m_prefix = m_dir.path() + "/usr";
        // Only installs an existing build, so KESTRANA_BUILD_DIR must hold a finished build. A
        // failure here ends the whole test with cmake's stderr as the message.
        const ToolResult r = runTool(KESTRANA_CMAKE, {"--install", KESTRANA_BUILD_DIR, "--prefix", m_prefix});
        QVERIFY2(r.ok(), r.err.constData());
    }

    void installedFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("kind");
        QTest::newRow("program") << "bin/kestrana64" << "program";
        // Joined to the literal by string-literal concatenation, so the macro must itself be a
        // string literal.
        QTest::newRow("window") << KESTRANA_WINDOW_MODULE_DIR "/kestrana64-window.so" << "window";
        QTest::newRow("manual") << "share/kestrana64/manual.pdf" << "pdf";
        QTest::newRow("menu entry") << "share/applications/kestrana64.desktop" << "desktop";
        QTest::newRow("man page") << "share/man/man1/kestrana64.1.gz" << "man";
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/kestrana64.svg" << "svg";
        QTest::newRow("software centre entry") << "share/metainfo/org.ostrelwick.Kestrana64.metainfo.xml" << "metainfo";
        QTest::newRow("copyright") << "share/doc/kestrana64/copyright" << "copyright";
        QTest::newRow("changelog") << "share/doc/kestrana64/changelog.Debian.gz" << "changelog";
        QTest::newRow("German") << "share/kestrana64/translations/kestrana64_de.qm" << "translation";
        // Each size gives a row such as "icon 48" whose folder is "48x48". The png branch reads
        // the size back from that folder name.
        for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
            QTest::newRow(qPrintable(QStringLiteral("icon %1").arg(size)))
                << QStringLiteral("share/icons/hicolor/%1x%1/apps/kestrana64.png").arg(size) << "png";
    }
    // Every row first checks that the file exists. The last else handles "png" and any kind not
    // named above.
    void installedFiles()
    {
        QFETCH(QString, path);
        QFETCH(QString, kind);
        const QString file = m_prefix + "/" + path;
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        if (kind == "program") {
            QVERIFY(QFileInfo(file).isExecutable());
            const ToolResult v = runTool(file, {"--version"});
            QCOMPARE(v.exitCode, 0);
            // Exact match, trailing newline included, so any extra output from --version fails the
            // row.
            QCOMPARE(QString(v.out), QStringLiteral("kestrana64 %1\n").arg(kProgramVersion));
        } else if (kind == "window") {
            // The module is loaded by the program, not run, so it must not carry the executable
            // bit.
            QVERIFY(!QFileInfo(file).isExecutable());
            // The installed program opens its window from the installed module,
            // as the menu entry starts it.
            const LoadedRun run = runWatchingLibraries(m_prefix + "/bin/kestrana64", {"--window"},
                                                       {"kestrana64-window.so", "libqoffscreen.so"}, 1000);
            QVERIFY2(run.stillRunning, run.err.constData());
            // canonicalFilePath resolves links so the path compares with the mapped-library list.
            // A module loaded from the build tree instead fails, and so does a program that exited
            // early.
            QVERIFY2(run.libraries.contains(QFileInfo(file).canonicalFilePath()), qPrintable(run.listing()));
        } else if (kind == "pdf") {
            const QByteArray pdf = readAll(file);
            QVERIFY(pdf.startsWith("%PDF-"));
            // Both pictures of the window made it into the manual.
            QVERIFY2(pdf.count("/Subtype /Image") >= 2, "the manual holds the window's pictures");
            // The installed program finds it from its own folder.
            QCOMPARE(ManualFile(m_prefix + "/bin", QString()).path(), file);
        } else if (kind == "desktop") {
            // Optional: without the validator only the QSettings checks below run. Any output at
            // all, warnings included, fails.
            if (haveProgram("desktop-file-validate")) {
                const ToolResult r = runTool("desktop-file-validate", {file});
                QVERIFY2(r.ok() && r.out.isEmpty(), r.out.constData());
            }
            QSettings entry(file, QSettings::IniFormat);
            entry.beginGroup("Desktop Entry");
            QCOMPARE(entry.value("Type").toString(), QString("Application"));
            // "Open with": the window, with the files it was given loaded.
            QCOMPARE(entry.value("Exec").toString(), QString("kestrana64 --window %F"));
            // Read by hand: QSettings takes the ';' between the types for a comment.
            QStringList types;
            for (const QString &line : QString::fromUtf8(readAll(file)).split('\n'))
                if (line.startsWith("MimeType="))
                    types = line.mid(9).split(';', Qt::SkipEmptyParts);
            for (const char *type : {"video/quicktime", "video/mp4", "application/mxf", "audio/x-wav", "image/x-adobe-dng"})
                QVERIFY2(types.contains(type), type);
            QCOMPARE(entry.value("Icon").toString(), QString("kestrana64"));
            // Compared as the string "false", not as a bool.
            QCOMPARE(entry.value("Terminal").toString(), QString("false"));
        } else if (kind == "man") {
            const QString roff = gunzip(file);
            QVERIFY(roff.startsWith(".TH KESTRANA64 1"));
            // -ww turns on every groff warning and -z discards the formatted output, so any text
            // on stderr means a flaw in the page source.
            const ToolResult warn = runTool("groff", {"-man", "-ww", "-z"}, 60000, roff.toUtf8());
            QVERIFY2(warn.ok() && warn.err.isEmpty(), warn.err.constData());
            QVERIFY(roff.contains(QStringLiteral("Kestrana64 %1").arg(kProgramVersion)));
            // In roff source a literal minus is written "\-", so the options are searched in their
            // escaped form ("\\-tc" in C++ is "\-tc" in the page).
            for (const char *option : {"\\-tc", "\\-reel", "\\-fps", "\\-\\-version"})
                QVERIFY2(roff.contains(option), option);
        } else if (kind == "metainfo") {
            // Unlike desktop-file-validate above, a missing appstreamcli fails the row rather than
            // being skipped.
            if (!haveProgram("appstreamcli"))
                QFAIL("appstreamcli (appstream) is needed to check the metainfo");
            // Without the network: the machine that builds may have none.
            const ToolResult r = runTool("appstreamcli", {"validate", "--no-net", file});
            // Both streams go into the message because the validator may report on either.
            QVERIFY2(r.ok(), (r.out + r.err).constData());
            const QString xml = QString::fromUtf8(readAll(file));
            QVERIFY(xml.contains("<launchable type=\"desktop-id\">kestrana64.desktop</launchable>"));
            QVERIFY(xml.contains("<screenshot"));
        } else if (kind == "copyright") {
            const QString text = QString::fromUtf8(readAll(file));
            QVERIFY(text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
            QVERIFY(text.contains("\nLicense: Expat\n"));
            // The same terms as the licence at the top of the sources.
            const QString mit = QString::fromUtf8(readAll(KESTRANA_SOURCE_DIR "/LICENSE"));
            QVERIFY(mit.startsWith("MIT License"));
            // section("\n\n", 2, 2) takes the third blank-line-separated block of LICENSE.
            // simplified collapses all whitespace runs, so line wrapping that differs between the
            // two files still matches.
            QVERIFY(text.simplified().contains(mit.section("\n\n", 2, 2).simplified()));
        } else if (kind == "changelog") {
            // The changelog's first entry must name the package and the current version in
            // parentheses.
            QVERIFY(gunzip(file).startsWith(QStringLiteral("kestrana64 (%1)").arg(kProgramVersion)));
        } else if (kind == "translation") {
            QTranslator german;
            QVERIFY(german.load(file));
            // Translating a known string proves the catalogue loads and holds the "MainWindow"
            // context, not merely that the file exists.
            QCOMPARE(german.translate("MainWindow", "&File"), QStringLiteral("&Datei"));
        } else if (kind == "svg") {
            QVERIFY(readAll(file).contains("<svg"));
        } else {
            const QImage icon(file);
            // For "share/icons/hicolor/48x48/apps/kestrana64.png", section 3 is "48x48" and the
            // part before 'x' is "48", so the image must be 48 by 48.
            const int size = path.section('/', 3, 3).section('x', 0, 0).toInt();
            QCOMPARE(icon.size(), QSize(size, size));
            QVERIFY(icon.hasAlphaChannel());
        }
    }

    void debianPackage()
    {
        // Without the dpkg tools the package test is skipped, whereas a missing lintian below
        // fails it.
        if (!haveProgram("dpkg-deb") || !haveProgram("dpkg-shlibdeps"))
            QSKIP("dpkg-deb and dpkg-shlibdeps (dpkg-dev) are needed to make and read the package");
        const QString out = m_dir.path() + "/package";
        // The package is written into the temporary folder rather than the build tree. The long
        // timeout allows for the packaging run.
        const ToolResult made = runTool(KESTRANA_CPACK, {"-G", "DEB", "--config", KESTRANA_BUILD_DIR "/CPackConfig.cmake",
                                                         "-B", out}, 600000);
        QVERIFY2(made.ok(), (made.out + made.err).constData());
        // The expected name is package_version_amd64.deb. On a mismatch the message lists what
        // CPack actually wrote.
        const QString deb = out + QStringLiteral("/kestrana64_%1_amd64.deb").arg(kProgramVersion);
        QVERIFY2(QFileInfo(deb).isFile(), qPrintable(QDir(out).entryList().join(' ')));

        // dpkg-deb -f prints one control field, and trimmed drops its newline. A field that is
        // absent compares as empty.
        auto field = [&](const char *name) { return QString(runTool("dpkg-deb", {"-f", deb, name}).out).trimmed(); };
        QCOMPARE(field("Package"), QString("kestrana64"));
        QCOMPARE(field("Version"), QString(kProgramVersion));
        const QStringList depends = field("Depends").split(", ");
        // Matches the bare name or the name followed by a space. So "libzip4 (>= 1.0)" counts for
        // libzip4, but "libzip4-dev" does not.
        auto dependsOn = [&](const QString &pkg) {
            for (const QString &d : depends)
                if (d == pkg || d.startsWith(pkg + " "))
                    return true;
            return false;
        };
        for (const char *pkg : {"ffmpeg", "libqt5core5a", "libqt5gui5", "libqt5widgets5", "libqt5network5", "libzip4"})
            QVERIFY2(dependsOn(pkg), qPrintable(pkg + (" missing from " + depends.join(", "))));
        // The program works without exiftool.
        QVERIFY(!dependsOn("libimage-exiftool-perl"));
        // An exact entry match: a version constraint on the recommendation would fail it.
        QVERIFY(field("Recommends").split(", ").contains("libimage-exiftool-perl"));
        QCOMPARE(field("Maintainer"), QStringLiteral("Ostrelwick <kestrana64@ostrelwick.org>"));

        // dpkg-deb -c lists the archive with paths beginning "./", which is why the expected paths
        // below carry that prefix.
        const QString listing = QString(runTool("dpkg-deb", {"-c", deb}).out);
        QVERIFY2(listing.contains("./usr/" KESTRANA_WINDOW_MODULE_DIR "/kestrana64-window.so"), qPrintable(listing));
        for (const char *path : {"./usr/bin/kestrana64", "./usr/share/kestrana64/manual.pdf",
                                 "./usr/share/applications/kestrana64.desktop", "./usr/share/man/man1/kestrana64.1.gz",
                                 "./usr/share/icons/hicolor/scalable/apps/kestrana64.svg",
                                 "./usr/share/icons/hicolor/48x48/apps/kestrana64.png",
                                 "./usr/share/doc/kestrana64/copyright", "./usr/share/doc/kestrana64/changelog.Debian.gz",
                                 "./usr/share/metainfo/org.ostrelwick.Kestrana64.metainfo.xml",
                                 "./usr/share/kestrana64/translations/kestrana64_de.qm"})
            QVERIFY2(listing.contains(QLatin1String(path)), path);
        // Nothing of the build or the tests is shipped.
        QVERIFY(!listing.contains("test_"));
        // A substring check over the whole listing, so any shipped path containing "test_" or
        // "makedocs" fails.
        QVERIFY(!listing.contains("makedocs"));

        // What Debian's checker finds wrong with it: no error.
        if (!haveProgram("lintian"))
            QFAIL("lintian is needed to check the package");
        // Only lines starting "E: " count. Lintian's warnings and other tags let the test pass.
        const ToolResult lint = runTool("lintian", {"--no-tag-display-limit", deb}, 600000);
        QStringList errors;
        for (const QString &line : QString::fromUtf8(lint.out).split('\n'))
            if (line.startsWith("E: "))
                errors << line;
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInstall)
#include "test_install.moc"
