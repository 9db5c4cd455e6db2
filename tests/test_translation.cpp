// The window in the user's language: under LANG=de_DE.UTF-8 the translation
// built from translations/kestrana64_de.ts is found beside the program and
// the window speaks German; a language without a translation leaves English.
#include "batch/generate.h"
#include "batch/rowcells.h"
#include "clips/kinds.h"
#include "copystandins.h"
#include "io/safewrite.h"
#include "jobs/copyworker.h"
#include "movies.h"
#include "prefs/settings.h"
#include "jobs/copyjob.h"
#include "jobs/jobreport.h"
#include "mywindow.h"
#include "renamewindow.h"
#include "testclips.h"
#include "testsupport.h"
#include "translations.h"
#include "wavfixture.h"
#include "windowuser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace k64;

// Test slots run by the main() below, which sets a German LANG before the QApplication exists, so
// every slot starts under a German system locale. A translator installed by one slot may still be
// on qApp in a later one, which is why loadingWarnings and noTranslationLeavesEnglish first remove
// the QTranslator children of qApp.
class TestTranslation : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    // QtTest calls init before each test function and before each data row, so every slot and row
    // gets a new temporary folder.
    void init()
    {
        // Replacing the pointer destroys the previous QTemporaryDir, which by default deletes its
        // folder, so cards, copies and reports from the last slot are gone.
        m_dir = std::make_unique<QTemporaryDir>();
        // Done after the new folder exists, so preferences a slot saves, such as outputtimecode in
        // choicesAndClosingMessages, start from this folder and not the previous slot's.
        test::isolateSettings(*m_dir);
    }

    void germanUnderAGermanSystem()
    {
        // main() below starts the application as a German desktop would.
        QCOMPARE(QLocale::system().language(), QLocale::German);
        // On failure the message lists the folders that were searched, so a missing or misplaced
        // compiled translation shows where it was looked for.
        QVERIFY2(installTranslation(*qApp), qPrintable(translationFolders().join(", ")));
        // Built after the translation is installed, so the form's texts are translated as the
        // window is set up.
        Mywindow w;
        // Each entry pairs the text the window shows with the German it must show; the window
        // title is checked as a whole, version included.
        const struct { QString shown, german; } texts[] = {
            {w.form().menuFile->title(), "&Datei"},
            {w.form().menuSetup->title(), "&Einstellungen"},
            {w.form().menuHelp->title(), "&Hilfe"},
            {w.form().pushButton_render->text(), "&Ausführen"},
            {w.form().pushButton_revert->text(), "&Zurücksetzen"},
            {w.form().pushButton_picksource->text(), "&Quellordner wählen"},
            {w.form().checkBox_customreelname->text(), "Eigener &Reelname"},
            {w.form().groupBox_4->title(), "Ändern!"},
            {w.form().action_quit->text(), "&Beenden"},
            {w.windowTitle(), "Kestrana64, Version: 3.4.5"},
            {w.form().pushButton_render->toolTip(),
             "Die in der Tabelle gezeigten Änderungen in die Clips schreiben (Strg+Eingabe)"},
        };
        for (const auto &t : texts)
            QCOMPARE(t.shown, t.german);
        // The mnemonics of the menu bar and the form stay distinct in German.
        QSet<QChar> keys;
        // Only buttons visible in the window give text; any other widget leaves text empty, so
        // indexOf gives -1 and it is skipped.
        for (QWidget *c : w.findChildren<QWidget *>()) {
            QString text;
            if (auto *b = qobject_cast<QAbstractButton *>(c); b && b->isVisibleTo(&w))
                text = b->text();
            // An ampersand as the last character has no key after it, and a text without one, such
            // as "Ändern!", gives -1; both are skipped.
            const int amp = text.indexOf('&');
            if (amp < 0 || amp + 1 >= text.size())
                continue;
            // Lowercased so that "&Datei" and "&dauer" count as the same key, as a mnemonic does.
            const QChar key = text.at(amp + 1).toLower();
            // A second widget using the same key fails here, with its text in the message.
            QVERIFY2(!keys.contains(key), qPrintable(text));
            keys.insert(key);
        }
        // The menu titles join the same set, so a menu key that equals a button key also fails.
        for (QMenu *m : {w.form().menuFile, w.form().menuSetup, w.form().menuHelp}) {
            const QChar key = m->title().at(m->title().indexOf('&') + 1).toLower();
            QVERIFY2(!keys.contains(key), qPrintable(m->title()));
            keys.insert(key);
        }
    }

    // The choices show in German and are stored in English, the words the
    // core and stored preferences read; every choice made of words has its
    // translation. The core's closing messages speak German in the window.
    void choicesAndClosingMessages()
    {
        QVERIFY(installTranslation(*qApp));
        {
            // The block ends the Prefs object after saving, before the window reads the
            // preferences; the value is saved in English, the form the window must show as
            // "Erhöhen um:".
            Prefs p;
            p.loadprefs();
            p.setStr("outputtimecode", "Increase by:");
            p.saveprefs();
        }
        Mywindow w;
        QStringList warnings;
        // The hook collects warnings instead of opening a message box, so the test never waits on
        // a dialog.
        w.warnHook = [&warnings](const QString &text, const QString &) { warnings << text; };
        QComboBox *source = w.form().comboBox_inputtimecode;
        QCOMPARE(source->itemText(0), QStringLiteral("Quell-TC"));
        QCOMPARE(w.form().comboBox_outputtimecode->currentText(), QStringLiteral("Erhöhen um:"));
        const int ltc = source->findText(QStringLiteral("LTC im Ton"));
        QVERIFY(ltc >= 0);
        // setCurrentIndex alone does not emit activated, which QComboBox sends only for a user's
        // choice, so the test emits it to make the window store the choice.
        source->setCurrentIndex(ltc);
        emit source->activated(ltc);
        // The German item was chosen but the stored word is English.
        QCOMPARE(w.prefs().str("inputtimecode"), QStringLiteral("LTC on audio"));

        // Two or more Latin letters in a row mark a value made of words; a value of digits and
        // punctuation only never matches and is not checked.
        const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}"));
        for (QComboBox *box : {w.form().comboBox_inputtimecode, w.form().comboBox_outputtimecode,
                               w.form().comboBox_flagtracks, w.form().comboBox_case, w.form().comboBox_newspeed,
                               w.form().comboBox_aspect, w.form().comboBox_colourprimaries})
            for (int i = 0; i < box->count(); ++i) {
                const QString stored = box->itemData(i).toString();
                // Names of standards (ITU, SMPTE, FILM, DCI, P3) read the same in German and are
                // skipped; any other word value must show a text that differs from what is stored.
                if (stored.contains(words) && !stored.contains(QLatin1String("ITU")) && !stored.contains(QLatin1String("SMPTE")) &&
                    !stored.contains(QLatin1String("FILM")) && !stored.contains(QLatin1String("DCI")) &&
                    !stored.contains(QLatin1String("P3")))
                    QVERIFY2(box->itemText(i) != stored, qPrintable(box->objectName() + ": " + stored));
            }

        // Revert with nothing loaded, and a job's report.
        w.batch().revertAll();
        // With nothing loaded, reverting warns once, in German.
        QCOMPARE(warnings, QStringList{"noch nichts zu tun …"});
        JobReport r;
        // The headline is translated in the k64::JobReport context, the same context
        // commandLineStaysEnglish looks up.
        r.headline = QCoreApplication::translate("k64::JobReport", "Do It finished.");
        r.total = 3;
        r.changed = 1;
        r.failed << "A002.mov: gone";
        r.untouched = 1;
        // Each count is 1, so every line takes the singular "Clip"; the failure's own text stays
        // as given, below its line.
        QCOMPARE(r.text(), QStringLiteral("Ausführen beendet.\n\nGeändert: 1 Clip\nFehlgeschlagen: 1 Clip\n   A002.mov: gone\n"
                                          "Nach dem Fehler nicht angefasst: 1 Clip"));
        r.cancelled = true;
        // Cancelled, the report starts with the clips dealt with: 2 of 3 here, which is both
        // changed plus failed (1 + 1) and total less untouched (3 − 1).
        QVERIFY(r.text().startsWith(QStringLiteral("Abgebrochen nach 2 von 3 Clips.")));
    }

    // Why generation stops, made in the core, reaches the window in its language.
    void generationReasons()
    {
        QVERIFY(installTranslation(*qApp));
        test::ScriptedUi ui;
        test::FakeBatch batch;
        // The clip is added under the test folder and marked not yet analysed below.
        auto &clip = batch.add<test::FakeClip>(ui, m_dir->path() + "/A001.mov");
        clip.processed = false;
        // Generation over a batch with an unanalysed clip comes back incomplete, with a reason
        // instead of a timecode.
        const GenerationResult r = generateNewtc(batch.list(), readSettings(ui.prefs()));
        QVERIFY(!r.complete);
        QVERIFY2(r.reason.endsWith(QStringLiteral("noch nicht analysiert")), qPrintable(r.reason));

        // A timecode's own refusal: German for the window, English for
        // reports and the command line, also inside a writer's reason.
        try {
            // "1:2" at a rate of "25" is no timecode label, so fromLabel must throw; returning
            // goes to QFAIL.
            Timecode::fromLabel(QStringLiteral("25"), QStringLiteral("1:2"));
            QFAIL("a label that is no timecode was taken");
        } catch (const TimecodeError &e) {
            // The same error gives German for the window and English for messages from the same
            // reason.
            QCOMPARE(e.reason().shown(), QStringLiteral("kein Timecode: 1:2"));
            QCOMPARE(e.message(), QStringLiteral("not a timecode: 1:2"));
            // Placing the timecode's reason into a writer's reason keeps both languages: reason()
            // gives English all through, shownReason() puts the German inside the English frame.
            const Error quoted(QStringLiteral("A001.mxf"), Reason(QStringLiteral("cannot write: %1")).arg(e.reason()));
            QCOMPARE(quoted.reason(), QStringLiteral("cannot write: not a timecode: 1:2"));
            QCOMPARE(quoted.shownReason(), QStringLiteral("cannot write: kein Timecode: 1:2"));
        }
    }

    // The texts the core gives the window: the table's column titles, the
    // rename dialog's choices, the copy job's and watching's messages. The
    // rename choices are stored in English like the window's own.
    void tableCopyAndWatchMessages()
    {
        QVERIFY(installTranslation(*qApp));
        Mywindow w;
        QStringList warnings;
        w.warnHook = [&warnings](const QString &text, const QString &) { warnings << text; };
        QTableWidget *t = w.form().tableWidget;
        QStringList titles;
        // Column titles in column order, each expected in German.
        for (int c = 0; c < t->columnCount(); ++c)
            titles << t->horizontalHeaderItem(c)->text();
        QCOMPARE(titles, (QStringList{"Dateiname", "TC", "Dauer", "B/s", "Spuren", "Zur.", "Quellordner", "Farbangaben",
                                      "Reelname"}));

        // The cells of a row: the words in German, the values as read.
        {
            // A fake clip needs no file; the cells come from its fields and the settings.
            test::FakeClip mov(w, "/Volumes/CARD/A/A001.mov");
            mov.request.newname = "A001_neu";
            const RowCells movCells = clipRowCells(mov, readSettings(w.prefs()), justattExtensions(), imagebasedExtensions());
            // Cell 0 holds the name without extension and, on a second line, the new name it will
            // get.
            QCOMPARE(movCells[0], QStringLiteral("A001\n wird: A001_neu"));
            QCOMPARE(movCells[4], QStringLiteral("unbekannt\n"));
            QCOMPARE(movCells[5], QStringLiteral("Nein\n"));
            test::FakeClip mxf(w, "/Volumes/CARD/B/C001.mxf");
            const RowCells mxfCells = clipRowCells(mxf, readSettings(w.prefs()), justattExtensions(), imagebasedExtensions());
            // Cell 4 of the .mxf reads "fest" where the .mov read "unbekannt"; each cell ends with
            // a newline before its second line.
            QCOMPARE(mxfCells[4], QStringLiteral("fest\n"));
            QCOMPARE(mxfCells[8], QStringLiteral("NA\nÄnderung nicht möglich"));
            mxf.processed = false;
            // After a failed analysis the failure text is shown unchanged in English behind the
            // German word.
            mxf.failure = "ffprobe printed nothing";
            QCOMPARE(clipRowCells(mxf, readSettings(w.prefs()), justattExtensions(), imagebasedExtensions())[0],
                     QStringLiteral("C001\n fehlgeschlagen: ffprobe printed nothing"));
        }

        // The rename dialog is parented to the window and stores its choices in that window's
        // preferences.
        Renamewindow r(&w);
        QCOMPARE(r.windowTitle(), QStringLiteral("Umbenennen"));
        // The second option box, index 1, stores under renameoption2.
        QComboBox *second = r.comboBox_renameoption[1];
        QCOMPARE(second->currentText(), QStringLiteral("Erstellungsdatum"));
        const int none = second->findText(QStringLiteral("Keiner"));
        QVERIFY(none >= 0);
        second->setCurrentIndex(none);
        // Emitted by hand for the same reason as activated above; the stored value is the English
        // "None", not "Keiner".
        emit second->textActivated(second->itemText(none));
        QCOMPARE(w.prefs().str("renameoption2"), QStringLiteral("None"));

        // Watching asked for before its folders are picked.
        w.watch();
        QCOMPARE(warnings, QStringList{"Zuerst Überwachungsordner und Überwachungs-Ausgabeordner wählen"});
        // A copy job to an output folder whose drive is not connected.
        warnings.clear();
        // This path is never created, standing for an output folder whose drive is gone.
        const QString gone = m_dir->filePath("gone");
        CopyJob job(w);
        // With no clips and one missing output folder the job refuses to start and warns with the
        // folder's path.
        QVERIFY(!job.start({}, {{gone, false}}, CopySettings::fromPrefs(w)));
        QCOMPARE(warnings, QStringList{"Der Ausgabeordner\n" + gone +
                                       "\nfehlt, daher wurde nichts kopiert.\nSchließen Sie sein Laufwerk an oder wählen Sie den Ordner neu."});
        CopyJobResult done;
        done.clips = 2;
        done.copied = 2;
        done.verified = 2;
        done.failures.push_back({"A002.mov", "/b", "copy differs from the source"});
        // With 2 clips and one failure entry, the status reads "1 von 2" failed and ends with the
        // four counters, the failed one being 1.
        QCOMPARE(done.status(), QStringLiteral("Kopieren fertig! 1 von 2 Clips fehlgeschlagen. 2 kopiert, 2 geprüft, 0 geändert, 1 fehlgeschlagen."));
        // Each failure is listed by clip, then indented "in" its folder with its reason, which
        // stays in English as given.
        QVERIFY2(done.message().contains("\nA002.mov\n    in /b: copy differs from the source\n"), qPrintable(done.message()));
    }

    // Why a copy or a change failed: the window says it in German; the
    // offload reports (read by other people and tools) and the command line
    // (read by scripts) keep the English, byte for byte.
    void failureReasons_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");
        // Each row names a fault that the test sets up, with the German the window must show and
        // the English that reports and the command line must keep.
        QTest::newRow("copy changed on its disk") << "corrupt" << "die Kopie weicht von der Quelle ab" << "copy differs from the source";
        QTest::newRow("read-only clip") << "read-only"
                                        << "die Datei ist schreibgeschützt (Rechte r--r--r--), daher wird sie nicht geändert"
                                        << "the file is read-only (permissions r--r--r--), so it is not changed";
        QTest::newRow("clip held by another writer") << "locked" << "wird gerade von einem anderen Prozess geändert"
                                                     << "being changed by another process";
        QTest::newRow("movie atom gone since loading") << "no movie atom" << "die Datei hat kein Movie-Atom (moov)"
                                                       << "the file has no movie atom (moov)";
    }
    void failureReasons()
    {
        QFETCH(QString, fault);
        QFETCH(QString, german);
        QFETCH(QString, english);
        QVERIFY(installTranslation(*qApp));
        // The card folder holds the one clip the window loads.
        const QString card = m_dir->filePath("card");
        QDir().mkpath(card);
        QString clip = card + "/S001.wav";
        // Only the missing movie atom needs a real movie; every other fault uses a small WAV.
        if (fault == "no movie atom") {
            if (!test::haveProgram("ffmpeg"))
                QSKIP("ffmpeg is needed to make the movie");
            test::MovieOptions o;
            o.codec = "mpeg4";
            o.timecode = "01:00:00:00";
            // makeMovie returns the path of the movie it made, which replaces the WAV path.
            clip = test::makeMovie(card, o);
        } else {
            // Long enough that the slowed copy shows its progress line.
            test::writeAll(clip, test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)},
                                                 {"bext", test::wavBext("S001", 1)},
                                                 {"data", QByteArray(96000, '\0')}}));
        }
        // The window user records the warnings the window gives, checked after copying or
        // rendering.
        test::WindowUser user;
        auto w = user.makeWindow();
        test::fixNewTimecode(w->prefs());
        // Copying before changing is off, so Do It below changes the clip in the card; the corrupt
        // case starts its copy by calling copyfirst itself.
        w->prefs().setFlag("copyfirst", false);
        w->getfiles({card});
        // Waits up to 60 s for the loaded clip to be analysed.
        QTRY_VERIFY_WITH_TIMEOUT(test::allAnalysed(*w), 60000);
        // A failed analysis shows its reason, since every fault below needs an analysed clip.
        QVERIFY2(w->batch().todolist.front()->processed, qPrintable(w->batch().todolist.front()->failure));
        // Lets queued events from loading finish before the fault is set up.
        QCoreApplication::processEvents();

        if (fault == "corrupt") {
            // The copy in B fails; A gets the proven copy and the reports.
            const QString good = m_dir->filePath("A"), out = m_dir->filePath("B");
            QDir().mkpath(good);
            QDir().mkpath(out);
            test::CopierFaults faults;
            // Copies whose path holds "/B/" come out changed, so only B's copy fails its check.
            faults.corrupt("/B/");
            // Reading from the card slows after a bit more than half the clip, one byte past half
            // its size, so the progress line has time to show.
            faults.slow(QFileInfo(clip).size() / 2 + 1, "/card/");
            QStringList status;
            QTimer poll;
            // Every 20 ms the info label's text is recorded when it differs from the last one, so
            // a progress line that shows only briefly is still kept.
            connect(&poll, &QTimer::timeout, this, [&] {
                if (status.isEmpty() || status.last() != w->form().info->text())
                    status << w->form().info->text();
            });
            poll.start(20);
            // copyfirst returns true once the copy to both folders has started.
            QVERIFY(w->batch().copyfirst({{good, false}, {out, false}}));
            // The job's closing warning marks its end; up to 60 s.
            QTRY_VERIFY_WITH_TIMEOUT(!user.warnings.isEmpty(), 60000);
            poll.stop();
            // The warning names the clip, then the folder B, then the German reason.
            QVERIFY2(user.warnings.last().contains(clip + "\n    in " + out + ": " + german), qPrintable(user.warnings.last()));
            // A progress line in German: totals, done, speed, time left, time finished and the
            // clip being copied.
            const QRegularExpression line("^Gesamt: \\d+\\.\\d+ GB\\. Erledigt: \\d+\\.\\d+ GB, Tempo: \\d+\\.\\d+ MB/s\\."
                                          "   Restzeit: \\d\\d:\\d\\d:\\d\\d   Fertig um: \\d\\d:\\d\\d:\\d\\d   Kopiere: S001\\.wav$");
            QVERIFY2(std::any_of(status.begin(), status.end(), [&](const QString &s) { return line.match(s).hasMatch(); }),
                     qPrintable(status.join('\n')));
            // The reports beside the proven copies stay English.
            QStringList reports;
            // Reports are searched below A, the folder holding the proven copy.
            QDirIterator it(good, {"*_report.csv", "*_report.html"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                reports << it.next();
            // One CSV and one HTML report are expected.
            QCOMPARE(reports.size(), 2);
            for (const QString &r : reports) {
                const QString text = QString::fromUtf8(test::readAll(r));
                QVERIFY2(text.contains(english) && !text.contains(german), qPrintable(r + "\n" + text));
            }
            // The corrupt case ends here; the faults below are met when the clip is changed.
            return;
        }

        // Read before any fault is set, so the clip can be checked as untouched at the end.
        const QByteArray before = test::readAll(clip);
        int lock = -1;
        // Kept so the shortened lock wait can be put back after rendering.
        const int wait = FileTransaction::lockWaitMs;
        if (fault == "read-only") {
            // Read for everyone, written by no one: the "r--r--r--" the reason quotes.
            QFile::setPermissions(clip, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        } else if (fault == "locked") {
            // Another writer's lock on the clip, as the write layer takes it.
            lock = ::open(QFile::encodeName(clip).constData(), O_RDONLY);
            // A non-blocking exclusive flock succeeds only if no one else holds the clip.
            QVERIFY(lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) == 0);
            // Shortened so the render gives up on the held lock after 200 ms.
            FileTransaction::lockWaitMs = 200;
        } else {
            // Another program rewrote the movie and left no movie atom.
            QByteArray bytes = before;
            // The clip must have a movie atom past its first byte, or the test stops.
            const int at = bytes.indexOf("moov");
            QVERIFY(at > 0);
            // Same length, so only the atom's type changes and the movie atom is gone.
            bytes.replace(at, 4, "free");
            test::writeAll(clip, bytes);
        }
        // The checks right after do not wait, so the render's warning is given before click()
        // returns.
        w->form().pushButton_render->click();
        // Put back at once, so a later failure cannot leave the short wait for other slots.
        FileTransaction::lockWaitMs = wait;
        QVERIFY(!user.warnings.isEmpty());
        QVERIFY2(user.warnings.last().contains(german), qPrintable(user.warnings.join("\n---\n")));
        QVERIFY2(!user.warnings.last().contains(english), qPrintable(user.warnings.last()));

        // The command line, under the same German system, in English.
        const test::ToolResult r = test::runTool(test::programPath(), {clip, "-tc", "02:00:00:00"}, 60000);
        // The lock is held through the command-line run, so it meets the same fault, and only then
        // closed.
        if (lock >= 0)
            ::close(lock);
        const QString err = QString::fromUtf8(r.err);
        // Exit status 1 and an English reason on stderr.
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(err.contains(english) && !err.contains(german), qPrintable(err));
        // For the missing movie atom the test rewrote the clip after reading it, so only the other
        // faults can compare it with before.
        if (fault != "no movie atom")
            QCOMPARE(test::readAll(clip), before);
    }

    // The loading warnings count in words: one file, several files, and the
    // English without a translation.
    void loadingWarnings_data()
    {
        QTest::addColumn<bool>("german");
        QTest::addColumn<int>("broken");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one, German") << true << 1 << "1 Datei konnte nicht gelesen werden und fehlt in der Liste:\n";
        QTest::newRow("two, German") << true << 2 << "2 Dateien konnten nicht gelesen werden und fehlen in der Liste:\n";
        QTest::newRow("two, English") << false << 2 << "2 file(s) could not be read and were left out of the list:\n";
    }
    void loadingWarnings()
    {
        QFETCH(bool, german);
        QFETCH(int, broken);
        QFETCH(QString, expected);
        // An earlier slot may have left a translator installed; without removing it the English
        // row would not be English.
        for (QTranslator *t : qApp->findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(t);
        if (german)
            QVERIFY(installTranslation(*qApp));
        const QString card = m_dir->filePath("card");
        QDir().mkpath(card);
        // A movie whose first atom claims more bytes than the file holds.
        for (int i = 1; i <= broken; ++i)
            test::writeAll(card + QString("/B00%1.mov").arg(i), QByteArray("\xff\xff\xff\xffmoov", 8) + QByteArray(64, 'x'));
        // Built after the translators are settled, so its texts follow this row's language.
        Mywindow w;
        QStringList warnings;
        w.warnHook = [&warnings](const QString &text, const QString &) { warnings << text; };
        w.getfiles({card});
        // Waits up to 30 s for the loading warning.
        QTRY_VERIFY_WITH_TIMEOUT(!warnings.isEmpty(), 30000);
        // One file takes the singular and two the plural; without a translation the English
        // "file(s)" is used for any count.
        QVERIFY2(warnings.first().startsWith(expected), qPrintable(warnings.join("\n---\n")));
        for (int i = 1; i <= broken; ++i)
            QVERIFY2(warnings.first().contains(card + QString("/B00%1.mov: ").arg(i)), qPrintable(warnings.first()));
    }

    // An outside program that cannot start or ends badly: the window reads
    // why in German, the reports and the command line in English, and the
    // program's own words stay as it wrote them.
    void programFailures_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        // A path in the test folder that nothing creates, so the program cannot start.
        const QString missing = m_dir->filePath("no-such-copier");
        QTest::newRow("cannot start") << missing << QStringList{} << "cannot start " + missing + ": "
                                      << missing + " kann nicht gestartet werden: ";
        // The program "false" ends with status 1 and writes nothing, so the reason is only the
        // status.
        QTest::newRow("silent failure") << "false" << QStringList{} << "false ended with exit status 1" << "false endete mit dem Status 1";
        // What the program wrote to stderr leads, unchanged, and the status follows in brackets.
        QTest::newRow("its own words") << "sh" << QStringList{"-c", "echo 'disk full' >&2; exit 3"}
                                       << "disk full (sh ended with exit status 3)" << "disk full (sh endete mit dem Status 3)";
        // A "%2" in the program's path is part of the path, not a place for
        // the status. The program is written into the test's own folder.
        QTest::newRow("a path holding %2") << "@/100%2 sure/fails" << QStringList{} << "@/100%2 sure/fails ended with exit status 1"
                                           << "@/100%2 sure/fails endete mit dem Status 1";
    }
    void programFailures()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // "@" stands for the current test folder, replaced in the program and in both expected
        // texts.
        if (program.startsWith('@')) {
            for (QString *text : {&program, &english, &german})
                text->replace(0, 1, m_dir->path());
            QDir().mkpath(QFileInfo(program).path());
            test::writeAll(program, "#!/bin/sh\nexit 1\n");
            // Owner may read and run it; the script only exits with status 1.
            QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        QVERIFY(installTranslation(*qApp));
        bool ended = false;
        // The callback runs when the worker ends, whether it started or not.
        Copyworker worker({program, args, {}}, [&] { ended = true; });
        // Waits up to 30 s for the worker to end.
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        QVERIFY(worker.failed);
        QVERIFY2(worker.failure.english().startsWith(english), qPrintable(worker.failure.english()));
        QVERIFY2(worker.failure.shown().startsWith(german), qPrintable(worker.failure.shown()));
        // Only a program that cannot start is also run through runSync, which must give the same
        // reason in both languages.
        if (QTest::currentDataTag() == QByteArray("cannot start")) {
            const SyncResult r = runSync(program, {}, 10000);
            QVERIFY(!r.started);
            QVERIFY2(r.error.english().startsWith(english), qPrintable(r.error.english()));
            QVERIFY2(r.error.shown().startsWith(german), qPrintable(r.error.shown()));
        }
    }

    // The message box's title is the kind the core names, in the window's
    // language; a kind without a translation keeps its word.
    void messageBoxTitles()
    {
        QVERIFY(installTranslation(*qApp));
        Mywindow w;
        // The kind names the title; "Hook" has no translation and stays as it is.
        const struct { QString kind; bool question; QString title; } cases[] = {
            {"Warning", false, "Warnung"},
            {"Verified", false, "Geprüft"},
            {"Warning", true, "Warnung"},
            {"Hook", false, "Hook"},
        };
        for (const auto &c : cases) {
            QString title;
            // The single shot fires once the modal box's event loop runs; it reads the title and
            // answers No. With no modal box, title stays empty and the comparison fails.
            QTimer::singleShot(0, this, [&title] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                title = box->windowTitle();
                box->done(QMessageBox::No);
            });
            if (c.question)
                QVERIFY(!w.askuser("Fortfahren?", c.kind));
            else
                w.warnuser("Text", c.kind);
            QCOMPARE(title, c.title);
        }
    }

    // The command line is read by scripts: under the same German system it
    // loads no translation and speaks English.
    void commandLineStaysEnglish()
    {
        // The same German system the window was tested under.
        QCOMPARE(QLocale::system().language(), QLocale::German);
        const QString card = m_dir->filePath("card");
        QDir().mkpath(card);
        test::writeAll(card + "/S001.wav", test::buildWav({{"fmt ", test::wavFmt(1, 48000, 16)},
                                                           {"bext", test::wavBext("S001", 1)},
                                                           {"data", QByteArray(96, '\0')}}));
        // The program is run to revert the card, which holds one WAV with nothing to revert.
        const test::ToolResult r = test::runTool(test::programPath(), {"--revert", card}, 60000);
        // Standard output must be exactly the English, byte for byte.
        QCOMPARE(r.out, QByteArray("Revert finished.\n\nNothing to revert: 1 clip\n"));
        // The German of those words is there to be loaded.
        QVERIFY(installTranslation(*qApp));
        // The German exists, so the English above comes from not loading it, not from missing
        // words.
        QVERIFY(QCoreApplication::translate("k64::JobReport", "Revert finished.") != QLatin1String("Revert finished."));
    }

    void noTranslationLeavesEnglish()
    {
        // Every translator left on qApp is removed; removeTranslator takes a non-const pointer.
        for (const QTranslator *t : qApp->findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(const_cast<QTranslator *>(t));
        // No Icelandic translation exists and English needs none, so both return false; German
        // searched only in the empty test folder finds none either.
        QVERIFY(!installTranslation(*qApp, QLocale(QLocale::Icelandic)));
        QVERIFY(!installTranslation(*qApp, QLocale(QLocale::English)));
        QVERIFY(!installTranslation(*qApp, QLocale(QLocale::German), {m_dir->path()}));
        // With nothing installed the window, the table and the core's messages show their English.
        Mywindow w;
        QCOMPARE(w.form().menuFile->title(), QStringLiteral("&File"));
        QCOMPARE(w.form().pushButton_render->text(), QStringLiteral("&Do It"));
        QCOMPARE(w.form().tableWidget->horizontalHeaderItem(0)->text(), QStringLiteral("Filename"));
        QCOMPARE(CopyJobResult().status(), QStringLiteral("Copy job done! 0 copied, 0 verified, 0 changed, 0 failed."));
    }
};

// Sets the environment before the application exists, then runs all slots.
int main(int argc, char *argv[])
{
    // The language a German desktop session hands to the program.
    qunsetenv("LC_ALL");
    // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG when set, so they are cleared and
    // LANG decides.
    qunsetenv("LC_MESSAGES");
    qunsetenv("LANGUAGE");
    qputenv("LANG", "de_DE.UTF-8");
    // Created after the environment is set, so the application and QLocale::system() see German.
    QApplication app(argc, argv);
    TestTranslation t;
    // Returns the number of failed tests from QtTest.
    return QTest::qExec(&t, argc, argv);
}

#include "test_translation.moc"
