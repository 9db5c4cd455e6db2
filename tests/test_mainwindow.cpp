// The main window's form, its binding of controls to preferences, the enabling
// rules, the event filter and what closing keeps.
#include "mywindow.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using namespace k64;

// Each test slot builds its own Mywindow through makeWindow. Qt Test runs init before every slot,
// so each slot starts with a new temporary directory handed to test::isolateSettings and an empty
// warning list.
class TestMainWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Every message the window would have shown in a box lands here as "kind: text" through
    // warnHook, and tests compare the whole list or the part after a saved size.
    QStringList m_warnings;

    // os goes to the Mywindow constructor and is empty by default; tableFillsTheWindow passes
    // "Linux", "Windows" and "Darwin" to get each platform's layout.
    std::unique_ptr<Mywindow> makeWindow(const QString &os = QString())
    {
        auto w = std::make_unique<Mywindow>(nullptr, os);
        // Both hooks stand in for dialogs so that no box waits for a click; askHook answers false,
        // so every question gets "no" unless a test swaps in its own hook.
        w->warnHook = [this](const QString &text, const QString &kind) { m_warnings << kind + ": " + text; };
        w->askHook = [](const QString &, const QString &) { return false; };
        return w;
    }
    // Preferences as the next window will find them.
    void storePrefs(const std::function<void(Prefs &)> &edit)
    {
        // Loading first means edit changes only the keys it touches and everything else is saved
        // back as stored; storedValuesShownAtStart calls this before makeWindow so that the new
        // window reads the saved values.
        Prefs p;
        p.loadprefs();
        edit(p);
        p.saveprefs();
    }

private slots:
    void init()
    {
        // Assigning a new pointer destroys the previous slot's directory, so values saved by one
        // slot, such as the geometry that closingKeepsGeometry saves, can't reach the next slot.
        m_dir = std::make_unique<QTemporaryDir>();
        test::isolateSettings(*m_dir);
        // Cleared here so that each slot sees only the messages it caused itself.
        m_warnings.clear();
    }

    // Every line edit, combo box and check box except the channel boxes must be named prefix_key,
    // where key exists in the defaults for this OS; that name is what binds the control to its
    // preference.
    void formNamesAreBindings()
    {
        auto w = makeWindow();
        const Json &defaults = Prefs::defaults(w->osName());
        int bound = 0;
        auto check = [&](QWidget *c, const QString &prefix) {
            const QString name = c->objectName();
            // Channel boxes are named checkBox_ch_N, which splits into three parts and has no key
            // of its own; they are checked by label further down and through patchlist in
            // checkBoxesToggleTheirKey.
            if (name.startsWith(QLatin1String("checkBox_ch_")))
                return;
            // Exactly two parts are required, so a preference key containing an underscore could
            // not be bound by this naming.
            const QStringList parts = name.split('_');
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts[0], prefix);
            QVERIFY2(defaults.contains(parts[1].toStdString()), qPrintable(name));
            ++bound;
        };
        // Qt's own inner widgets carry names starting with qt_ and bind to no preference, so they
        // are skipped.
        for (auto *c : w->findChildren<QLineEdit *>())
            if (!c->objectName().startsWith(QLatin1String("qt_")))
                check(c, "lineEdit");
        for (auto *c : w->findChildren<QComboBox *>())
            check(c, "comboBox");
        for (auto *c : w->findChildren<QCheckBox *>())
            check(c, "checkBox");
        // The total of 27 is built in the loops' order (line edits, combo boxes, check boxes), so
        // adding or removing a bound control changes it.
        QCOMPARE(bound, 5 + 11 + 11);
        // There are 17 channel boxes, 0 to 16. Box 0 is labelled "Video" and box n is labelled "A
        // n", which matches the 17 entries of patchlist.
        for (int n = 0; n <= 16; ++n) {
            auto *box = w->findChild<QCheckBox *>(QStringLiteral("checkBox_ch_%1").arg(n));
            QVERIFY(box);
            QCOMPARE(box->text(), n == 0 ? QStringLiteral("Video") : QStringLiteral("A %1").arg(n));
        }
        QCOMPARE(w->findChildren<QGroupBox *>().size(), 10);
    }

    void comboChoices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The items run from GMT -11 to GMT +11, which is 23 entries, so index 11 is -11 + 11 =
        // GMT +0. comboChoices checks that this is also the default.
        QTest::newRow("timezone") << "comboBox_timezone" << 23 << "GMT -11" << "GMT +11";
        QTest::newRow("primaries") << "comboBox_colourprimaries" << 14 << "0 Reserved" << "No Change";
        QTest::newRow("transfer") << "comboBox_transferfunction" << 20 << "0 Reserved" << "No Change";
        QTest::newRow("matrix") << "comboBox_colourmatrix" << 12 << "0 GBR" << "No Change";
        QTest::newRow("input") << "comboBox_inputtimecode" << 4 << "Source TC" << "LTC on audio";
        QTest::newRow("output") << "comboBox_outputtimecode" << 5 << "As chosen" << "Rec Run style, first TC:";
        QTest::newRow("speed") << "comboBox_newspeed" << 13 << "Same" << "Custom";
        // Folder depths 0 to 12 give 13 items.
        QTest::newRow("depth") << "comboBox_sourcefolderdepth" << 13 << "0" << "12";
    }
    void comboChoices()
    {
        QFETCH(QString, name);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        auto w = makeWindow();
        auto *box = w->findChild<QComboBox *>(name);
        QVERIFY(box);
        QCOMPARE(box->count(), count);
        QCOMPARE(box->itemText(0), first);
        QCOMPARE(box->itemText(count - 1), last);
        // For the timezone box only, the middle item and the item selected at start are checked as
        // well.
        if (name == QLatin1String("comboBox_timezone")) {
            QCOMPARE(box->itemText(11), QStringLiteral("GMT +0"));
            QCOMPARE(box->currentText(), QStringLiteral("GMT +0"));
        }
    }

    void menusAndFocus()
    {
        auto w = makeWindow();
        QStringList setup;
        // Separators are left out, and "*" marks a checkable action, so the list fixes both the
        // order of the Setup menu and which entries toggle.
        for (QAction *a : w->form().menuSetup->actions())
            if (!a->isSeparator())
                setup << a->objectName() + (a->isCheckable() ? "*" : "");
        QCOMPARE(setup, QStringList({"action23_976*", "action24*", "action25*", "action29_97_drop*",
                                     "action29_97_non_drop*", "action30*", "action47_952*", "action48*", "action50*",
                                     "action59_94drop*", "action59_94_non_drop*", "action60*", "actionSame_as_source*",
                                     "actionforce_drop*", "actionforce_non_drop*", "actionPick_FFmpeg",
                                     "actionPick_Watchfolder", "actionPick_Watch_outputfolder", "actionWatch*"}));
        // QWidget::actions includes separators, so the 7 counts them as well.
        QCOMPARE(w->form().menuFile->actions().size(), 7);
        // File > "Verify copies (ASC MHL)..." checks the folder picked and says what it found.
        const int warned = int(m_warnings.size());
        w->folderPickHook = [] { return QStringLiteral("/"); };
        w->form().action_verify_mhl->trigger();
        QCOMPARE(m_warnings.mid(warned), QStringList{"Warning: Verification of / failed: no ASC MHL history (ascmhl/) in the folder"});
        // Cleared so that this canned answer doesn't answer any later pick in this window.
        w->folderPickHook = nullptr;
        QCOMPARE(w->form().action_quit->text(), QStringLiteral("&Quit"));
        // Every button and box is reached by Tab, and has a name a screen
        // reader can say.
        for (QWidget *c : w->form().centralwidget->findChildren<QWidget *>()) {
            // Only buttons, combo boxes and line edits have to be reachable by keyboard; labels
            // and containers are skipped.
            if (!qobject_cast<QAbstractButton *>(c) && !qobject_cast<QComboBox *>(c) && !qobject_cast<QLineEdit *>(c))
                continue;
            if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // StrongFocus and TabFocus both carry the TabFocus bit; a widget with only ClickFocus
            // or NoFocus fails here.
            QVERIFY2(c->focusPolicy() & Qt::TabFocus, qPrintable(c->objectName()));
            QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
        }
        // At start the aspect group and the Revert button are disabled; enablingRules also relies
        // on the custom aspect field being off.
        QVERIFY(!w->form().groupBox_aspect->isEnabled());
        QVERIFY(!w->form().pushButton_revert->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("Kestrana64, version: 3.4.5"));
    }

    // The keyboard reaches the menus and the jobs: Alt+letter opens a menu
    // (and types nothing into a field), the standard shortcuts run the jobs.
    void keyboard()
    {
        auto w = makeWindow();
        // Key clicks and shortcuts go to the active window, so the test waits until the window
        // manager activates it and fails if that never happens.
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const struct { QAction *action; QKeySequence keys; } shortcuts[] = {
            {w->form().action_pick_source, QKeySequence(Qt::CTRL | Qt::Key_O)},
            {w->form().action_doit, QKeySequence(Qt::CTRL | Qt::Key_Return)},
            {w->form().action_revert, QKeySequence(Qt::CTRL | Qt::Key_Z)},
            {w->form().action_quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {w->form().actionOpen_the_manual, QKeySequence(Qt::Key_F1)},
        };
        // contains() lets an action carry extra shortcuts besides the standard one.
        for (const auto &s : shortcuts)
            QVERIFY2(s.action->shortcuts().contains(s.keys), qPrintable(s.action->objectName()));
        // A leading '&' makes the first letter the Alt mnemonic, so "&File" opens on Alt+F and
        // Setup on Alt+S, as tested below.
        for (QMenu *m : {w->form().menuFile, w->form().menuSetup, w->form().menuHelp})
            QVERIFY(m->title().startsWith('&'));

        // Ctrl+O asks for a folder, Ctrl+Return runs Do It.
        int picks = 0;
        // The hook returns an empty path; only the count matters, and it shows that Ctrl+O reached
        // the pick action.
        w->folderPickHook = [&picks] { ++picks; return QString(); };
        QTest::keyClick(w.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(picks, 1);
        m_warnings.clear();
        QTest::keyClick(w.get(), Qt::Key_Return, Qt::ControlModifier);
        // With nothing loaded, Do It reports exactly one warning.
        QCOMPARE(m_warnings.size(), 1); // nothing is loaded: Do It says so

        // Alt+S in the reel field opens Setup, the field keeps its text.
        w->form().checkBox_customreelname->click();
        w->form().lineEdit_reelname->setText("A001");
        w->form().lineEdit_reelname->setFocus();
        // The focus is in a line edit, so this checks that Alt+S opens the menu instead of being
        // typed; the text compare after Escape proves the field took no character.
        QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
        // The menu pops up through the event loop, so QTRY_VERIFY retries until it shows or the
        // timeout runs out.
        QTRY_VERIFY(w->form().menuSetup->isVisible());
        QTest::keyClick(w->form().menuSetup, Qt::Key_Escape);
        QCOMPARE(w->form().lineEdit_reelname->text(), QStringLiteral("A001"));
        QTest::keyClick(w.get(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(w->form().menuFile->isVisible());
        QTest::keyClick(w->form().menuFile, Qt::Key_Escape);
        QTRY_VERIFY(!w->form().menuFile->isVisible());
        QTest::keyClick(w->form().menubar, Qt::Key_Escape);
        w->form().lineEdit_reelname->setFocus();

        w->form().lineEdit_reelname->setFocus();
        auto other = makeWindow();
        other->show();
        QVERIFY(QTest::qWaitForWindowActive(other.get()));
        // The second window has to be active before its Ctrl+Q is sent, because shortcuts follow
        // the active window.
        QTest::keyClick(other.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!other->isVisible());
    }

    // Ctrl+Z reaches Revert from a text field that has no typing of its own
    // to undo, and from the table; a field with typing undoes that first.
    void undoKeyReachesRevert()
    {
        auto w = makeWindow();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // The spy counts each triggered() signal of Revert, so each key press below can be checked
        // for exactly one revert.
        QSignalSpy reverts(w->form().action_revert, &QAction::triggered);
        QLineEdit *reel = w->form().lineEdit_reelname;
        // A disabled field can't take focus, so each place is enabled before it is focused.
        reel->setEnabled(true);
        const struct { QWidget *focus; const char *what; } places[] = {
            {reel, "untouched reel field"},
            {w->form().lineEdit_timecode, "timecode field"},
            {w->form().lineEdit_jamtime, "jam time field"},
            {w->form().tableWidget, "table"},
        };
        for (const auto &p : places) {
            p.focus->setEnabled(true);
            p.focus->setFocus();
            // Focus changes go through the event loop, hence the retrying check.
            QTRY_VERIFY(p.focus->hasFocus());
            const int before = int(reverts.size());
            // None of these places has typing of its own to undo, so each Ctrl+Z must reach Revert
            // exactly once.
            QTest::keyClick(p.focus, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(reverts.size() == before + 1, p.what);
        }

        reel->setFocus();
        QTRY_VERIFY(reel->hasFocus());
        // Trace: typing "A1" and pressing Ctrl+Z empties the field in one step and leaves the
        // revert count unchanged; a second Ctrl+Z finds nothing left to undo and so reaches
        // Revert, raising the count by one.
        QTest::keyClicks(reel, "A1");
        const int before = int(reverts.size());
        QTest::keyClick(reel, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(reel->text(), QString());
        QCOMPARE(int(reverts.size()), before);
        QTest::keyClick(reel, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(int(reverts.size()), before + 1);
    }

    // While watching, nobody may be at the screen: warnings go to the watch
    // log and a question takes its safe answer, without a box that waits.
    void watchingNeverWaitsForAPerson()
    {
        auto w = makeWindow();
        bool asked = false;
        // This hook would record the question and answer yes; while watching, it must never be
        // called.
        w->askHook = [&asked](const QString &, const QString &) { asked = true; return true; };
        QVERIFY(!w->watchLog()->isVisibleTo(w.get()));
        w->prefs().setFlag("watch", true);
        w->warnuser("/w/A001.mov: could not be read\nsecond line");
        // The safe answer is false: the question is neither shown nor passed to the hook.
        QVERIFY(!w->askuser("Overwrite?", "Warning"));
        QVERIFY(!asked);
        // No warning went through warnHook, so no box would have appeared.
        QVERIFY(m_warnings.isEmpty());
        const QString log = w->watchLog()->toPlainText();
        // The log keeps a multi-line warning whole and also records the question.
        QVERIFY2(log.contains("/w/A001.mov: could not be read\nsecond line") && log.contains("Overwrite?"), qPrintable(log));
        // isVisibleTo checks against the window, so the log's visibility can be tested without
        // showing the window.
        QVERIFY(w->watchLog()->isVisibleTo(w.get()));
        QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Overwrite?"));
        // Not watching: the box again.
        w->prefs().setFlag("watch", false);
        w->warnuser("shown");
        // m_warnings was empty before, so this one entry shows that the box is used again once
        // watching stops.
        QCOMPARE(m_warnings, QStringList{"Warning: shown"});
    }

    void lineEditsWriteTheirKey()
    {
        auto w = makeWindow();
        for (auto *edit : w->form().centralwidget->findChildren<QLineEdit *>()) {
            // section('_', 1) keeps everything after the first underscore, so "lineEdit_jamtime"
            // gives the key "jamtime".
            const QString key = edit->objectName().section('_', 1);
            if (edit->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Setting the text from code already writes the preference, unlike combo boxes, which
            // write only when the user makes a choice.
            edit->setText(QStringLiteral("123"));
            QCOMPARE(w->prefs().str(key), QStringLiteral("123"));
        }
    }

    void combosWriteOnUserChoiceOnly()
    {
        auto w = makeWindow();
        for (auto *box : w->form().centralwidget->findChildren<QComboBox *>()) {
            const QString key = box->objectName().section('_', 1);
            const QString before = w->prefs().str(key);
            const int last = box->count() - 1;
            // setCurrentIndex does not emit activated, so the preference must stay as it was; only
            // the emitted activated(last) writes the last item's text. For newspeed that text is
            // "Custom".
            box->setCurrentIndex(last);
            QCOMPARE(w->prefs().str(key), before);
            emit box->activated(last);
            QCOMPARE(w->prefs().str(key), box->itemText(last));
        }
    }

    void checkBoxesToggleTheirKey()
    {
        auto w = makeWindow();
        for (auto *box : w->form().centralwidget->findChildren<QCheckBox *>()) {
            // Channel boxes have no key of their own and are checked through patchlist below.
            if (box->objectName().startsWith(QLatin1String("checkBox_ch_")))
                continue;
            const QString key = box->objectName().section('_', 1);
            // A disabled check box ignores clicks, so each box is enabled before clicking, and the
            // click must flip both the box and its flag.
            box->setEnabled(true);
            const bool before = w->prefs().flag(key);
            QCOMPARE(box->isChecked(), before);
            box->click();
            QCOMPARE(w->prefs().flag(key), !before);
            QCOMPARE(box->isChecked(), !before);
        }
        // checkBox_ch is indexed by channel. With fresh settings the test expects all 17 entries
        // of patchlist to be true; clicking box 3 clears entry 3, then clicking box 0 (Video)
        // clears entry 0.
        w->form().checkBox_ch.at(3)->click();
        QVector<bool> expected(17, true);
        expected[3] = false;
        QCOMPARE(w->prefs().patchlist(), expected);
        w->form().checkBox_ch.at(0)->click();
        expected[0] = false;
        QCOMPARE(w->prefs().patchlist(), expected);
    }

    void storedValuesShownAtStart()
    {
        storePrefs([](Prefs &p) {
            p.setStr("newspeed", "Custom");
            p.setStr("transferfunction", "9 Log");
            // "no such item" is not among the case choices, and it is used to test how a stored
            // value that matches no item is shown.
            p.setStr("case", "no such item");
            p.setStr("jamtime", "01:02:03:04");
            p.setFlag("copyfirst", true);
            // Entry 2 is false, so channel box 2 must start unchecked and box 3 checked.
            p.set("patchlist", Json::array({true, true, false, true, true, true, true, true, true, true, true, true,
                                            true, true, true, true, true}));
        });
        auto w = makeWindow();
        QCOMPARE(w->form().comboBox_newspeed->currentText(), QStringLiteral("Custom"));
        // A stored speed of "Custom" enables the custom speed field at start, with no user choice
        // made.
        QVERIFY(w->form().lineEdit_customspeed->isEnabled());
        QCOMPARE(w->form().comboBox_transferfunction->currentText(), QStringLiteral("9 Log"));
        // An unknown stored value shows the first item but stays stored.
        QCOMPARE(w->form().comboBox_case->currentIndex(), 0);
        // Showing the first item does not write the preference, because only activated writes, so
        // the unknown value survives.
        QCOMPARE(w->prefs().str("case"), QStringLiteral("no such item"));
        QCOMPARE(w->form().lineEdit_jamtime->text(), QStringLiteral("01:02:03:04"));
        QVERIFY(w->form().checkBox_copyfirst->isChecked());
        QVERIFY(!w->form().checkBox_ch.at(2)->isChecked());
        QVERIFY(w->form().checkBox_ch.at(3)->isChecked());
        QCOMPARE(w->form().label_samplessecs->text(), QStringLiteral("Tc as secs: 0.0, as samples: 0"));
    }

    void enablingRules_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("speed");
        QTest::addColumn<bool>("todControls");
        QTest::addColumn<bool>("tcField");
        QTest::addColumn<bool>("newhour");
        QTest::addColumn<bool>("customspeed");
        // In these rows the time-of-day controls follow the input (creation or modification time),
        // the timecode field follows an output other than "As chosen", new hour turns on only for
        // Rec Run, and custom speed only for "Custom".
        QTest::newRow("source, as chosen") << "Source TC" << "As chosen" << "Same" << false << false << false << false;
        QTest::newRow("creation, fixed") << "Creation time" << "Fixed to:" << "25" << true << true << false << false;
        QTest::newRow("modification, rec run")
            << "Modification time (minus duration)" << "Rec Run style, first TC:" << "Custom" << true << true << true << true;
        QTest::newRow("source, increase") << "Source TC" << "Increase by:" << "Same" << false << true << false << false;
    }
    void enablingRules()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, speed);
        QFETCH(bool, todControls);
        QFETCH(bool, tcField);
        QFETCH(bool, newhour);
        QFETCH(bool, customspeed);
        auto w = makeWindow();
        auto &f = w->form();
        // Setting the index alone would not write the preference, so pick also emits activated,
        // just as a user's choice would.
        auto pick = [](QComboBox *box, const QString &text) {
            const int i = box->findText(text);
            QVERIFY(i >= 0);
            box->setCurrentIndex(i);
            emit box->activated(i);
        };
        pick(f.comboBox_inputtimecode, input);
        pick(f.comboBox_outputtimecode, output);
        pick(f.comboBox_newspeed, speed);
        QCOMPARE(f.comboBox_timezone->isEnabled(), todControls);
        QCOMPARE(f.label_timezone->isEnabled(), todControls);
        QCOMPARE(f.checkBox_assumenondrop->isEnabled(), todControls);
        QCOMPARE(f.lineEdit_jamtime->isEnabled(), todControls);
        QCOMPARE(f.lineEdit_timecode->isEnabled(), tcField);
        QCOMPARE(f.label_arrow->isEnabled(), tcField);
        QCOMPARE(f.checkBox_newhour->isEnabled(), newhour);
        QCOMPARE(f.lineEdit_customspeed->isEnabled(), customspeed);
        // Custom aspect stays off in every row, because its group starts disabled and nothing here
        // enables it.
        QVERIFY(!f.lineEdit_customaspect->isEnabled());
    }

    void validatorsAndTimecodeFields()
    {
        auto w = makeWindow();
        auto &f = w->form();
        // Custom speed is chosen first so that the speed field is enabled and accepts the typed
        // keys.
        w->setpref("newspeed", std::string("Custom"));
        f.lineEdit_customspeed->clear();
        QTest::keyClicks(f.lineEdit_customspeed, "12.5");
        // The validator rejects '.', so "12.5" becomes "125"; with "99999" only four digits are
        // accepted, which gives "9999".
        QCOMPARE(f.lineEdit_customspeed->text(), QStringLiteral("125"));
        f.lineEdit_customspeed->clear();
        QTest::keyClicks(f.lineEdit_customspeed, "99999");
        QCOMPARE(f.lineEdit_customspeed->text(), QStringLiteral("9999"));
        f.groupBox_aspect->setEnabled(true);
        w->setpref("aspect", std::string("Custom"));
        f.lineEdit_customaspect->clear();
        QTest::keyClicks(f.lineEdit_customaspect, "16:9x/");
        // 'x' and '/' are rejected, so "16:9x/" becomes "16:9", and the accepted text is written
        // to customaspect.
        QCOMPARE(f.lineEdit_customaspect->text(), QStringLiteral("16:9"));
        QCOMPARE(w->prefs().str("customaspect"), QStringLiteral("16:9"));

        // Typing goes nowhere in the two timecode fields.
        w->setpref("outputtimecode", std::string("Fixed to:"));
        w->setpref("inputtimecode", std::string("Creation time"));
        for (QLineEdit *edit : {f.lineEdit_timecode, f.lineEdit_jamtime}) {
            const QString before = edit->text();
            QTest::keyClicks(edit, "1234");
            QTest::keyClick(edit, Qt::Key_Backspace);
            // Neither typing nor Backspace changes the text; these fields are changed only through
            // their dialog.
            QCOMPARE(edit->text(), before);
            // A double-click opens the entry dialog; closed unused, it changes nothing.
            QString opened;
            // mouseDClick blocks while the modal dialog runs its own loop; the zero timer fires
            // inside that loop, records the title and closes the dialog, so the test continues
            // instead of hanging.
            QTimer::singleShot(0, [&opened] {
                if (QWidget *d = QApplication::activeModalWidget()) {
                    opened = d->windowTitle();
                    d->close();
                }
            });
            QTest::mouseDClick(edit, Qt::LeftButton);
            QCOMPARE(opened, QStringLiteral("New Timecode"));
            QCOMPARE(edit->text(), before);
        }
        // Opening and closing the dialogs left the stored timecode at 00:00:00:00.
        QCOMPARE(w->prefs().str("timecode"), QStringLiteral("00:00:00:00"));
    }

    void tableShortcutsAreFiltered()
    {
        auto w = makeWindow();
        QKeyEvent z(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, "z");
        // sendEvent returns true when the event is handled or an event filter stops it; the test
        // requires true for Ctrl+Z sent to the table.
        QVERIFY(QApplication::sendEvent(w->form().tableWidget, &z));
        // The table has 9 columns, and the last one is the reel name; sorting is on Ctrl+E.
        QCOMPARE(w->form().tableWidget->columnCount(), 9);
        QCOMPARE(w->form().tableWidget->horizontalHeaderItem(8)->text(), QStringLiteral("Reelname"));
        QCOMPARE(w->sortAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
    }

    void tableFillsTheWindow_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<int>("firstWidth");
        // The first column is 330 pixels wide on all three platforms.
        QTest::newRow("linux") << "Linux" << 330;
        QTest::newRow("windows") << "Windows" << 330;
        QTest::newRow("mac") << "Darwin" << 330;
    }
    void tableFillsTheWindow()
    {
        QFETCH(QString, os);
        QFETCH(int, firstWidth);
        auto w = makeWindow(os);
        // Both sizes are checked in the same window; processEvents lets the layout settle after
        // the resize before anything is measured.
        for (const QSize size : {QSize(1500, 800), QSize(1100, 640)}) {
            w->resize(size);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            QCoreApplication::processEvents();
            // The table takes everything below the options, across the window.
            QTableWidget *t = w->form().tableWidget;
            QWidget *c = w->form().centralwidget;
            const QRect r(t->mapTo(c, QPoint(0, 0)), t->size());
            const QRect upper(w->form().groupBox_4->mapTo(c, QPoint(0, 0)), w->form().groupBox_4->size());
            // The table starts less than 20 pixels below groupBox_4, ends less than 20 pixels
            // above the bottom, and is less than 40 pixels narrower than the central widget.
            QVERIFY2(r.top() > upper.bottom() && r.top() - upper.bottom() < 20, qPrintable(QString::number(r.top())));
            QVERIFY2(c->height() - r.bottom() < 20, qPrintable(QString::number(r.bottom())));
            QVERIFY2(c->width() - r.width() < 40, qPrintable(QString::number(r.width())));
            QCOMPARE(t->columnWidth(0), firstWidth);
            // The last column fills what the others leave.
            int sum = 0;
            // The 9 column widths add up to within 40 pixels of the viewport, which shows that the
            // last column stretches to fill the rest.
            for (int i = 0; i < 9; ++i)
                sum += t->columnWidth(i);
            QVERIFY2(std::abs(sum - t->viewport()->width()) < 40,
                     qPrintable(QString("%1 %2").arg(sum).arg(t->viewport()->width())));
        }
    }

    void closingKeepsGeometry()
    {
        {
            auto w = makeWindow();
            w->resize(1500, 700);
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w.get()));
            w->form().tableWidget->setColumnWidth(1, 111);
            w->close();
        }
        Prefs p;
        p.loadprefs();
        // mainPos holds four values. After resize(1500, 700), index 2 is the height, 700, and
        // index 3 is the width, 1500.
        const QVector<int64_t> pos = p.intList("mainPos");
        QCOMPARE(pos.size(), 4);
        QCOMPARE(pos[2], int64_t(700));
        QCOMPARE(pos[3], int64_t(1500));
        const QVector<int64_t> widths = p.intList("columnwidth");
        QCOMPARE(widths.size(), 9);
        QCOMPARE(widths[1], int64_t(111));

        // Back at its size, as far as this screen holds it.
        auto again = makeWindow();
        // The restored size is clipped to the screen and then grown to the minimum size. On a
        // 1280×720 available area that gives min(1500, 1280) by min(700, 720 − 32), which is
        // 1280×688.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(again->size(), QSize(std::min(1500, screen.width()), std::min(700, screen.height() - 32))
                                    .expandedTo(again->minimumSize()));
        QCOMPARE(again->form().tableWidget->columnWidth(1), 111);
    }

    void aboutAndOpeningFiles()
    {
        auto w = makeWindow();
        w->show_about();
        // About goes through the warning hook with the kind "About Kestrana64".
        QCOMPARE(m_warnings, QStringList{"About Kestrana64: Kestrana64 version 3.4.5\nReleased under the MIT licence."});
        m_warnings.clear();
        QStringList opened;
        w->openHook = [&](const QString &p) {
            opened << p;
            return false;
        };
        // The hook gets the path with the double slash collapsed, "/no/such/clip.mov", but the
        // warning quotes the path as it was given. A false return from the hook is what produces
        // the warning.
        w->open_file("/no/such//clip.mov");
        QCOMPARE(opened, QStringList{"/no/such/clip.mov"});
        QCOMPARE(m_warnings, QStringList{"Warning: could not open /no/such//clip.mov"});
        m_warnings.clear();
        // When the hook reports success, opening the manual warns nothing.
        w->openHook = [&](const QString &) { return true; };
        w->open_the_manual();
        QVERIFY(m_warnings.isEmpty());
    }

    void infoReplacesTheStatus()
    {
        auto w = makeWindow();
        QCOMPARE(w->form().info->text(), QStringLiteral("Info:"));
        // Each call replaces the label text; nothing is appended.
        w->info("one");
        w->info("two");
        QCOMPARE(w->form().info->text(), QStringLiteral("two"));
    }
};

// QTEST_MAIN builds a full application object, which the window tests need to show windows and
// handle keys.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
