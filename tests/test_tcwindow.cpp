// Entering a timecode in the window: the entry dialog opened by a
// double-click, the guarded timecode fields and their arrow-key step, the
// Setup menu's frame rates and the rename options dialog, driven offscreen on
// the real window.
#include "fpsmenu.h"
#include "mywindow.h"
#include "renamewindow.h"
#include "tc_input.h"
#include "testclips.h"
#include "testsupport.h"
#include "windowuser.h"
#include "wavfixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <memory>

using namespace k64;

// Qt Test runs each private slot below as a test function and calls init() before each one. The
// helpers above the slots drive the real main window the way a user would, so the prefs and
// widgets checked are the ones the window itself writes.
class TestTcWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Builds the windows under test. It also collects the warning and question texts the window
    // shows, and its answer field decides how a question is answered. init() resets it so nothing
    // carries over from one test to the next.
    test::WindowUser m_user;

    std::unique_ptr<Mywindow> makeWindow() { return m_user.makeWindow(); }
    // Changes the stored prefs before any window exists, so that a window made afterwards starts
    // from them. The tests that check start-up state (nudge, menuAtStartUp,
    // renameOptionsKeepAStoredValueOutsideTheChoices) call it before makeWindow.
    void storePrefs(const std::function<void(Prefs &)> &edit)
    {
        Prefs p;
        p.loadprefs();
        edit(p);
        p.saveprefs();
    }
    // Picks a combo item as the user does.
    static void choose(Mywindow &w, const QString &combo, const QString &item)
    {
        // A failed QVERIFY here returns from this helper only, but Qt Test still records the
        // failure against the running test.
        auto *box = w.findChild<QComboBox *>(combo);
        QVERIFY(box);
        const int i = box->findText(item);
        QVERIFY(i >= 0);
        box->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, which only fires on user interaction.
        // Emitting it by hand is what runs the window's handler for the choice.
        emit box->activated(i);
    }
    // A Broadcast WAV of `seconds` of silence at `rate` with time reference `tr`.
    QString makeWav(const QString &name, uint32_t rate, uint64_t tr, double seconds = 0.2)
    {
        // The file goes under a snd subfolder so that getfiles can be pointed at that folder
        // alone.
        const QString path = m_dir->path() + "/snd/" + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        // For example, 48000 Hz for 0.2 s gives 9600 frames, so the data chunk below is 19200 zero
        // bytes at two bytes per frame.
        const int frames = int(rate * seconds);
        test::writeAll(path, test::buildWav({{"fmt ", test::wavFmt(1, rate, 16)}, {"bext", test::wavBext("", tr)},
                                             {"data", QByteArray(frames * 2, '\0')}}));
        return path;
    }
    static void settle(Mywindow &w)
    {
        // Pending events are processed first, so that changes queued by triggers or clicks land
        // before refreshNow redraws the table.
        QCoreApplication::processEvents();
        w.refreshNow();
    }
    // Runs `inDialog` on the entry dialog that the double-click opens.
    static void doubleClickWith(QLineEdit *field, const std::function<void(Tc_input &)> &inDialog)
    {
        // Set only by the callback, so the QVERIFY after the double-click proves that a Tc_input
        // dialog really became the active modal widget.
        bool ran = false;
        // The double-click opens a modal dialog and does not return until it closes. A zero timer
        // fires inside the dialog's own event loop, which lets the callback act on the open
        // dialog.
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<Tc_input *>(QApplication::activeModalWidget());
            QVERIFY(d);
            ran = true;
            inDialog(*d);
            // If the callback left the dialog open, it is rejected here so that mouseDClick can
            // return.
            if (d->isVisible())
                d->reject();
        });
        QTest::mouseDClick(field, Qt::LeftButton);
        QVERIFY(ran);
    }
    static QPushButton *okOf(Tc_input &d) { return d.buttonBox->button(QDialogButtonBox::Ok); }

private slots:
    // Each test gets a fresh temporary folder, and the settings are isolated into it, so stored
    // prefs from one test never reach another.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
        m_user.reset();
    }

    // The samples column is secs × 48000. Fixed to 10:00:00:00 is 36000 s, giving 1728000000;
    // Increase by 00:00:01:00 is 1 s, giving 48000; 01:00:00:00 is 3600 s, giving 172800000. Typed
    // digits fill the label from the right, so 100 becomes 00:00:01:00.
    void entryDialog_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("secs");
        QTest::addColumn<qint64>("samples");
        QTest::newRow("fixed") << "Fixed to:" << "10000000" << "10:00:00:00" << 36000.0 << qint64(1728000000);
        QTest::newRow("increase") << "Increase by:" << "100" << "00:00:01:00" << 1.0 << qint64(48000);
        QTest::newRow("record run") << "Rec Run style, first TC:" << "1000000" << "01:00:00:00" << 3600.0 << qint64(172800000);
    }
    void entryDialog()
    {
        QFETCH(QString, mode);
        QFETCH(QString, keys);
        QFETCH(QString, label);
        QFETCH(double, secs);
        QFETCH(qint64, samples);
        auto w = makeWindow();
        w->show();
        // In every one of these modes the timecode field is enabled, which is what makes the
        // double-click open the entry dialog.
        choose(*w, "comboBox_outputtimecode", mode);
        QLineEdit *field = w->form().lineEdit_timecode;
        QVERIFY(field->isEnabled());
        doubleClickWith(field, [&](Tc_input &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("New Timecode"));
            QCOMPARE(d.label_function->text(), QStringLiteral("Set TC or offset:"));
            QCOMPARE(d.lineEdit_tc->text(), QStringLiteral("00:00:00:00"));
            QCOMPARE(d.comboBox_whatformat->currentText(), QStringLiteral("Timecode"));
            QTest::keyClicks(d.lineEdit_tc, keys);
            QCOMPARE(d.label_previewtc->text(), label);
            QCOMPARE(d.label_previewsamples->text(), QString::number(samples));
            // Stored while typing, before OK.
            QCOMPARE(w->prefs().str("timecode"), label);
            okOf(d)->click();
        });
        QCOMPARE(field->text(), label);
        QCOMPARE(w->prefs().str("timecode"), label);
        QCOMPARE(w->prefs().number("secs"), secs);
        QCOMPARE(w->prefs().integer("samples"), samples);
        // Seconds are shown with one decimal, so 36000 s reads as 36000.0.
        QCOMPARE(w->form().label_samplessecs->text(),
                 QStringLiteral("Tc as secs: %1, as samples: %2").arg(QString::number(secs, 'f', 1)).arg(samples));
    }

    // Cancel leaves gettc empty, but the value stored while typing stays in the prefs and in the
    // field. Here 02:00:00:00 is 7200 s × 48000 = 345600000 samples.
    void cancelKeepsWhatWasTyped()
    {
        auto w = makeWindow();
        w->show();
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        doubleClickWith(w->form().lineEdit_timecode, [&](Tc_input &d) {
            QTest::keyClicks(d.lineEdit_tc, "2000000");
            d.buttonBox->button(QDialogButtonBox::Cancel)->click();
            QVERIFY(!d.gettc());
        });
        QCOMPARE(w->prefs().str("timecode"), QStringLiteral("02:00:00:00"));
        QCOMPARE(w->form().lineEdit_timecode->text(), QStringLiteral("02:00:00:00"));
        QCOMPARE(w->prefs().integer("samples"), qint64(345600000));
    }

    void formatsOfTheDialog()
    {
        auto w = makeWindow();
        w->prefs().setStr("outputtimecode", "Fixed to:");
        // The dialog is built directly, without a double-click, because nothing here needs the
        // window's field. Its previews start from the given label: 12 s, which is 576000 samples.
        Tc_input d(w.get(), "Set TC or offset:", "00:00:12:00");
        QCOMPARE(d.label_previewtc->text(), QStringLiteral("00:00:12:00"));
        QCOMPARE(d.label_previewsecs->text(), QStringLiteral("12.0"));
        // Switching the format writes the value in the new one.
        const struct { int index; const char *format, *shown; } steps[] = {
            {1, "Seconds", "12.0"}, {2, "Samples", "576000"}, {0, "Timecode", "00:00:12:00"}, {2, "Samples", "576000"},
            {1, "Seconds", "12.0"}};
        // Indexes 0, 1 and 2 are Timecode, Seconds and Samples. The round trip shows the entered
        // value is rewritten in each format while the three previews stay on the same 12 s.
        for (const auto &step : steps) {
            d.comboBox_whatformat->setCurrentIndex(step.index);
            // setCurrentIndex does not emit textActivated, so the signal is emitted by hand to
            // make the dialog rewrite its field.
            emit d.comboBox_whatformat->textActivated(QString::fromLatin1(step.format));
            QCOMPARE(d.lineEdit_tc->text(), QString::fromLatin1(step.shown));
            QCOMPARE(d.label_previewtc->text(), QStringLiteral("00:00:12:00"));
            QCOMPARE(d.label_previewsamples->text(), QStringLiteral("576000"));
        }
        d.lineEdit_tc->clear();
        QTest::keyClicks(d.lineEdit_tc, "1,5");
        // A comma typed in Seconds is taken as a decimal point. 1.5 s is 72000 samples, and the
        // timecode preview is the one asserted below.
        QCOMPARE(d.lineEdit_tc->text(), QStringLiteral("1.5"));
        QCOMPARE(d.label_previewtc->text(), QStringLiteral("00:00:01:13"));
        QCOMPARE(d.label_previewsamples->text(), QStringLiteral("72000"));
        d.accept();
        QCOMPARE(*d.gettc(), QStringLiteral("00:00:01:13"));
        QCOMPARE(*d.getsecs(), 1.5);
        QCOMPARE(*d.getsamples(), qint64(72000));
    }

    // The first clip's rate cannot make a timecode: nothing is stored and OK
    // waits for a value that is one.
    void badFormKeepsTheLastGoodValues()
    {
        auto w = makeWindow();
        w->show();
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        w->prefs().setStr("timecode", "01:00:00:00");
        w->prefs().set("samples", int64_t(172800000));
        auto *clip = new test::FakeClip(*w, "/v/CARD/A001.mov");
        clip->info.rate = "x";
        w->batch().todolist.emplace_back(clip);
        doubleClickWith(w->form().lineEdit_timecode, [&](Tc_input &d) {
            // With no usable rate, every preview is bad form or empty from the start, and stays
            // that way while typing.
            QCOMPARE(d.label_previewtc->text(), QStringLiteral("bad form"));
            QTest::keyClicks(d.lineEdit_tc, "5");
            QCOMPARE(d.label_previewtc->text(), QStringLiteral("bad form"));
            QCOMPARE(d.label_previewsecs->text(), QString());
            QCOMPARE(d.label_previewsamples->text(), QString());
            QVERIFY(!okOf(d)->isEnabled());
            // Neither Return nor accept() closes the dialog while OK is disabled, and gettc stays
            // empty.
            QTest::keyClick(d.lineEdit_tc, Qt::Key_Return);
            d.accept();
            QVERIFY(d.isVisible());
            QVERIFY(!d.gettc());
        });
        QCOMPARE(w->prefs().str("timecode"), QStringLiteral("01:00:00:00"));
        QCOMPARE(w->prefs().integer("samples"), qint64(172800000));
    }

    void jamTimeDialogLeavesTheNewTimecodeAlone()
    {
        auto w = makeWindow();
        w->show();
        // Creation time as the input mode is what enables the jam time field.
        choose(*w, "comboBox_inputtimecode", "Creation time");
        w->prefs().setStr("timecode", "01:00:00:00");
        QLineEdit *jam = w->form().lineEdit_jamtime;
        QVERIFY(jam->isEnabled());
        doubleClickWith(jam, [&](Tc_input &d) {
            QCOMPARE(d.label_function->text(), QStringLiteral("Set Jam time:"));
            QTest::keyClicks(d.lineEdit_tc, "9000000");
            okOf(d)->click();
        });
        QCOMPARE(jam->text(), QStringLiteral("09:00:00:00"));
        QCOMPARE(w->prefs().str("jamtime"), QStringLiteral("09:00:00:00"));
        // The jam dialog writes jamtime only. The new timecode pref keeps the 01:00:00:00 set
        // before it.
        QCOMPARE(w->prefs().str("timecode"), QStringLiteral("01:00:00:00"));
        doubleClickWith(jam, [&](Tc_input &d) {
            QTest::keyClicks(d.lineEdit_tc, "7");
            // Unlike the timecode entry, a rejected jam dialog keeps nothing of what was typed,
            // and jamtime stays 09:00:00:00.
            d.reject();
        });
        QCOMPARE(w->prefs().str("jamtime"), QStringLiteral("09:00:00:00"));
    }

    void asChosenOpensNothing()
    {
        auto w = makeWindow();
        w->show();
        // With the output mode left at its start-up value, the field is disabled. A double-click
        // then opens no modal dialog.
        QVERIFY(!w->form().lineEdit_timecode->isEnabled());
        QTest::mouseDClick(w->form().lineEdit_timecode, Qt::LeftButton);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Typing, pasting, dropping and the context menu put nothing into the two
    // fields that is not a timecode.
    void fieldsTakeOnlyTimecodes()
    {
        auto w = makeWindow();
        w->show();
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        choose(*w, "comboBox_inputtimecode", "Creation time");
        // Setting a project rate means the key presses below are not answered with a
        // pick-a-framerate warning.
        w->prefs().setStr("colorsystem", "25");
        for (QLineEdit *field : {w->form().lineEdit_timecode, w->form().lineEdit_jamtime}) {
            // The pref key is the object name after its first underscore: lineEdit_timecode gives
            // timecode, and lineEdit_jamtime gives jamtime.
            const QString key = field->objectName().section('_', 1);
            field->setFocus();
            QTest::keyClicks(field, "12abc");
            QTest::keyClick(field, Qt::Key_Backspace);
            QCOMPARE(field->text(), QStringLiteral("00:00:00:00"));
            QApplication::clipboard()->setText("abc");
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(field->text(), QStringLiteral("00:00:00:00"));
            QCOMPARE(w->prefs().str(key), QStringLiteral("00:00:00:00"));
            QMimeData mime;
            mime.setText("abc");
            // A drop event is built and sent straight to the field, with no real drag behind it.
            QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field, &drop);
            QCOMPARE(field->text(), QStringLiteral("00:00:00:00"));
            // Nor any other edit path: the field's validator takes whole labels only.
            QString partial = "10:0";
            int pos = 0;
            // Invalid rather than Intermediate means a partial label is refused outright, so no
            // edit path can leave half a timecode in the field.
            QCOMPARE(field->validator()->validate(partial, pos), QValidator::Invalid);
            QStringList menu;
            for (QAction *a : field->actions())
                menu << a->text();
            // With ActionsContextMenu, the context menu shows exactly the field's actions, which
            // here is Copy alone.
            QCOMPARE(field->contextMenuPolicy(), Qt::ActionsContextMenu);
            QCOMPARE(menu, QStringList{"Copy"});
            field->actions().first()->trigger();
            QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("00:00:00:00"));
        }
        // All the rejected input above passed silently, with no warning shown.
        QCOMPARE(m_user.warnings, QStringList());
        // A timecode pasted into the timecode field is taken, seconds and samples with it.
        QApplication::clipboard()->setText(" 10:00:00:00 ");
        QTest::keyClick(w->form().lineEdit_timecode, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->prefs().str("timecode"), QStringLiteral("10:00:00:00"));
        QCOMPARE(w->prefs().integer("samples"), qint64(1728000000));
        QCOMPARE(w->prefs().number("secs"), 36000.0);
    }

    // Cursor 11 is the end of an HH:MM:SS:FF label. At 25 fps, down from zero wraps to
    // 23:59:59:24. Position 3 is just past a colon, so up steps the tens of minutes digit and the
    // cursor moves onto it at 4. Left from 4 skips over the colon to 2. At 29.97 drop-frame,
    // 00:00:59;29 steps to 00:01:00;02 because frames 00 and 01 are dropped at that minute. Jam
    // time steps at 24 fps whatever the project rate, even when colorsystem is 0 and there are no
    // clips.
    void nudge_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("colorsystem");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("cursorAfter");
        QTest::newRow("down from zero") << "timecode" << "25" << "00:00:00:00" << 11 << int(Qt::Key_Down) << "23:59:59:24" << 11;
        QTest::newRow("up after a colon") << "timecode" << "25" << "00:00:00:00" << 3 << int(Qt::Key_Up) << "00:10:00:00" << 4;
        QTest::newRow("left over a colon") << "timecode" << "25" << "00:00:00:00" << 4 << int(Qt::Key_Left) << "00:00:00:00" << 2;
        QTest::newRow("a letter changes nothing") << "timecode" << "25" << "00:00:00:00" << 11 << int(Qt::Key_A) << "00:00:00:00" << 11;
        QTest::newRow("drop-frame project rate") << "timecode" << "29.97d" << "00:00:59;29" << 11 << int(Qt::Key_Up) << "00:01:00;02" << 11;
        QTest::newRow("jam time at 24 whatever the rate") << "jamtime" << "25" << "00:00:00:23" << 11 << int(Qt::Key_Up) << "00:00:01:00" << 11;
        QTest::newRow("jam time with same as source and no clips") << "jamtime" << "0" << "00:00:00:23" << 11 << int(Qt::Key_Up) << "00:00:01:00" << 11;
    }
    void nudge()
    {
        QFETCH(QString, field);
        QFETCH(QString, colorsystem);
        QFETCH(QString, start);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QString, result);
        QFETCH(int, cursorAfter);
        // The prefs are stored before the window exists, so the field shows start from the
        // window's own start-up load, as the first QCOMPARE checks.
        storePrefs([&](Prefs &p) {
            p.setStr("colorsystem", colorsystem);
            p.setStr("outputtimecode", "Fixed to:");
            p.setStr("inputtimecode", "Creation time");
            p.setStr(field, start);
        });
        auto w = makeWindow();
        w->show();
        auto *edit = w->findChild<QLineEdit *>("lineEdit_" + field);
        QCOMPARE(edit->text(), start);
        edit->setFocus();
        edit->setCursorPosition(cursor);
        QTest::keyClick(edit, Qt::Key(key));
        QCOMPARE(edit->text(), result);
        QCOMPARE(edit->cursorPosition(), cursorAfter);
        QCOMPARE(w->prefs().str(field), result);
        QCOMPARE(m_user.warnings, QStringList());
        // Only the timecode field carries seconds and samples. They are compared with what
        // labelValue derives for the label at entryRates of the same colour system.
        if (field == QLatin1String("timecode") && result != start) {
            // Seconds and samples follow, as the dialog gives them for the label.
            const EntryValue v = labelValue(result, entryRates(colorsystem));
            QCOMPARE(w->prefs().number("secs"), v.secs);
            QCOMPARE(w->prefs().integer("samples"), v.samples);
        }
    }

    void nudgeAsksForARateFirst()
    {
        auto w = makeWindow();
        w->show();
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        QLineEdit *edit = w->form().lineEdit_timecode;
        edit->setFocus();
        // With no project rate and no clips, both an arrow key and a digit bring the same warning
        // and leave the field as it was.
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_5}) {
            m_user.warnings.clear();
            QTest::keyClick(edit, key);
            QCOMPARE(m_user.warnings, QStringList{"Warning: Pick a framerate first, or pick clips!"});
        }
        QCOMPARE(edit->text(), QStringLiteral("00:00:00:00"));
    }

    // A nudge at the first clip's rate when each clip keeps its own; a clip
    // not analysed yet has none, and the key is ignored.
    void nudgeAtTheFirstClipsRate()
    {
        auto w = makeWindow();
        w->show();
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        auto *clip = new test::FakeClip(*w, "/v/CARD/A001.mov");
        // The rate is set on the clip after construction; the window reads it when the key
        // arrives. At 50, down from zero wraps to 23:59:59:49.
        clip->info.rate = "50";
        w->batch().todolist.emplace_back(clip);
        QLineEdit *edit = w->form().lineEdit_timecode;
        edit->setFocus();
        edit->setCursorPosition(11);
        QTest::keyClick(edit, Qt::Key_Down);
        QCOMPARE(edit->text(), QStringLiteral("23:59:59:49"));
        // With the clip's rate emptied, the next key is dropped silently. This differs from
        // nudgeAsksForARateFirst, which warns.
        clip->info.rate.reset(); // no video rate found
        QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(edit->text(), QStringLiteral("23:59:59:49"));
        QCOMPARE(m_user.warnings, QStringList());
    }

    void frameRateMenu()
    {
        auto w = makeWindow();
        Ui_MainWindow &ui = w->form();
        QList<QAction *> rates;
        // Rate entries are picked out of the Setup menu as the actions whose object name
        // FpsMenu::rateOf maps to a non-empty rate. The other Setup entries are left out.
        for (QAction *a : ui.menuSetup->actions())
            if (!FpsMenu::rateOf(a->objectName()).isEmpty())
                rates << a;
        QCOMPARE(rates.size(), 13);
        auto ticked = [&] {
            QStringList out;
            for (QAction *a : rates)
                if (a->isChecked())
                    out << a->objectName();
            return out;
        };
        QCOMPARE(ticked(), QStringList{"actionSame_as_source"});
        QVERIFY(ui.actionforce_drop->isEnabled());

        ui.action24->trigger();
        // The rate actions tick one at a time: triggering 25 after 24 leaves 25 alone, and
        // triggering 25 again keeps it ticked instead of clearing it.
        ui.action25->trigger();
        QCOMPARE(ticked(), QStringList{"action25"});
        QCOMPARE(w->prefs().str("colorsystem"), QStringLiteral("25"));
        // A fixed rate disables both force entries. Same as source, stored as colorsystem 0,
        // enables them again.
        QVERIFY(!ui.actionforce_drop->isEnabled());
        QVERIFY(!ui.actionforce_non_drop->isEnabled());
        ui.action25->trigger();
        QCOMPARE(ticked(), QStringList{"action25"});

        ui.action29_97_drop->trigger();
        QCOMPARE(w->prefs().str("colorsystem"), QStringLiteral("29.97d"));
        ui.actionSame_as_source->trigger();
        QCOMPARE(ticked(), QStringList{"actionSame_as_source"});
        QCOMPARE(w->prefs().str("colorsystem"), QStringLiteral("0"));
        QVERIFY(ui.actionforce_drop->isEnabled());
        QVERIFY(ui.actionforce_non_drop->isEnabled());

        // Force drop and force non-drop clear each other, yet both may be off. Triggering the
        // ticked one a second time clears it and its flag.
        ui.actionforce_non_drop->trigger();
        ui.actionforce_drop->trigger();
        QVERIFY(ui.actionforce_drop->isChecked());
        QVERIFY(!ui.actionforce_non_drop->isChecked());
        QVERIFY(w->prefs().flag("forcedrop"));
        QVERIFY(!w->prefs().flag("forcenondrop"));
        ui.actionforce_non_drop->trigger();
        QVERIFY(!ui.actionforce_drop->isChecked());
        QVERIFY(!w->prefs().flag("forcedrop"));
        QVERIFY(w->prefs().flag("forcenondrop"));
        ui.actionforce_non_drop->trigger();
        QVERIFY(!w->prefs().flag("forcenondrop"));
        // With no clips loaded, changing rates asks the user nothing.
        QCOMPARE(m_user.questions, QStringList());
    }

    void menuAtStartUp_data()
    {
        QTest::addColumn<QString>("colorsystem");
        QTest::addColumn<bool>("forcedrop");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<bool>("forceEnabled");
        // Each row stores a rate and the force drop flag. It then checks which rate action the new
        // window ticks, and whether force drop keeps its stored tick while disabled. A colorsystem
        // that matches no menu entry ticks none of them.
        QTest::newRow("same as source, force drop") << "0" << true << "actionSame_as_source" << true;
        QTest::newRow("a fixed rate") << "59.94d" << false << "action59_94drop" << false;
        QTest::newRow("a fixed rate keeps force drop's tick") << "25" << true << "action25" << false;
        QTest::newRow("a rate outside the menu") << "95.904" << false << "" << false;
    }
    void menuAtStartUp()
    {
        QFETCH(QString, colorsystem);
        QFETCH(bool, forcedrop);
        QFETCH(QString, ticked);
        QFETCH(bool, forceEnabled);
        storePrefs([&](Prefs &p) {
            p.setStr("colorsystem", colorsystem);
            p.setFlag("forcedrop", forcedrop);
        });
        auto w = makeWindow();
        QStringList on;
        for (QAction *a : w->form().menuSetup->actions())
            if (!FpsMenu::rateOf(a->objectName()).isEmpty() && a->isChecked())
                on << a->objectName();
        QCOMPARE(on, ticked.isEmpty() ? QStringList() : QStringList{ticked});
        QCOMPARE(w->form().actionforce_drop->isChecked(), forcedrop);
        // Only forcedrop is stored here, so force non-drop always starts unticked.
        QVERIFY(!w->form().actionforce_non_drop->isChecked());
        QCOMPARE(w->form().actionforce_drop->isEnabled(), forceEnabled);
    }

    // The project rate reaches the table; WAV clips take it only when the
    // user says so, and keep their own rate otherwise.
    void projectRateAndWaveClips()
    {
        // A time reference of 172800000 samples at 48000 Hz is 3600 s, which is why both table
        // lines first read 01:00:00:00.
        makeWav("S001.wav", 48000, 172800000);
        auto w = makeWindow();
        w->show();
        w->getfiles({m_dir->path() + "/snd"});
        settle(*w);
        QTableWidget *t = w->form().tableWidget;
        QCOMPARE(t->rowCount(), 1);
        // Column 1 holds two timecode lines. The Fixed to: step at the end changes only the second
        // line, so that line follows the new timecode setting.
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("01:00:00:00\n01:00:00:00"));

        m_user.answer = true;
        // Changing the project rate with a WAV clip loaded asks whether to apply it to Wave files.
        // The stored answer decides, and yes turns the clip to 29.97 drop-frame with ; separators.
        w->form().action29_97_drop->trigger();
        settle(*w);
        QCOMPARE(m_user.questions, QStringList{"Set new FPS on Wave files?"});
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("01:00:00;00\n01:00:00;00"));
        QCOMPARE(t->item(0, 3)->text().section('\n', 0, 0), QStringLiteral("29.97d"));

        m_user.answer = false;
        // Answering no still counts as a question asked, but the clip keeps 29.97d and its labels.
        w->form().action25->trigger();
        settle(*w);
        QCOMPARE(m_user.questions.size(), 2);
        QCOMPARE(t->item(0, 3)->text().section('\n', 0, 0), QStringLiteral("29.97d"));
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("01:00:00;00\n01:00:00;00"));

        m_user.answer = true;
        w->form().action25->trigger();
        settle(*w);
        QCOMPARE(t->item(0, 3)->text().section('\n', 0, 0), QStringLiteral("25"));
        // The time reference 172800000 shown at 25.
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("01:00:00:00\n01:00:00:00"));
        choose(*w, "comboBox_outputtimecode", "Fixed to:");
        // The pref is written directly rather than through the field, so setiface and settle
        // follow before the table is read. Only the second line of column 1 picks it up.
        w->prefs().setStr("timecode", "00:00:00:24");
        w->setiface();
        settle(*w);
        QCOMPARE(t->item(0, 1)->text(), QStringLiteral("01:00:00:00\n00:00:00:24"));
    }

    void nameOptions()
    {
        makeWav("S001.wav", 48000, 1);
        auto w = makeWindow();
        w->show();
        w->getfiles({m_dir->path() + "/snd"});
        w->form().checkBox_renameclips->click();
        w->form().checkBox_customreelname->click();
        w->form().lineEdit_reelname->setText("MyReelName");
        settle(*w);
        QTableWidget *t = w->form().tableWidget;
        // The expected name is built from the clip's creation date with its dashes turned into
        // underscores, the date separator the dialog shows below.
        const QString date = w->batch().todolist.front()->info.creationDate.replace('-', '_');
        QCOMPARE(t->item(0, 0)->text(), "S001\n will be: S001_" + date + "_MyReelName_00-00-00-00");
        // However narrow the column, both ends of the new name show and the
        // whole of it is in the tooltip.
        QCOMPARE(t->textElideMode(), Qt::ElideMiddle);
        QCOMPARE(t->item(0, 0)->toolTip(), t->item(0, 0)->text());

        w->form().pushButton_nameoptions->click();
        Renamewindow *r = nullptr;
        // The options window is found as the visible Renamewindow child. It is non-modal, so the
        // test goes on driving it without a timer.
        for (Renamewindow *c : w->findChildren<Renamewindow *>())
            if (c->isVisible())
                r = c;
        QVERIFY(r);
        QVERIFY(!r->isModal());
        QCOMPARE(r->windowTitle(), QStringLiteral("Rename Options"));
        QCOMPARE(r->lineEdit_renameprefix->text(), QString());
        QStringList shown;
        // Entry k of each array is stored under a pref numbered k+1: renamesep[3] is renamesep4,
        // and renameoption[1] is renameoption2. The last part has no separator after it by
        // default.
        for (int k = 0; k < 4; ++k)
            shown << r->comboBox_renameoption[k]->currentText() << r->lineEdit_renamesep[k]->text();
        QCOMPARE(shown, QStringList({"Original name", "_", "Creation date", "_", "Reelname", "_", "Timecode", ""}));
        QCOMPARE(r->comboBox_dateseperator->currentText(), QStringLiteral("_"));
        QCOMPARE(r->comboBox_tcseperator->currentText(), QStringLiteral("-"));

        // Every keystroke is stored and shown in the table.
        r->lineEdit_renamesep[3]->selectAll();
        QTest::keyClick(r->lineEdit_renamesep[3], Qt::Key_Backspace);
        QTest::keyClicks(r->lineEdit_renamesep[3], "X");
        QCOMPARE(w->prefs().str("renamesep4"), QStringLiteral("X"));
        // Each keystroke is stored at once, but the table only shows the new name after pending
        // events are processed.
        QCoreApplication::processEvents();
        QCOMPARE(t->item(0, 0)->text(), "S001\n will be: S001_" + date + "_MyReelName_00-00-00-00X");
        QTest::keyClicks(r->lineEdit_renamesep[3], "Y");
        QCoreApplication::processEvents();
        QCOMPARE(w->prefs().str("renamesep4"), QStringLiteral("XY"));
        QCOMPARE(t->item(0, 0)->text(), "S001\n will be: S001_" + date + "_MyReelName_00-00-00-00XY");

        const int none = r->comboBox_renameoption[1]->findText("None");
        r->comboBox_renameoption[1]->setCurrentIndex(none);
        emit r->comboBox_renameoption[1]->textActivated("None");
        r->comboBox_tcseperator->setCurrentIndex(2);
        emit r->comboBox_tcseperator->textActivated("None");
        QCoreApplication::processEvents();
        // With the date part set to None, its _ separator still appears, giving the double
        // underscore. With no timecode separator, the digits run together.
        QCOMPARE(t->item(0, 0)->text(), QStringLiteral("S001\n will be: S001__MyReelName_00000000XY"));

        // Escape hides the window, and the prefs written while it was open stay stored.
        QTest::keyClick(r, Qt::Key_Escape);
        QVERIFY(!r->isVisible());
        QCOMPARE(w->prefs().str("renameoption2"), QStringLiteral("None"));
        QCOMPARE(w->prefs().str("renamesep4"), QStringLiteral("XY"));
    }

    void renameOptionsKeepAStoredValueOutsideTheChoices()
    {
        // The stored value is not one of the combo's choices. The combo falls back to its first
        // item, and opening the window leaves the stored pref untouched.
        storePrefs([](Prefs &p) { p.setStr("renameoption2", "Shoot day"); });
        auto w = makeWindow();
        Renamewindow r(w.get());
        QCOMPARE(r.comboBox_renameoption[1]->currentText(), QStringLiteral("Original name"));
        QCOMPARE(w->prefs().str("renameoption2"), QStringLiteral("Shoot day"));
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTcWindow)
#include "test_tcwindow.moc"
